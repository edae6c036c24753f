/*
 * A recording sink stands in for AfxMessageBox: the one queued IDYES answers the first box, the
 * test expects IDNO and IDOK next, and each box's text is kept.
 */
#include "platform/base/MessageBox.h"
#include "tests/support/RecordingMessageSink.h"

#include <gtest/gtest.h>

TEST(MessageBoxTest, SinkRecordsAndAnswers)
{
    testsupport::RecordingMessageSink sink;
    sink.Answer(IDYES);
    EXPECT_EQ(AfxMessageBox(u"Delete?", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2), IDYES);
    EXPECT_EQ(AfxMessageBox(u"Delete?", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(AfxMessageBox(u"Saved"), IDOK);
    ASSERT_EQ(sink.Messages().size(), 3u);
    EXPECT_EQ(sink.Messages()[0].text, CString(u"Delete?"));
}

/*
 * Exercises CMessageBoxSink, which while it lives is the sink GetMessageSink returns, so each
 * AfxMessageBox call is recorded and answered by it. Each record holds the text, the caption, and
 * the buttons, icon and default button derived from the flags. The result is the scripted answer
 * if the box has that button, and the default button otherwise. Answer is called before each box
 * it should reply to.
 */
#include "platform/ui/MessageBoxSink.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/WinApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>

TEST(MessageBoxSinkTest, ShowsTheFlagsAndTakesTheAnswer)
{
    // The caption every record is expected to carry is this application's name.
    CWinApp app(u"Merivane");
    CMessageBoxSink sink;
    EXPECT_EQ(GetMessageSink(), &sink);
    struct Case {
        UINT flags;
        int answer;
        std::vector<int> buttons;
        UINT icon;
        int defaultButton;
        int result;
    } cases[] = {
        // The overviews' delete question: Yes/No, question icon, No the default.
        { MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, IDYES, { IDYES, IDNO }, MB_ICONQUESTION, IDNO, IDYES },
        { MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, IDNO, { IDYES, IDNO }, MB_ICONQUESTION, IDNO, IDNO },
        { MB_OK, IDOK, { IDOK }, 0, IDOK, IDOK },
        { MB_OK | MB_ICONERROR, IDYES, { IDOK }, MB_ICONERROR, IDOK, IDOK }, // no such button: the default
        { MB_OKCANCEL | MB_ICONWARNING, IDCANCEL, { IDOK, IDCANCEL }, MB_ICONWARNING, IDOK, IDCANCEL },
        { MB_YESNOCANCEL | MB_ICONINFORMATION | MB_DEFBUTTON3, IDNO, { IDYES, IDNO, IDCANCEL }, MB_ICONINFORMATION,
            IDCANCEL, IDNO },
    };
    // Each pass scripts one answer, shows one box and checks the newest record; the size check
    // after the loop proves there is exactly one record per call.
    for (const auto& c : cases) {
        sink.Answer(c.answer);
        EXPECT_EQ(AfxMessageBox(u"Delete the record?", c.flags), c.result) << c.flags;
        const auto& shown = sink.GetShown().back();
        EXPECT_EQ(shown.text, CString(u"Delete the record?"));
        EXPECT_EQ(shown.caption, CString(u"Merivane"));
        EXPECT_EQ(shown.buttons, c.buttons) << c.flags;
        EXPECT_EQ(shown.icon, c.icon) << c.flags;
        EXPECT_EQ(shown.defaultButton, c.defaultButton) << c.flags;
    }
    EXPECT_EQ(sink.GetShown().size(), std::size(cases));
}

// No CWinApp is made here. Unattended boxes return their default: MB_DEFBUTTON2 on Yes/No gives
// IDNO, no default flag gives the first button IDYES, and a text-only call is a plain OK box.
TEST(MessageBoxSinkTest, UnattendedBoxesTakeTheirDefault)
{
    CMessageBoxSink sink;
    sink.SetUnattended(true);
    EXPECT_EQ(AfxMessageBox(u"Sure?", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(AfxMessageBox(u"Sure?", MB_YESNO), IDYES);
    EXPECT_EQ(AfxMessageBox(u"Saved."), IDOK);
    // Nothing is left open.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(MessageBoxSinkTest, EscapeAnswersCancelOrTheDefault)
{
    CMessageBoxSink sink;
    for (auto [flags, expected] :
        { std::pair { UINT(MB_OKCANCEL), IDCANCEL }, std::pair { UINT(MB_YESNO | MB_DEFBUTTON2), IDNO } }) {
        // The lambda is queued and runs from the modal box's own event loop. Rejecting closes the
        // box as Escape does: IDCANCEL where there is a Cancel button, and the default IDNO where
        // there is none.
        AfxPostCall([] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            static_cast<QMessageBox*>(box)->reject();
        });
        // The posted call runs inside the box's loop; the sink's own answers are not used.
        EXPECT_EQ(AfxMessageBox(u"Go?", flags), expected);
    }
}

TEST(MessageBoxSinkTest, RestoresThePreviousSink)
{
    IMessageSink* before = GetMessageSink();
    {
        CMessageBoxSink sink;
        EXPECT_EQ(GetMessageSink(), &sink);
    }
    // Destroying the sink puts back whatever sink was current before it.
    EXPECT_EQ(GetMessageSink(), before);
}

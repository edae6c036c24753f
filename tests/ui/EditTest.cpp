#include "platform/ui/Edit.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/Wnd.h"

#include <gtest/gtest.h>

#include <QLineEdit>

namespace {

// A one-line field keeps its line at the top of a tall box (the location page's description);
// a box of a line's height keeps it centred; the horizontal alignment of its style stays.
TEST(EditTest, OneLineFieldsStandAtTheTopOfATallBox)
{
    CWnd parent;
    ASSERT_TRUE(parent.Create(u"p", WS_OVERLAPPED, RECT { 0, 0, 300, 200 }, nullptr, 0));
    const int nLine = QFontMetrics(parent.GetSafeWidget()->font()).height();
    struct Case {
        DWORD dwStyle;
        int nHeight;
        Qt::Alignment expected;
    };
    const Case cases[] = {
        { 0, nLine + 8, Qt::AlignLeft | Qt::AlignVCenter },
        { 0, 3 * nLine, Qt::AlignLeft | Qt::AlignTop },
        { ES_RIGHT, 3 * nLine, Qt::AlignRight | Qt::AlignTop },
        { ES_CENTER, nLine + 8, Qt::AlignHCenter | Qt::AlignVCenter },
    };
    UINT nID = 1000;
    for (const Case& c : cases) {
        CEdit edit;
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | c.dwStyle, RECT { 0, 0, 200, c.nHeight }, &parent,
            nID++));
        parent.ShowWindow(SW_SHOW);
        AfxPumpMessages();
        auto* field = qobject_cast<QLineEdit*>(edit.GetSafeWidget());
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->alignment(), c.expected) << "height " << c.nHeight << " style " << c.dwStyle;
        edit.DestroyWindow();
    }
    parent.DestroyWindow();
}

} // namespace

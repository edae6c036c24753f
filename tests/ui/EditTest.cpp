#include "platform/ui/Edit.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/Wnd.h"

#include <gtest/gtest.h>

#include <QAccessible>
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
        ASSERT_TRUE(
            edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | c.dwStyle, RECT { 0, 0, 200, c.nHeight }, &parent, nID++));
        parent.ShowWindow(SW_SHOW);
        AfxPumpMessages();
        auto* field = qobject_cast<QLineEdit*>(edit.GetSafeWidget());
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->alignment(), c.expected) << "height " << c.nHeight << " style " << c.dwStyle;
        edit.DestroyWindow();
    }
    parent.DestroyWindow();
}

// Assistive tools read a read-only field as read-only and not editable, and can still read its
// text; an ordinary field stays editable.
TEST(EditTest, AReadOnlyFieldIsReadOnlyAndNotEditableForAssistiveTools)
{
    CWnd parent;
    ASSERT_TRUE(parent.Create(u"p", WS_OVERLAPPED, RECT { 0, 0, 300, 200 }, nullptr, 0));
    struct Case {
        DWORD dwStyle;
        bool bReadOnly;
        const char* value;
    };
    const Case cases[] = {
        { 0, false, "Desk 12" },
        { ES_READONLY, true, "Desk 12" },
        { ES_READONLY | ES_NUMBER, true, "Desk 12" },
        { ES_READONLY | ES_PASSWORD, true, "*******" },
        { ES_READONLY | ES_MULTILINE, true, "Desk 12" },
    };
    UINT nID = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dwStyle);
        CEdit edit;
        ASSERT_TRUE(edit.Create(
            WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | c.dwStyle, RECT { 0, 0, 200, 24 }, &parent, nID++));
        edit.SetWindowText(u"Desk 12");
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(edit.GetSafeWidget());
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->state().readOnly, c.bReadOnly);
        EXPECT_EQ(iface->state().editable, !c.bReadOnly);
        EXPECT_EQ(iface->text(QAccessible::Value), QString(c.value));
        QAccessibleTextInterface* text = iface->textInterface();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->characterCount(), 7);
        EXPECT_EQ(text->text(0, 4), QString(c.value).left(4));
        edit.DestroyWindow();
    }
    parent.DestroyWindow();
}

} // namespace

// The window helpers on real windows: a top-level window with an edit and a button, menus built
// in code and from the program's menu template.
#include "controls/WndTools.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Menu.h"
#include "tests/support/UserInput.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

namespace {

constexpr UINT kEditID = 100;
constexpr UINT kButtonID = 101;
// An id that no child has, used for the not-found paths.
constexpr UINT kMissingID = 999;

class WndToolsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.Create(u"Tools", WS_OVERLAPPED, RECT { 50, 60, 350, 260 }, nullptr, 0));
        ASSERT_TRUE(m_edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT { 10, 10, 110, 30 }, &m_parent, kEditID));
        ASSERT_TRUE(
            m_button.Create(u"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT { 10, 40, 90, 60 }, &m_parent, kButtonID));
        m_edit.SetWindowText(u"hello");
        m_parent.ShowWindow(SW_SHOW);
        // The focus checks need the parent to be the active window, so a failed activation stops
        // the test here rather than in a confusing focus check later.
        ASSERT_TRUE(testsupport::ActivateWindow(m_parent.GetSafeWidget()));
    }

    // Turns the child's screen rectangle into the parent's client coordinates, which the expected
    // rectangles use.
    RECT ChildRect(CWnd& child)
    {
        RECT rc;
        child.GetWindowRect(&rc);
        m_parent.ScreenToClient(&rc);
        return rc;
    }

    CWnd m_parent;
    CEdit m_edit;
    CButton m_button;
};

TEST_F(WndToolsTest, EnableAndShowAnswerTheChildsFormerStateAndNothingWithoutAChild)
{
    // EnableWindow answers whether the window was disabled, ShowWindow whether it was visible.
    EXPECT_EQ(CWndTools::EnableDlgItem(&m_parent, kEditID, FALSE), FALSE);
    EXPECT_FALSE(m_edit.IsWindowEnabled());
    EXPECT_NE(CWndTools::EnableDlgItem(&m_parent, kEditID, TRUE), FALSE);
    EXPECT_TRUE(m_edit.IsWindowEnabled());
    EXPECT_NE(CWndTools::ShowDlgItem(&m_parent, kButtonID, SW_HIDE), FALSE);
    EXPECT_FALSE(m_button.IsWindowVisible());
    EXPECT_EQ(CWndTools::ShowDlgItem(&m_parent, kButtonID, SW_SHOW), FALSE);
    EXPECT_TRUE(m_button.IsWindowVisible());

    // A missing id or a null parent answers FALSE and changes no window, as the checks that follow
    // confirm.
    EXPECT_EQ(CWndTools::EnableDlgItem(&m_parent, kMissingID, FALSE), FALSE);
    EXPECT_EQ(CWndTools::ShowDlgItem(&m_parent, kMissingID, SW_HIDE), FALSE);
    EXPECT_EQ(CWndTools::EnableDlgItem(nullptr, kEditID, FALSE), FALSE);
    EXPECT_TRUE(m_edit.IsWindowEnabled());
    EXPECT_TRUE(m_edit.IsWindowVisible() && m_button.IsWindowVisible());

    // A child whose window is gone counts as missing.
    m_button.DestroyWindow();
    EXPECT_EQ(CWndTools::ShowDlgItem(&m_parent, kButtonID, SW_SHOW), FALSE);
    EXPECT_EQ(CWndTools::MoveDlgItemBy(&m_parent, kButtonID, 5, 5, true), FALSE);
}

TEST_F(WndToolsTest, FocusDlgItemSelectsAllOfAnEditAndAnswersTheFormerFocus)
{
    m_button.SetFocus();
    ASSERT_EQ(CWnd::GetFocus(), &m_button);
    // The focus starts on the button, so the answer, which is the former focus, must be &m_button.
    EXPECT_EQ(CWndTools::FocusDlgItem(&m_parent, kEditID), &m_button);
    EXPECT_EQ(CWnd::GetFocus(), &m_edit);
    auto* line = static_cast<QLineEdit*>(m_edit.GetSafeWidget());
    // The whole text of the edit is selected, read through the QLineEdit behind the CEdit.
    EXPECT_EQ(line->selectedText(), QStringLiteral("hello"));

    // An unknown id answers null and leaves the focus where it was.
    EXPECT_EQ(CWndTools::FocusDlgItem(&m_parent, kMissingID), nullptr);
    EXPECT_EQ(CWnd::GetFocus(), &m_edit);
    // A control that is no edit just takes the focus.
    EXPECT_EQ(CWndTools::FocusDlgItem(&m_parent, kButtonID), &m_edit);
    EXPECT_EQ(CWnd::GetFocus(), &m_button);
}

// A sheet as the helper sees one: the parent of its pages, with an active page.
class CTestSheet : public CWnd {
public:
    CWnd* GetActivePage() const { return m_pActive; }
    BOOL SetActivePage(CWnd* pPage)
    {
        m_pActive = pPage;
        ++m_nActivations;
        return TRUE;
    }
    CWnd* m_pActive = nullptr;
    // Counts SetActivePage calls so the test can tell a page was activated only once.
    int m_nActivations = 0;
};

TEST_F(WndToolsTest, ActivatePageAndFocusBringsAnotherPageForwardOnce)
{
    CTestSheet sheet;
    ASSERT_TRUE(sheet.Create(u"", WS_CHILD | WS_VISIBLE, RECT { 120, 0, 300, 200 }, &m_parent, 200));
    CWnd first, second;
    ASSERT_TRUE(first.Create(u"", WS_CHILD | WS_VISIBLE, RECT { 0, 0, 180, 100 }, &sheet, 1));
    ASSERT_TRUE(second.Create(u"", WS_CHILD | WS_VISIBLE, RECT { 0, 100, 180, 200 }, &sheet, 2));
    CEdit field;
    ASSERT_TRUE(field.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT { 5, 5, 100, 25 }, &second, kEditID));
    field.SetWindowText(u"page two");
    // The first page starts active and the focus sits on the button outside the sheet, so both
    // must change.
    sheet.m_pActive = &first;
    m_button.SetFocus();

    // The field lies on the second page. The helper makes that page active, focuses the field by
    // kEditID and answers the former focus.
    EXPECT_EQ(CWndTools::ActivatePageAndFocus<CTestSheet>(&second, kEditID), &m_button);
    EXPECT_EQ(sheet.GetActivePage(), &second);
    EXPECT_EQ(CWnd::GetFocus(), &field);
    EXPECT_EQ(static_cast<QLineEdit*>(field.GetSafeWidget())->selectedText(), QStringLiteral("page two"));
    // The active page is not activated again; a page outside a sheet only takes the focus.
    CWndTools::ActivatePageAndFocus<CTestSheet>(&second, kEditID);
    EXPECT_EQ(sheet.m_nActivations, 1);
    // The answer is the field, which held the focus before the button took it.
    EXPECT_EQ(CWndTools::ActivatePageAndFocus<CTestSheet>(&m_parent, kButtonID), &field);
    EXPECT_EQ(CWnd::GetFocus(), &m_button);
    // A null page answers null.
    EXPECT_EQ(CWndTools::ActivatePageAndFocus<CTestSheet>(static_cast<CWnd*>(nullptr), kEditID), nullptr);
}

// Builds a menu from a short description: entries separated by '|', "-" a separator, a name
// its command (ids from 1 on), "(...)" a popup of the entries inside.
void Fill(CMenu& menu, const std::string& spec, UINT& nextID)
{
    size_t pos = 0;
    while (pos < spec.size()) {
        if (spec[pos] == '(') {
            // Counts nesting from the '(' until it returns to 0, so end lands on the matching ')'.
            int depth = 0;
            size_t end = pos;
            for (; end < spec.size(); ++end) {
                depth += spec[end] == '(' ? 1 : spec[end] == ')' ? -1 : 0;
                if (depth == 0)
                    break;
            }
            CMenu popup;
            popup.CreatePopupMenu();
            // The inside of the parentheses is filled recursively and shares nextID, so ids keep
            // counting across popups.
            Fill(popup, spec.substr(pos + 1, end - pos - 1), nextID);
            menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(&popup), u"Popup");
            // Skips the ')' and the '|' after it. At the end of the spec this steps past its size,
            // which ends the loop.
            pos = end + 2;
            continue;
        }
        // A plain entry runs to the next '|' or to the end. "-" makes a separator, and any other
        // text makes a command with the next id.
        size_t end = spec.find('|', pos);
        if (end == std::string::npos)
            end = spec.size();
        const std::string entry = spec.substr(pos, end - pos);
        if (entry == "-")
            menu.AppendMenu(MF_SEPARATOR);
        else
            menu.AppendMenu(MF_STRING, nextID++, CString::FromUtf8(entry));
        pos = end + 1;
    }
}

std::string Describe(CMenu& menu)
{
    std::string out;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        if (i)
            out += '|';
        CString text;
        menu.GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
        // An item with id 0 prints as "-", one with a submenu as its entries in parentheses, and
        // any other as its text. So a menu built by Fill describes back to its spec.
        out += menu.GetMenuItemID(i) == 0 ? "-"
            : menu.GetSubMenu(i)          ? "(" + Describe(*menu.GetSubMenu(i)) + ")"
                                          : text.ToUtf8();
    }
    return out;
}

TEST(RemoveRedundantSeparators, LeavesNoSeparatorAtAnEdgeNorTwoInARow)
{
    // The last case shows that separators inside a popup stay. Only the given menu's own level is
    // cleaned.
    const struct {
        std::string before, after;
    } cases[] = {
        { "A|-|-|B|-", "A|-|B" },
        { "-|-", "" },
        { "-|A|-|-|-|B|-", "A|-|B" },
        { "A|B", "A|B" },
        { "", "" },
        { "(C|-)|-|-", "(C|-)" },
    };
    for (const auto& c : cases) {
        CMenu menu;
        menu.CreateMenu();
        UINT id = 1;
        Fill(menu, c.before, id);
        // The round trip must hold first, so a failure points at Fill or Describe rather than at
        // RemoveRedundantSeparators.
        ASSERT_EQ(Describe(menu), c.before);
        CWndTools::RemoveRedundantSeparators(&menu);
        EXPECT_EQ(Describe(menu), c.after) << c.before;
    }
    // Called only to show that a null menu returns.
    CWndTools::RemoveRedundantSeparators(nullptr);
}

TEST(FindSubMenuByCommand, FindsTheTopLevelPopupHoldingTheCommandAtAnyDepth)
{
    CMenu menu;
    menu.CreateMenu();
    // Commands: A 1, B 2 in the first popup; C 3 in a popup nested in the second, D 4 beside it.
    UINT id = 1;
    Fill(menu, "(A|B)|((C)|D)|E", id);
    menu.AppendMenu(MF_STRING, 40, u"");
    CMenu untitled;
    untitled.CreatePopupMenu();
    untitled.AppendMenu(MF_STRING, 41, u"");
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(&untitled), u"Untitled");
    const struct {
        UINT command;
        int position;
    } cases[] = { { 1, 0 }, { 2, 0 }, { 3, 1 }, { 4, 1 }, { 5, -1 }, { 41, -1 }, { 99, -1 } };
    for (const auto& c : cases)
        EXPECT_EQ(CWndTools::FindSubMenuByCommand(&menu, c.command), c.position) << c.command;

    CMenu empty;
    empty.CreateMenu();
    EXPECT_EQ(CWndTools::FindSubMenuByCommand(&empty, 1), -1);
    EXPECT_EQ(CWndTools::FindSubMenuByCommand(nullptr, 1), -1);

    // The main frame's menu: "&Terminate Now" is in the first popup, "&File".
    CMenu frame;
    ASSERT_TRUE(frame.LoadMenu(128));
    EXPECT_EQ(CWndTools::FindSubMenuByCommand(&frame, 32817), 0);
}

TEST_F(WndToolsTest, MovingAChildShiftsItsEdgesInTheParentsClientArea)
{
    const RECT start { 10, 40, 90, 60 };
    ASSERT_EQ(ChildRect(m_button), start);
    const struct {
        int dx, dy, dWidth, dHeight;
        bool bSize;
        RECT expected;
    } cases[] = {
        // The left edge moves by 10, the right edge stays.
        { 10, 0, -10, 0, true, { 20, 40, 90, 60 } },
        { -5, 7, 0, 0, false, { 5, 47, 85, 67 } },
        { 0, 0, 20, 5, true, { 10, 40, 110, 65 } },
    };
    for (const auto& c : cases) {
        m_button.MoveWindow(start);
        // The overload with bSize true also takes width and height deltas. The shorter one only
        // moves the child.
        const BOOL moved = c.bSize ? CWndTools::MoveChildBy(&m_parent, &m_button, c.dx, c.dy, c.dWidth, c.dHeight, true)
                                   : CWndTools::MoveChildBy(&m_parent, &m_button, c.dx, c.dy, false);
        EXPECT_TRUE(moved);
        // For { 0, 0, 20, 5 }, the right edge goes from 90 to 90 + 20 = 110 and the bottom from 60
        // to 65.
        EXPECT_EQ(ChildRect(m_button), c.expected) << c.dx << "," << c.dy << "," << c.dWidth << "," << c.dHeight;
    }
    m_button.MoveWindow(start);
    EXPECT_TRUE(CWndTools::MoveDlgItemBy(&m_parent, kButtonID, 1, 2, 3, 4, true));
    // From 10,40,90,60: left 10 + 1 = 11, top 40 + 2 = 42, right 90 + 1 + 3 = 94, bottom 60 + 2 +
    // 4 = 66.
    EXPECT_EQ(ChildRect(m_button), (RECT { 11, 42, 94, 66 }));
    EXPECT_TRUE(CWndTools::MoveDlgItemBy(&m_parent, kButtonID, -1, -2, true));
    // Moving by -1,-2 keeps the size: 11 - 1 = 10, 42 - 2 = 40, 94 - 1 = 93, 66 - 2 = 64.
    EXPECT_EQ(ChildRect(m_button), (RECT { 10, 40, 93, 64 }));
    EXPECT_EQ(CWndTools::MoveDlgItemBy(&m_parent, kMissingID, 1, 1, true), FALSE);
    // A null parent answers FALSE.
    EXPECT_EQ(CWndTools::MoveChildBy(nullptr, &m_button, 1, 1, true), FALSE);
}

TEST_F(WndToolsTest, MovingATopLevelWindowWorksOnTheScreen)
{
    RECT before;
    m_parent.GetWindowRect(&before);
    EXPECT_TRUE(CWndTools::MoveWindowBy(&m_parent, 15, 25, 10, -20, true));
    RECT after;
    m_parent.GetWindowRect(&after);
    // A top-level window moves on the screen. The right edge shifts by dx + dWidth = 25, and the
    // bottom by dy + dHeight = 5.
    EXPECT_EQ(after, (RECT { before.left + 15, before.top + 25, before.right + 25, before.bottom + 5 }));
    EXPECT_TRUE(CWndTools::MoveWindowBy(&m_parent, -15, -25, false));
    m_parent.GetWindowRect(&after);
    // Moving back restores left and top but keeps the changed size, 10 wider and 20 shorter.
    EXPECT_EQ(after, (RECT { before.left, before.top, before.right + 10, before.bottom - 20 }));

    CWnd never;
    // A CWnd that was never created has no window, so the helper answers FALSE.
    EXPECT_EQ(CWndTools::MoveWindowBy(&never, 1, 1, true), FALSE);
    EXPECT_EQ(CWndTools::MoveWindowBy(nullptr, 1, 1, true), FALSE);
}

} // namespace

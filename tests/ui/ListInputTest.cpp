// The list-view control driven as a user drives it: clicks with and without Ctrl and Shift, the
// keyboard, right clicks and double clicks, check boxes, label editing; and a derived window that
// intercepts the control's messages and passes them on.
#include "platform/ui/Edit.h"
#include "tests/ui/ListTestSupport.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

using testui::ListFixture;

namespace {

// A list of 30 rows in an active window, with the focus.
template <class TList = CListCtrl> struct ActiveList : ListFixture<TList> {
    explicit ActiveList(DWORD style = LVS_REPORT, DWORD exStyle = 0)
        : ListFixture<TList>(style, exStyle)
    {
        this->Columns({ 60, 50 });
        this->Items(30);
        testui::ShowActive(this->parent.GetSafeWidget());
        this->list.SetFocus();
        this->parent.m_notes.clear();
    }
    // Clicks row `row` (client y in the middle of it) at x.
    void Click(
        int row, Qt::KeyboardModifiers mods = Qt::NoModifier, Qt::MouseButton button = Qt::LeftButton, int x = 20)
    {
        QTest::mouseClick(
            this->Viewport(), button, mods, this->At(x, testui::kHeaderHeight + row * testui::kRowHeight + 8));
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(this->list.GetSafeWidget(), key, mods);
    }
};

} // namespace

TEST(ListInputTest, ClicksSelectAsUsersExpect)
{
    struct Step {
        int row; // -1: empty space below the rows
        Qt::KeyboardModifiers mods;
        std::vector<int> selected;
        int focus;
    };
    const Step steps[] = {
        { 1, Qt::NoModifier, { 1 }, 1 },
        { 3, Qt::ControlModifier, { 1, 3 }, 3 },
        { 5, Qt::ShiftModifier, { 3, 4, 5 }, 5 },
        { 1, Qt::ControlModifier | Qt::ShiftModifier, { 1, 2, 3, 4, 5 }, 1 },
        { 3, Qt::ControlModifier, { 1, 2, 4, 5 }, 3 },
        { 4, Qt::NoModifier, { 4 }, 4 },
    };
    ActiveList<> f;
    for (const Step& s : steps) {
        f.Click(s.row, s.mods);
        EXPECT_EQ(f.Selected(), s.selected) << s.row;
        EXPECT_EQ(f.list.GetNextItem(-1, LVNI_FOCUSED), s.focus) << s.row;
    }
    // NM_CLICK after each release, naming the row.
    auto clicks = f.parent.NotesOf(NM_CLICK);
    ASSERT_EQ(clicks.size(), std::size(steps));
    EXPECT_EQ(clicks.back().item, 4);

    // Empty space clears the selection; the list has only 30 rows, the window shows 11.
    f.list.DeleteAllItems();
    f.Items(3);
    f.list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    f.Click(6);
    EXPECT_TRUE(f.Selected().empty());
    EXPECT_EQ(f.parent.NotesOf(NM_CLICK).back().item, -1);
}

TEST(ListInputTest, SingleSelectionAndTheDragPress)
{
    ActiveList<> single(LVS_REPORT | LVS_SINGLESEL);
    single.Click(2);
    single.Click(4, Qt::ControlModifier);
    EXPECT_EQ(single.Selected(), std::vector<int> { 4 });
    single.Click(6, Qt::ShiftModifier);
    EXPECT_EQ(single.Selected(), std::vector<int> { 6 });

    // A press on one of several selected rows keeps them until the release.
    ActiveList<> multi;
    multi.Click(1);
    multi.Click(2, Qt::ShiftModifier);
    QTest::mousePress(multi.Viewport(), Qt::LeftButton, Qt::NoModifier, multi.At(20, testui::kHeaderHeight + 16 + 8));
    EXPECT_EQ(multi.Selected(), (std::vector<int> { 1, 2 }));
    QTest::mouseRelease(multi.Viewport(), Qt::LeftButton, Qt::NoModifier, multi.At(20, testui::kHeaderHeight + 16 + 8));
    EXPECT_EQ(multi.Selected(), std::vector<int> { 1 });
}

TEST(ListInputTest, KeysMoveTheFocusAndTheSelection)
{
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        std::vector<int> selected;
        int focus;
        int top;
    };
    // 30 rows, 11 shown.
    const Step steps[] = {
        { Qt::Key_Down, Qt::NoModifier, { 0 }, 0, 0 },
        { Qt::Key_Down, Qt::NoModifier, { 1 }, 1, 0 },
        { Qt::Key_Down, Qt::ShiftModifier, { 1, 2 }, 2, 0 },
        { Qt::Key_Down, Qt::ControlModifier, { 1, 2 }, 3, 0 },
        { Qt::Key_Space, Qt::ControlModifier, { 1, 2, 3 }, 3, 0 },
        { Qt::Key_Space, Qt::NoModifier, { 3 }, 3, 0 },
        { Qt::Key_PageDown, Qt::NoModifier, { 10 }, 10, 0 },
        { Qt::Key_PageDown, Qt::NoModifier, { 21 }, 21, 11 },
        { Qt::Key_PageUp, Qt::NoModifier, { 11 }, 11, 11 },
        { Qt::Key_End, Qt::NoModifier, { 29 }, 29, 19 },
        { Qt::Key_Home, Qt::ShiftModifier, {}, 0, 0 },
        { Qt::Key_Up, Qt::NoModifier, { 0 }, 0, 0 },
    };
    ActiveList<> f;
    for (const Step& s : steps) {
        f.Key(s.key, s.mods);
        std::vector<int> expected = s.selected;
        if (s.key == Qt::Key_Home)
            for (int i = 0; i <= 29; ++i)
                expected.push_back(i);
        EXPECT_EQ(f.Selected(), expected) << s.key;
        EXPECT_EQ(f.list.GetNextItem(-1, LVNI_FOCUSED), s.focus) << s.key;
        EXPECT_EQ(f.list.GetTopIndex(), s.top) << s.key;
    }
    // Every key press went to the parent first.
    EXPECT_GE(f.parent.NotesOf(LVN_KEYDOWN).size(), std::size(steps));
    f.parent.m_notes.clear();
    f.Key(Qt::Key_Return);
    EXPECT_EQ(f.parent.Codes(), (std::vector<UINT> { LVN_KEYDOWN, NM_RETURN, LVN_ITEMACTIVATE }));
}

namespace {

// Types the characters as key presses that the display server stamped at `time`, 1 ms apart.
void TypeAt(QWidget* widget, const QString& text, ulong time, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    for (QChar c : text) {
        const int key = c.toUpper().unicode();
        for (QEvent::Type type : { QEvent::KeyPress, QEvent::KeyRelease }) {
            QKeyEvent event(type, key, mods, QString(c));
            event.setTimestamp(time);
            QApplication::sendEvent(widget, &event);
        }
        ++time;
    }
}

} // namespace

TEST(ListInputTest, TypingMovesToTheNextRowThatStartsWithTheTypedText)
{
    struct Step {
        const char* typed;
        ulong time;
        Qt::KeyboardModifiers mods;
        int focus;
    };
    const Step steps[] = {
        { "r", 1000, Qt::NoModifier, 1 }, // the first row that starts with it
        { "o", 1300, Qt::NoModifier, 1 }, // "ro": the focused row still does
        { "s", 1600, Qt::NoModifier, 2 }, // "ros"
        { "r", 3000, Qt::NoModifier, 3 }, // more than a second later: a new text, after the focus
        { "r", 3200, Qt::NoModifier, 5 }, // "rr": the next row that starts with "r"
        { "r", 3400, Qt::NoModifier, 1 }, // and round again
        { "B", 5000, Qt::ShiftModifier, 4 }, // case ignored; Shift does not extend the selection
        { "x", 7000, Qt::NoModifier, 4 }, // no row starts with it: nothing moves
        { "z", 9000, Qt::NoModifier, 36 }, // far below: scrolled into view
        { "rom", 11000, Qt::NoModifier, 1 },
    };
    ListFixture<> f;
    f.Columns({ 80, 50 });
    for (const char16_t* label : { u"alpha", u"Rome", u"rosa", u"Riga", u"beta", u"Roma" })
        f.list.InsertItem(f.list.GetItemCount(), label);
    for (int i = 0; i < 30; ++i)
        f.list.InsertItem(f.list.GetItemCount(), (u"item " + testui::U16(i)).c_str());
    f.list.InsertItem(f.list.GetItemCount(), u"zeta");
    testui::ShowActive(f.parent.GetSafeWidget());
    f.list.SetFocus();
    for (const Step& s : steps) {
        TypeAt(f.list.GetSafeWidget(), QString::fromLatin1(s.typed), s.time, s.mods);
        EXPECT_EQ(f.list.GetNextItem(-1, LVNI_FOCUSED), s.focus) << s.typed << " at " << s.time;
        EXPECT_EQ(f.Selected(), std::vector<int> { s.focus }) << s.typed << " at " << s.time;
        const int top = f.list.GetTopIndex();
        EXPECT_TRUE(s.focus >= top && s.focus < top + f.list.GetCountPerPage()) << s.typed << " at " << s.time;
    }
    // A space typed alone is Space, which selects; it starts no text.
    f.list.SetItemState(-1, 0, LVIS_SELECTED);
    TypeAt(f.list.GetSafeWidget(), QStringLiteral(" "), 20000);
    EXPECT_EQ(f.list.GetNextItem(-1, LVNI_FOCUSED), 1);
}

TEST(ListInputTest, RightClickSelectsTheRowBeforeTheParentHears)
{
    ActiveList<> f;
    f.Click(1);
    f.Click(3, Qt::ShiftModifier);
    // On a selected row the selection stays; the row gets the focus.
    f.parent.m_notes.clear();
    f.Click(2, Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(f.Selected(), (std::vector<int> { 1, 2, 3 }));
    EXPECT_EQ(f.list.GetNextItem(-1, LVNI_FOCUSED), 2);
    // On another row it is selected alone, before NM_RCLICK; then the context menu.
    f.parent.m_notes.clear();
    f.parent.m_contextFrom.clear();
    f.parent.m_contextAt.clear();
    std::vector<int> selectedAtClick;
    f.parent.m_answer = [&](NMHDR* h) {
        if (h->code == NM_RCLICK)
            selectedAtClick = f.Selected();
        return LRESULT(0);
    };
    f.Click(6, Qt::NoModifier, Qt::RightButton, 30);
    EXPECT_EQ(selectedAtClick, std::vector<int> { 6 });
    auto rclicks = f.parent.NotesOf(NM_RCLICK);
    ASSERT_EQ(rclicks.size(), 1u);
    EXPECT_EQ(rclicks[0].item, 6);
    ASSERT_EQ(f.parent.m_contextFrom.size(), 1u);
    EXPECT_EQ(f.parent.m_contextFrom[0], &f.list);
    QPoint global = f.Viewport()->mapToGlobal(f.At(30, testui::kHeaderHeight + 6 * testui::kRowHeight + 8));
    EXPECT_EQ(f.parent.m_contextAt[0], CPoint(global.x(), global.y()));

    // A parent that takes NM_RCLICK gets no context menu.
    f.parent.m_answer = [](NMHDR* h) { return h->code == NM_RCLICK ? 1 : 0; };
    f.Click(9, Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(f.parent.NotesOf(NM_RCLICK).size(), 2u);
    EXPECT_EQ(f.parent.m_contextFrom.size(), 1u);
}

TEST(ListInputTest, DoubleClickActivatesAndCheckBoxesToggle)
{
    ActiveList<> f;
    QTest::mouseDClick(f.Viewport(), Qt::LeftButton, Qt::NoModifier, f.At(20, testui::kHeaderHeight + 2 * 16 + 8));
    auto dbl = f.parent.NotesOf(NM_DBLCLK);
    ASSERT_FALSE(dbl.empty());
    EXPECT_EQ(dbl.back().item, 2);
    auto activate = f.parent.NotesOf(LVN_ITEMACTIVATE);
    ASSERT_EQ(activate.size(), 1u);
    EXPECT_EQ(activate[0].item, 2);

    ActiveList<> checks(LVS_REPORT, LVS_EX_CHECKBOXES);
    checks.Click(0);
    EXPECT_FALSE(checks.list.GetCheck(0));
    // The check box of row 1 (x 4 to 20): toggled, the selection stays on row 0.
    checks.Click(1, Qt::NoModifier, Qt::LeftButton, 8);
    EXPECT_TRUE(checks.list.GetCheck(1));
    EXPECT_EQ(checks.Selected(), std::vector<int> { 0 });
    checks.Key(Qt::Key_Space);
    EXPECT_TRUE(checks.list.GetCheck(0));
    checks.Key(Qt::Key_Space);
    EXPECT_FALSE(checks.list.GetCheck(0));
}

namespace {

// A list that takes some messages itself before the control sees them.
class CInterceptingList : public CListCtrl {
public:
    bool m_bSwallowClicks = false;
    int m_nClicksSeen = 0;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_LBUTTONDOWN) {
            ++m_nClicksSeen;
            if (m_bSwallowClicks)
                return 0;
        }
        if (message == LVM_GETITEMTEXT && reinterpret_cast<LVITEM*>(lParam)->iSubItem == 1) {
            // Answers sub-item 1 itself, after asking the control for the label.
            LRESULT n = CListCtrl::DefWindowProc(message, wParam, lParam);
            auto* item = reinterpret_cast<LVITEM*>(lParam);
            item->pszText[0] = u'#';
            return n;
        }
        return CListCtrl::WindowProc(message, wParam, lParam);
    }
};

} // namespace

TEST(ListInputTest, ADerivedWindowSeesMessagesFirstAndPassesThemOn)
{
    ActiveList<CInterceptingList> f;
    f.list.m_bSwallowClicks = true;
    f.Click(2);
    EXPECT_EQ(f.list.m_nClicksSeen, 1);
    EXPECT_TRUE(f.Selected().empty());
    f.list.m_bSwallowClicks = false;
    f.Click(2);
    EXPECT_EQ(f.Selected(), std::vector<int> { 2 });
    EXPECT_EQ(f.list.GetItemText(3, 1), CString(u"#3c1"));
}

TEST(ListInputTest, LabelEditingAsksBeforeAndAfter)
{
    ActiveList<> f;
    f.parent.m_answer = [](NMHDR* h) { return h->code == LVN_ENDLABELEDIT ? 1 : 0; };
    CEdit* edit = f.list.EditLabel(1);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(f.list.GetEditControl(), edit);
    EXPECT_EQ(edit->GetWindowText(), CString(u"item 1"));
    QTest::keyClicks(edit->GetSafeWidget(), "renamed");
    QTest::keyClick(edit->GetSafeWidget(), Qt::Key_Return);
    EXPECT_EQ(f.list.GetItemText(1, 0), CString(u"renamed"));
    EXPECT_EQ(f.list.GetEditControl(), nullptr);
    auto codes = f.parent.Codes();
    EXPECT_NE(std::find(codes.begin(), codes.end(), LVN_BEGINLABELEDIT), codes.end());

    // Escape drops the text; a refusing parent keeps the label.
    edit = f.list.EditLabel(2);
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit->GetSafeWidget(), "gone");
    QTest::keyClick(edit->GetSafeWidget(), Qt::Key_Escape);
    EXPECT_EQ(f.list.GetItemText(2, 0), CString(u"item 2"));
    f.parent.m_answer = [](NMHDR* h) { return h->code == LVN_BEGINLABELEDIT ? 1 : 0; };
    EXPECT_EQ(f.list.EditLabel(2), nullptr);
}

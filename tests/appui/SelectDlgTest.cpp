// The selection dialog on real widgets: its rows from the caches, single and multiple mode, OK,
// double click and the refusal of an empty choice.
#include "app/SelectDlg.h"
#include "store/ExternalDiallerObject.h"
#include "store/LocResObject.h"
#include "store/TavObject.h"
#include "tests/support/RecordingMessageSink.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

namespace {

// The static_cast relies on the dialog's IDC_SELECT_LIST item being a CListCtrl; every test here
// reaches the list only through this helper.
CListCtrl* ListOf(CDialog& dlg)
{
    return static_cast<CListCtrl*>(dlg.GetDlgItem(IDC_SELECT_LIST));
}

// Clicks go to the viewport because that is the widget of a QAbstractScrollArea that takes mouse
// input; the points from RowPoint are used as positions inside it.
QWidget* Viewport(CListCtrl* list)
{
    return static_cast<QAbstractScrollArea*>(list->GetSafeWidget())->viewport();
}

// The click point is the centre of the row's label rectangle; for example, left 20, right 120, top
// 40 and bottom 58 give the point (70, 49).
QPoint RowPoint(CListCtrl* list, int row)
{
    RECT rc {};
    list->GetItemRect(row, &rc, LVIR_LABEL);
    return QPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
}

// What the list showed: each row's text, with "*" before a selected one.
std::vector<std::string> Shown(CListCtrl* list)
{
    // Each UTF-16 unit is narrowed to one char, which keeps the ASCII names used in these tests
    // readable in the expected vectors and in failure output.
    std::vector<std::string> rows;
    for (int i = 0; i < list->GetItemCount(); ++i) {
        CString text = list->GetItemText(i, 0);
        std::string row = (list->GetItemState(i, LVIS_SELECTED) ? "*" : "");
        for (int k = 0; k < text.GetLength(); ++k)
            row += static_cast<char>(text[k]);
        rows.push_back(row);
    }
    return rows;
}

// The record caches are static maps, so SetUp fills them and TearDown empties all three; without
// that, the records of one test would appear in the rows of the next.
class SelectDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The ids are chosen so that id order (11, 12) differs from the order the rows are shown
        // in ("Tav 9" first), which lets the tests tell list order from id order.
        AddTav(11, u"Tav 10", false);
        AddTav(12, u"Tav 9", false);
        // This deleted record never shows as a row; in the cases below, preselecting it selects
        // "<None>" in single mode and nothing in multiple mode.
        AddTav(13, u"Gone", true);
        // This is the only restriction record, used by the "restrictions" case with id 21.
        auto* res = new CLocResObject;
        res->m_nID = 21;
        res->m_strName = u"Night";
        CLocResObject::m_Map.Add(res);
    }
    void TearDown() override
    {
        // Clearing the hook first means a hook left by WhenModal cannot act on a dialog opened by
        // a later test.
        CDialog::SetModalHook(nullptr);
        CTavObject::m_Map.RemoveAll();
        CLocResObject::m_Map.RemoveAll();
        CExternalDiallerObject::m_Map.RemoveAll();
    }
    static void AddTav(LONG nID, const CString& name, bool deleted)
    {
        auto* tav = new CTavObject;
        tav->m_nID = nID;
        tav->m_strName = name;
        tav->m_bDeleted = deleted;
        CTavObject::m_Map.Add(tav);
    }
    // Runs action inside the dialog's modal loop, once it is shown.
    static void WhenModal(std::function<void(CDialog&)> action)
    {
        // The hook runs as DoModal shows the dialog, and PostCall defers the action until the
        // modal loop handles it, so the widgets already exist and are visible. The action is
        // captured by value because the hook outlives this call.
        CDialog::SetModalHook([action](CDialog& dlg) {
            CDialog* p = &dlg;
            dlg.PostCall([action, p] { action(*p); });
        });
    }

    // The sink collects messages such as "Please select an item" so they can be checked instead of
    // being shown.
    testsupport::RecordingMessageSink m_sink;
};

} // namespace

TEST_F(SelectDlgTest, RowsStartSelectedAsTheCallerAsked)
{
    // Each case builds a fresh dialog through its factory and expects the exact rows, each with
    // its selection mark.
    struct Case {
        const char* name;
        std::function<CSelectDlg()> make;
        std::vector<std::string> shown;
    };
    // These arrays select the multiple-mode constructor; a plain id such as -1 selects single
    // mode.
    CDWordArray none;
    CDWordArray both;
    both.Add(11);
    both.Add(12);
    CDWordArray gone;
    gone.Add(13);
    // "<None>" leads the list whenever the third argument is TRUE. When nothing listed is chosen,
    // single mode and an empty array both mark "<None>", but an array holding only the deleted id
    // marks nothing.
    const Case cases[] = {
        { "single, nothing chosen", [] { return CSelectDlg(-1, SELECT_TAV, TRUE); }, { "*<None>", "Tav 9", "Tav 10" } },
        { "single, a listed record", [] { return CSelectDlg(11, SELECT_TAV, TRUE); },
            { "<None>", "Tav 9", "*Tav 10" } },
        { "single, a deleted record", [] { return CSelectDlg(13, SELECT_TAV, TRUE); },
            { "*<None>", "Tav 9", "Tav 10" } },
        { "single, no <None>", [] { return CSelectDlg(12, SELECT_TAV, FALSE); }, { "*Tav 9", "Tav 10" } },
        { "multiple, no ids", [&] { return CSelectDlg(none, SELECT_TAV, TRUE); }, { "*<None>", "Tav 9", "Tav 10" } },
        { "multiple, two ids", [&] { return CSelectDlg(both, SELECT_TAV, TRUE); }, { "<None>", "*Tav 9", "*Tav 10" } },
        { "multiple, a deleted id", [&] { return CSelectDlg(gone, SELECT_TAV, TRUE); },
            { "<None>", "Tav 9", "Tav 10" } },
        { "restrictions", [] { return CSelectDlg(21, SELECT_LOC_RES, TRUE); }, { "<None>", "*Night" } },
        { "no records", [] { return CSelectDlg(-1, SELECT_EXTERNAL_DIALLER, TRUE); }, { "*<None>" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSelectDlg dlg = c.make();
        std::vector<std::string> shown;
        bool multi = false, hasIcons = false;
        // The lambda reads the list while the dialog is open, then ends it with Cancel so that
        // DoModal returns.
        WhenModal([&](CDialog& d) {
            shown = Shown(ListOf(d));
            // The list counts as multiple-selection when it lacks LVS_SINGLESEL.
            multi = (ListOf(d)->GetStyle() & LVS_SINGLESEL) == 0;
            hasIcons = ListOf(d)->GetImageList(LVSIL_SMALL) != nullptr;
            d.EndDialog(IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(shown, c.shown);
        // After Cancel, m_nSelectedID is expected to read -2 exactly for the dialogs built from an
        // id array.
        EXPECT_EQ(multi, dlg.m_nSelectedID == -2);
        // Every case, including the one with no records, expects a small-icon image list.
        EXPECT_TRUE(hasIcons);
    }
}

TEST_F(SelectDlgTest, DoubleClickChoosesTheRowAsOkDoes)
{
    CSelectDlg dlg(-1, SELECT_TAV, TRUE);
    WhenModal([](CDialog& d) {
        CListCtrl* list = ListOf(d);
        // Row 2 is "Tav 10" (row 0 is "<None>", row 1 is "Tav 9"), so the double click must end
        // the dialog with IDOK and the id 11 without OK being pressed.
        QTest::mouseDClick(Viewport(list), Qt::LeftButton, Qt::NoModifier, RowPoint(list, 2));
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nSelectedID, 11);
    // A double click on a row must not produce the empty-choice message.
    EXPECT_TRUE(m_sink.Messages().empty());
}

TEST_F(SelectDlgTest, ChoosingNoneInSingleModeGivesMinusOne)
{
    CSelectDlg dlg(12, SELECT_TAV, TRUE);
    WhenModal([](CDialog& d) {
        CListCtrl* list = ListOf(d);
        // A plain click on row 0 replaces the preselected "Tav 9" with "<None>", so OK then
        // returns -1.
        QTest::mouseClick(Viewport(list), Qt::LeftButton, Qt::NoModifier, RowPoint(list, 0));
        QTest::mouseClick(static_cast<QAbstractButton*>(d.GetDlgItem(IDOK)->GetSafeWidget()), Qt::LeftButton);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nSelectedID, -1);
}

TEST_F(SelectDlgTest, OkWithNothingSelectedAsksAndStaysOpen)
{
    CSelectDlg dlg(11, SELECT_TAV, TRUE);
    bool open = false;
    WhenModal([&](CDialog& d) {
        CListCtrl* list = ListOf(d);
        // A click on empty space deselects all; a double click there chooses nothing.
        QPoint empty = RowPoint(list, 2) + QPoint(0, 200);
        // The point lies 200 pixels below the centre of the last of the three rows, where no row
        // is.
        QTest::mouseClick(Viewport(list), Qt::LeftButton, Qt::NoModifier, empty);
        QTest::mouseDClick(Viewport(list), Qt::LeftButton, Qt::NoModifier, empty);
        // OK with nothing selected must show the message and leave the dialog visible; this is
        // read on the next line before Cancel closes it.
        QTest::mouseClick(static_cast<QAbstractButton*>(d.GetDlgItem(IDOK)->GetSafeWidget()), Qt::LeftButton);
        open = d.GetSafeWidget()->isVisible();
        QTest::mouseClick(static_cast<QAbstractButton*>(d.GetDlgItem(IDCANCEL)->GetSafeWidget()), Qt::LeftButton);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(open);
    // The count is checked as at least one rather than exactly one, but every message must carry
    // the same text.
    ASSERT_GE(m_sink.Messages().size(), 1u);
    for (const auto& m : m_sink.Messages())
        EXPECT_EQ(m.text, CString(u"Please select an item"));
    // Cancel leaves the member as it was.
    EXPECT_EQ(dlg.m_nSelectedID, 11);
}

TEST_F(SelectDlgTest, MultipleModeTakesTheSelectedRowsUnlessNoneIsAmongThem)
{
    // Both passes start from ids 11 and 12 preselected; only the pass with "<None>" adds it to
    // them.
    for (bool withNone : { false, true }) {
        SCOPED_TRACE(withNone ? "with <None>" : "records only");
        CDWordArray ids;
        ids.Add(11);
        ids.Add(12);
        CSelectDlg dlg(ids, SELECT_TAV, TRUE);
        WhenModal([withNone](CDialog& d) {
            CListCtrl* list = ListOf(d);
            // Ctrl+click adds "<None>" to the two preselected rows instead of replacing them.
            if (withNone)
                QTest::mouseClick(Viewport(list), Qt::LeftButton, Qt::ControlModifier, RowPoint(list, 0));
            QTest::mouseClick(static_cast<QAbstractButton*>(d.GetDlgItem(IDOK)->GetSafeWidget()), Qt::LeftButton);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        if (withNone) {
            // With "<None>" among the selected rows the result is empty, whichever records are
            // also selected.
            EXPECT_TRUE(dlg.m_arrSelectedIDs.IsEmpty());
        } else {
            ASSERT_EQ(dlg.m_arrSelectedIDs.GetSize(), 2);
            // In list order: by name, "Tav 9" before "Tav 10".
            EXPECT_EQ(dlg.m_arrSelectedIDs[0], 12u);
            EXPECT_EQ(dlg.m_arrSelectedIDs[1], 11u);
        }
    }
}

// A chosen record with a long name is scrolled into view with its icon and the start of its
// name, and the other rows of its column show theirs too.
TEST_F(SelectDlgTest, AChosenLongNameShowsItsIconAndTheOtherRows)
{
    // The ids become 15, 16 and 17 for names of 46, 50 and 80 "W" characters. The record from the
    // previous pass is marked deleted, so each pass lists four rows: "<None>", the two Tavs and
    // the long name.
    LONG nID = 14;
    for (int nLength : { 46, 50, 80 }) {
        SCOPED_TRACE(nLength);
        AddTav(++nID, CString(std::u16string(static_cast<size_t>(nLength), u'W').c_str()), false);
        CSelectDlg dlg(nID, SELECT_TAV, TRUE);
        std::vector<RECT> icons;
        CRect client;
        WhenModal([&](CDialog& d) {
            CListCtrl* list = ListOf(d);
            list->GetClientRect(&client);
            for (int i = 0; i < list->GetItemCount(); ++i) {
                RECT rc {};
                list->GetItemRect(i, &rc, LVIR_ICON);
                icons.push_back(rc);
            }
            d.EndDialog(IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        ASSERT_EQ(icons.size(), 4u);
        // Each icon must lie horizontally inside the client area, which shows that scrolling to
        // the long name has not pushed the other rows' icons out of view.
        for (const RECT& rc : icons) {
            EXPECT_GE(rc.left, 0);
            EXPECT_LE(rc.right, client.right);
        }
        // Gone for the next length.
        CTavObject::m_Map.GetAt(nID)->m_bDeleted = TRUE;
    }
}

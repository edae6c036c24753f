// The grid's other editors: the value/description combo box (its drawing, SetValue, what it
// reports), the plain drop-down list, the find combo and the date-time pickers with their
// formats, each opened by the grid on a parent's answer and ended as a user ends them.
#include "controls/CatiListFindCombo.h"
#include "controls/InPlaceCombobox.h"
#include "controls/ListCtrlEdit.h"
#include "platform/ui/DateTimeCtrl.h"
#include "platform/ui/ListMetrics.h"
#include "platform/ui/RecordingDC.h"
#include "tests/controls/EditorTestSupport.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateTimeEdit>

#include <memory>

namespace {

// A parent that chooses the editor and fills combo boxes with "12<tab>Sales floor" and "7".
class CEditorParent : public CWnd {
public:
    // Editor type returned on every query; each test sets it before BeginCellEdit to choose which
    // editor the grid opens.
    int m_nEditorType = LCE_EDITOR_EDIT;
    // Time returned on every query; the date-time pickers are expected to show it and report it
    // back unchanged.
    COleDateTime m_time;
    // Every end-of-edit report in arrival order; tests expect exactly one entry, which shows that
    // an edit ends only once.
    std::vector<LCE_ENDEDIT_INFO> m_ends;
    // Counts fill requests, so a test can see that opening a combo asked for entries only once.
    int m_nFills = 0;
    // Current text of each edit-change notice, with the latest one last.
    std::vector<CString> m_changes;

protected:
    // Answers the grid's four editor messages, whose data arrives as a pointer in wParam, and
    // passes every other message to the base window procedure.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_LCE_QUERYEDIT: {
            auto* q = reinterpret_cast<LCE_QUERYEDIT_INFO*>(wParam);
            // Every query is allowed, so a null editor from BeginCellEdit can only mean the editor
            // itself was not made.
            q->allow = true;
            q->editorType = m_nEditorType;
            q->time = m_time;
            return 0;
        }
        case WM_LCE_FILLCOMBO: {
            auto* f = reinterpret_cast<LCE_FILLCOMBO_INFO*>(wParam);
            ++m_nFills;
            // The tab separates the value "12" from its description; the second entry "7" has no
            // description and matches the grid's single cell.
            f->combo->AddString(u"12\tSales floor");
            f->combo->AddString(u"7");
            return 0;
        }
        case WM_LCE_ENDEDIT:
            // The report is copied by value, so the checks made later do not depend on the
            // sender's structure still existing.
            m_ends.push_back(*reinterpret_cast<LCE_ENDEDIT_INFO*>(wParam));
            return 0;
        case WM_LCE_EDITCHANGE:
            m_changes.push_back(reinterpret_cast<LCE_EDITSTATE*>(wParam)->currentText);
            return 0;
        default:
            return CWnd::WindowProc(message, wParam, lParam);
        }
    }
};

// A one-column, one-row grid holding "7", whose parent records the editors' messages; members are
// built in declaration order, so the parent exists before the list is created as its child.
struct OneCellGrid {
    CEditorParent parent;
    CListCtrlEdit list { 1 };
    OneCellGrid()
    {
        EXPECT_TRUE(parent.Create(u"grid", WS_OVERLAPPED | WS_VISIBLE, RECT { 0, 0, 400, 300 }, nullptr, 0));
        EXPECT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, RECT { 0, 0, 300, 200 }, &parent, 100));
        // Fixed metrics keep sizes and positions the same on every machine.
        list.SetMetrics(std::make_shared<CFixedListMetrics>(6, 16, 20));
        list.InsertColumn(0, u"A", LVCFMT_LEFT, 150);
        list.InsertItem(0, u"7");
        // The editors are judged by where the focus is, so the window must be active before the
        // list takes the focus.
        EXPECT_TRUE(testsupport::ActivateWindow(parent.GetSafeWidget()));
        list.SetFocus();
    }
    ~OneCellGrid()
    {
        // The list is destroyed while the parent still exists, and the zero-length wait lets the
        // events queued by that destruction run before the members go.
        list.DestroyWindow();
        QTest::qWait(0);
    }
};

} // namespace

// The value combo is built by hand on a host's list, drawn into a recording context, set, picked
// from and ended by moving the focus.
TEST(GridEditorsTest, ValueAndDescriptionEntriesAreDrawnAndOnlyTheValueIsReported)
{
    CInPlaceCombobox& box = *new CInPlaceCombobox(0, 0);
    testcontrols::EditorHost host;
    ASSERT_TRUE(box.Create(0x50000043, RECT { 0, 0, 150, 20 }, &host.list, 11));
    // Creating it with the raw style still gives an owner-draw fixed box, which the entry drawing
    // below depends on.
    EXPECT_TRUE(box.GetStyle() & CBS_OWNERDRAWFIXED);
    box.AddString(u"12\tSales floor");
    box.AddString(u"7");

    CRecordingDC dc;
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_COMBOBOX;
    dis.itemID = 0;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.hDC = dc.GetSafeHdc();
    dis.rcItem = RECT { 0, 0, 150, 16 };
    // Entry 0 is drawn whole, so its value and its description can be found as separate text
    // operations.
    box.DrawItem(&dis);
    const CDrawOp* value = dc.FindText(u"12");
    const CDrawOp* description = dc.FindText(u" - Sales floor");
    ASSERT_NE(value, nullptr);
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(value->color, GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(description->color, GetSysColor(COLOR_GRAYTEXT));
    // Worked example: the description starts at 14, a 2-pixel lead plus the two characters of "12"
    // at 6 pixels each.
    EXPECT_EQ(description->rc.left, 2 + 2 * 6);

    // A value no entry has is added and selected.
    box.SetValue(u"99");
    // The two filled entries plus the added "99" make three, and the new one sits at index 2.
    EXPECT_EQ(box.GetCount(), 3);
    EXPECT_EQ(box.GetCurSel(), 2);
    // "12" matches entry 0 by its value alone, the part before the tab.
    box.SetValue(u"12");
    EXPECT_EQ(box.GetCurSel(), 0);
    // Choosing the entry puts only its value into the field and the report.
    auto* combo = qobject_cast<QComboBox*>(box.GetSafeWidget());
    box.SetCurSel(1);
    // The activation is emitted the way a user's pick would arrive; the wait lets its handling run
    // before the field is read.
    emit combo->activated(1);
    QTest::qWait(0);
    EXPECT_EQ(box.GetWindowText(), CString(u"7"));
    box.SetCurSel(0);
    emit combo->activated(0);
    QTest::qWait(0);
    EXPECT_EQ(box.GetWindowText(), CString(u"12"));
    // Moving the focus away ends the edit; one report follows, carrying the value and the id 11
    // given to Create.
    host.list.SetFocus();
    QTest::qWait(0);
    ASSERT_EQ(host.parent.m_ends.size(), 1u);
    EXPECT_EQ(host.parent.m_ends[0].text, std::u16string(u"12"));
    EXPECT_EQ(host.parent.m_ends[0].idFrom, 11u);
}

// Escape after a pick must end the edit with the cell's original text as both the old and the new
// text.
TEST(GridEditorsTest, EscapeInTheValueComboReportsNoChange)
{
    OneCellGrid g;
    g.parent.m_nEditorType = LCE_EDITOR_DROPLIST;
    CWnd* editor = g.list.BeginCellEdit(0, 0, nullptr);
    ASSERT_NE(editor, nullptr);
    // With the owner-draw and has-strings bits masked off, the grid's droplist has the same style
    // the first test gives its combo by hand.
    EXPECT_EQ(editor->GetStyle() & ~(CBS_OWNERDRAWFIXED | CBS_HASSTRINGS), 0x50000043u);
    EXPECT_EQ(g.parent.m_nFills, 1);
    // The user chooses another entry first (its value stands in the field); Escape gives it up.
    auto* combo = qobject_cast<QComboBox*>(editor->GetSafeWidget());
    ASSERT_NE(combo, nullptr);
    // Entry 1 is current because the cell's text "7" is its value.
    ASSERT_EQ(combo->currentIndex(), 1);
    combo->setCurrentIndex(0);
    emit combo->activated(0);
    QTest::qWait(0);
    // A pick alone does not end the edit.
    ASSERT_TRUE(g.parent.m_ends.empty());
    EXPECT_EQ(editor->GetWindowText(), CString(u"12"));
    testsupport::PressKey(Qt::Key_Escape);
    QTest::qWait(0);
    ASSERT_EQ(g.parent.m_ends.size(), 1u);
    // Both texts are "7" and the cell keeps it, although "12" stood in the field when Escape was
    // pressed.
    EXPECT_EQ(g.parent.m_ends[0].newText, CString(u"7"));
    EXPECT_EQ(g.parent.m_ends[0].oldText, CString(u"7"));
    EXPECT_FALSE(g.list.IsEditing());
    EXPECT_EQ(g.list.GetItemText(0, 0), CString(u"7"));
}

// Each picker type is opened on the same time and must show it in its own format, then report both
// the text and the time on Enter.
TEST(GridEditorsTest, DatePickersShowTheirFormatAndReportTheirValue)
{
    struct Case {
        int type;
        QString shown;
    };
    // Worked example: 5 March 2026 at 07:04 is expected as "5/03/2026", with the day unpadded and
    // the month padded, and its time part as "7:04".
    const Case cases[] = {
        { LCE_EDITOR_DATE, QStringLiteral("5/03/2026") },
        { LCE_EDITOR_TIME, QStringLiteral("7:04") },
        { LCE_EDITOR_DATETIME, QStringLiteral("5/03/2026 7:04") },
    };
    for (const Case& c : cases) {
        // A fresh grid for each case, so each picker's single report is counted on its own.
        OneCellGrid g;
        g.parent.m_nEditorType = c.type;
        g.parent.m_time = COleDateTime(2026, 3, 5, 7, 4, 0);
        CWnd* editor = g.list.BeginCellEdit(0, 0, nullptr);
        ASSERT_NE(editor, nullptr) << c.type;
        EXPECT_EQ(editor->GetDlgCtrlID(), 12);
        // Every picker type gets the same id and the same style.
        EXPECT_EQ(editor->GetStyle(), 0x50000001u);
        auto* picker = qobject_cast<QDateTimeEdit*>(editor->GetSafeWidget());
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->text(), c.shown);
        // The picker starts with the focus, so the Return key below goes to it.
        EXPECT_EQ(CWnd::GetFocus(), editor);
        testsupport::PressKey(Qt::Key_Return);
        QTest::qWait(0);
        ASSERT_EQ(g.parent.m_ends.size(), 1u) << c.type;
        const LCE_ENDEDIT_INFO& end = g.parent.m_ends[0];
        // The reported text is exactly the shown text, converted from the widget's UTF-16 string.
        EXPECT_EQ(end.newText, CString(reinterpret_cast<const char16_t*>(c.shown.utf16()), static_cast<int>(c.shown.size()))) << c.type;
        EXPECT_EQ(end.time.GetYear(), 2026);
        EXPECT_EQ(end.time.GetDay(), 5);
        EXPECT_EQ(end.time.GetMinute(), 4);
        // Enter did not reach the dialog's buttons: the focus is back on the list.
        EXPECT_EQ(CWnd::GetFocus(), &g.list);
        // Lets the events queued by the end run before this case's grid is destroyed.
        QTest::qWait(0);
    }
}

// The plain drop-down reports the whole entry text with its index; the find combo reports its
// ticked entries once its list closes.
TEST(GridEditorsTest, ThePlainListAndTheFindComboReportWhatWasChosen)
{
    {
        OneCellGrid g;
        g.parent.m_nEditorType = LCE_EDITOR_COMBO;
        CWnd* editor = g.list.BeginCellEdit(0, 0, nullptr);
        ASSERT_NE(editor, nullptr);
        auto* combo = qobject_cast<QComboBox*>(editor->GetSafeWidget());
        ASSERT_NE(combo, nullptr);
        // The cell's text chose the entry; the list is open.
        EXPECT_EQ(combo->currentIndex(), 1);
        // qWaitFor keeps processing events until the popup view is visible or it times out.
        EXPECT_TRUE(QTest::qWaitFor([&] { return combo->view()->isVisible(); }));
        // The user picks the first entry: the list closes, then the choice is told.
        combo->hidePopup();
        combo->setCurrentIndex(0);
        emit combo->activated(0);
        QTest::qWait(0);
        ASSERT_EQ(g.parent.m_ends.size(), 1u);
        EXPECT_EQ(g.parent.m_ends[0].comboIndex, 0);
        // Unlike the value combo, the plain list reports the whole entry, tab and description
        // included.
        EXPECT_EQ(g.parent.m_ends[0].newText, CString(u"12\tSales floor"));
        QTest::qWait(0);
    }
    {
        OneCellGrid g;
        g.parent.m_nEditorType = LCE_EDITOR_FINDCOMBO;
        auto* find = dynamic_cast<CCatiListFindCombo*>(g.list.BeginCellEdit(0, 0, nullptr));
        ASSERT_NE(find, nullptr);
        // "7" was ticked from the cell's text.
        EXPECT_EQ(find->GetCheck(2), 1);
        EXPECT_EQ(find->GetCheck(1), 0);
        // Ticking the other entry too, with notification on, leaves every entry ticked, and that
        // is reported as "(All)".
        find->SetCheck(1, true, true);
        QTest::qWait(0);
        // The change reached the parent through the grid.
        ASSERT_FALSE(g.parent.m_changes.empty());
        EXPECT_EQ(g.parent.m_changes.back(), CString(u"(All)"));
        // Unticking "7" leaves only the first entry, which is what the end report carries.
        find->SetCheck(2, false, true);
        // Closing the list ends the edit.
        find->ShowDropDown(FALSE);
        QTest::qWait(0);
        ASSERT_EQ(g.parent.m_ends.size(), 1u);
        EXPECT_EQ(g.parent.m_ends[0].newText, CString(u"12\tSales floor"));
        QTest::qWait(0);
    }
}

// The property grid on real widgets, driven with keys and clicks as a user would: editing in
// place, the notice to the owner, folding, options, the changed rows, the end of an edit beside a
// message box, and what assistive tools read.
#include "platform/base/MessageBox.h"
#include "platform/ui/Button.h"
#include "platform/ui/MessageBoxSink.h"
#include "platform/ui/MFCPropertyGridCtrl.h"
#include "tests/support/UserInput.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <vector>

namespace {

// The grid's control id; each change notice is expected to carry it as wParam.
constexpr UINT kGridID = 50;
// Id of the push button that takes the focus after the grid in tab order.
constexpr UINT kButtonID = 51;

// The owner of the grid: records the notices it gets.
class COwner : public CWnd {
public:
    struct Notice {
        WPARAM id;
        CMFCPropertyGridProperty* pProp;
    };
    // Catches AFX_WM_PROPERTY_CHANGED before the base processing; lParam is the changed row. Every
    // other message goes to CWnd as usual.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == AFX_WM_PROPERTY_CHANGED) {
            m_notices.push_back({ wParam, reinterpret_cast<CMFCPropertyGridProperty*>(lParam) });
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<Notice> m_notices;
};

// A row that refuses what it is given with a message box, as a checking row does.
class CRefusingProperty : public CMFCPropertyGridProperty {
public:
    using CMFCPropertyGridProperty::CMFCPropertyGridProperty;
    // Shows one stop box on every call and counts the calls, so a test can prove that one box is
    // shown per ended edit, whether Enter or a click elsewhere ended it.
    BOOL OnUpdateValue() override
    {
        ++m_nCalls;
        AfxMessageBox(u"Not taken", MB_ICONSTOP);
        return TRUE;
    }
    int m_nCalls = 0;
};

class PropertyGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The owner is created hidden and shown only at the end of SetUp, once all its rows are in
        // place.
        ASSERT_TRUE(m_owner.Create(u"Owner", WS_OVERLAPPED, RECT { 0, 0, 420, 320 }, nullptr, 0));
        ASSERT_TRUE(
            m_grid.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, RECT { 0, 0, 400, 260 }, &m_owner, kGridID));
        ASSERT_TRUE(m_button.Create(
            u"Next", WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT { 10, 270, 90, 295 }, &m_owner, kButtonID));
        // With this on, a row whose value differs from its original is drawn bold.
        m_grid.MarkModifiedProperties(TRUE);
        // A "Connection" group holds Host, Port, Secure and Mode, with data 1 to 4. The rows are
        // added to the group before the group goes into the grid at index 0, and Count, with data
        // 5, goes in at index 1. The test never deletes rows the grid accepted.
        m_pGroup = new CMFCPropertyGridProperty(u"Connection");
        m_pHost = new CMFCPropertyGridProperty(u"Host", CPropertyValue(u"127.0.0.1"), u"The server's address", 1);
        m_pPort = new CMFCPropertyGridProperty(u"Port", CPropertyValue(LONG(904)), nullptr, 2);
        m_pSecure = new CMFCPropertyGridProperty(u"Secure", CPropertyValue(true), nullptr, 3);
        m_pMode = new CMFCPropertyGridProperty(u"Mode", CPropertyValue(u"Fast"), nullptr, 4);
        m_pMode->AddOption(u"Fast");
        m_pMode->AddOption(u"Safe");
        // With options and no free editing, Mode is edited through a drop list that cannot be
        // typed into.
        m_pMode->AllowEdit(FALSE);
        for (CMFCPropertyGridProperty* pRow : { m_pHost, m_pPort, m_pSecure, m_pMode })
            ASSERT_TRUE(m_pGroup->AddSubItem(pRow));
        ASSERT_EQ(m_grid.AddProperty(m_pGroup), 0);
        m_pCount = new CMFCPropertyGridProperty(u"Count", CPropertyValue(LONG(3)), nullptr, 5);
        ASSERT_EQ(m_grid.AddProperty(m_pCount), 1);

        m_owner.ShowWindow(SW_SHOW);
        ASSERT_TRUE(testsupport::ActivateWindow(m_owner.GetSafeWidget()));
        // Focus starts on the tree, so the first key presses reach the grid.
        View()->setFocus();
    }

    // The grid's widget is a QTreeWidget: column 0 holds names and column 1 holds values.
    QTreeWidget* View() { return static_cast<QTreeWidget*>(m_grid.GetSafeWidget()); }
    // The tree's item of the row (the names are unique here).
    QTreeWidgetItem* Item(CMFCPropertyGridProperty* pProp)
    {
        // Walks every item, nested ones included, comparing column 0 with the row's name; returns
        // null when no item has that name.
        const QString name = QString::fromUtf16(pProp->GetName().GetString());
        for (QTreeWidgetItemIterator it(View()); *it; ++it)
            if ((*it)->text(0) == name)
                return *it;
        return nullptr;
    }
    static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        testsupport::PressKey(key, modifiers);
    }
    static void Type(const QString& text) { testsupport::TypeText(text); }
    // Selects the row with the keyboard: Home, then Down until it is current.
    void Select(CMFCPropertyGridProperty* pProp)
    {
        // A message box shown before may have left no window active here.
        ASSERT_TRUE(testsupport::ActivateWindow(m_owner.GetSafeWidget()));
        // Home goes to the first row; up to ten Down presses then reach any row shown here. The
        // ASSERT fails for a row that is hidden inside a folded group.
        View()->setFocus();
        Key(Qt::Key_Home);
        for (int i = 0; i < 10 && m_grid.GetCurSel() != pProp; ++i)
            Key(Qt::Key_Down);
        ASSERT_EQ(m_grid.GetCurSel(), pProp);
    }
    // The open combo editor (closed ones may wait for their deletion).
    QComboBox* OpenCombo()
    {
        // Only a visible combo counts, so a closed editor still waiting for deletion is not
        // returned.
        for (QComboBox* combo : m_grid.GetSafeWidget()->findChildren<QComboBox*>())
            if (combo->isVisible())
                return combo;
        return nullptr;
    }
    // Column 1's bold font is how a changed row is shown.
    bool IsBold(CMFCPropertyGridProperty* pProp) { return Item(pProp)->font(1).bold(); }
    // The in-place text editor holds the focus while open; this returns null when the focused
    // widget is not a QLineEdit.
    QLineEdit* LineEditor() { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }

    COwner m_owner;
    CMFCPropertyGridCtrl m_grid;
    CButton m_button;
    CMFCPropertyGridProperty* m_pGroup = nullptr;
    CMFCPropertyGridProperty* m_pHost = nullptr;
    CMFCPropertyGridProperty* m_pPort = nullptr;
    CMFCPropertyGridProperty* m_pSecure = nullptr;
    CMFCPropertyGridProperty* m_pMode = nullptr;
    CMFCPropertyGridProperty* m_pCount = nullptr;
};

TEST_F(PropertyGridTest, EnterTakesTheTypedValueAndTellsTheOwnerOnce)
{
    Select(m_pPort);
    // F2 opens the editor with the whole value selected, so the typed "905" replaces "904".
    Key(Qt::Key_F2);
    ASSERT_TRUE(m_pPort->IsInPlaceEditing());
    QLineEdit* editor = LineEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->selectedText(), QStringLiteral("904"));
    Type(QStringLiteral("905"));
    Key(Qt::Key_Return);

    EXPECT_FALSE(m_pPort->IsInPlaceEditing());
    EXPECT_EQ(m_pPort->GetValue(), CPropertyValue(LONG(905)));
    // Enter commits: exactly one notice, carrying the grid id and the row, and the focus goes back
    // to the tree.
    ASSERT_EQ(m_owner.m_notices.size(), 1u);
    EXPECT_EQ(m_owner.m_notices[0].id, kGridID);
    EXPECT_EQ(m_owner.m_notices[0].pProp, m_pPort);
    EXPECT_EQ(Item(m_pPort)->text(1), QStringLiteral("905"));
    EXPECT_TRUE(IsBold(m_pPort));
    EXPECT_FALSE(IsBold(m_pHost));
    EXPECT_EQ(QApplication::focusWidget(), View());

    // The same text again is no change.
    Key(Qt::Key_Return);
    Key(Qt::Key_Return);
    EXPECT_EQ(m_owner.m_notices.size(), 1u);
    // Back to the base value: not bold any more.
    m_pPort->ResetOriginalValue();
    EXPECT_FALSE(IsBold(m_pPort));
}

TEST_F(PropertyGridTest, EscapeKeepsTheValueAndTellsNobody)
{
    Select(m_pHost);
    // Return on a value row also opens its editor.
    Key(Qt::Key_Return);
    ASSERT_TRUE(m_pHost->IsInPlaceEditing());
    Type(QStringLiteral("10.0.0.9"));
    Key(Qt::Key_Escape);
    EXPECT_FALSE(m_pHost->IsInPlaceEditing());
    EXPECT_EQ(m_pHost->GetValue(), CPropertyValue(u"127.0.0.1"));
    EXPECT_TRUE(m_owner.m_notices.empty());
    EXPECT_EQ(QApplication::focusWidget(), View());
}

TEST_F(PropertyGridTest, TabTakesTheTextAndMovesOnAndAClickElsewhereTakesItToo)
{
    Select(m_pCount);
    Key(Qt::Key_F2);
    Type(QStringLiteral("7"));
    // Tab commits the text and moves the focus to the button; a later click on the button commits
    // too, which makes two notices.
    Key(Qt::Key_Tab);
    EXPECT_EQ(m_pCount->GetValue(), CPropertyValue(LONG(7)));
    EXPECT_EQ(QApplication::focusWidget(), m_button.GetSafeWidget());

    Select(m_pCount);
    Key(Qt::Key_F2);
    Type(QStringLiteral("8"));
    QTest::mouseClick(m_button.GetSafeWidget(), Qt::LeftButton);
    EXPECT_FALSE(m_pCount->IsInPlaceEditing());
    EXPECT_EQ(m_pCount->GetValue(), CPropertyValue(LONG(8)));
    EXPECT_EQ(m_owner.m_notices.size(), 2u);
}

TEST_F(PropertyGridTest, AClickOnTheValueOrADoubleClickOnTheRowOpensTheEditor)
{
    QTreeWidgetItem* item = Item(m_pHost);
    const QRect value = View()->visualRect(View()->indexFromItem(item, 1));
    // A click at the centre of the value cell opens the editor at once.
    QTest::mouseClick(View()->viewport(), Qt::LeftButton, Qt::NoModifier, value.center());
    EXPECT_TRUE(m_pHost->IsInPlaceEditing());
    Key(Qt::Key_Escape);

    // A click on the name only selects.
    const QRect name = View()->visualRect(View()->indexFromItem(Item(m_pPort), 0));
    QTest::mouseClick(View()->viewport(), Qt::LeftButton, Qt::NoModifier, name.center());
    EXPECT_EQ(m_grid.GetCurSel(), m_pPort);
    EXPECT_EQ(m_grid.GetEditedProperty(), nullptr);
    // A click on the name only selects, but a double click on it opens the editor.
    QTest::mouseDClick(View()->viewport(), Qt::LeftButton, Qt::NoModifier, name.center());
    EXPECT_TRUE(m_pPort->IsInPlaceEditing());
}

TEST_F(PropertyGridTest, ArrowsMoveAndFoldAndEnterFoldsAGroup)
{
    Select(m_pGroup);
    Key(Qt::Key_Down);
    EXPECT_EQ(m_grid.GetCurSel(), m_pHost);
    Key(Qt::Key_Up);
    // Left folds the group, so Down skips its hidden rows to Count. Right unfolds it, and Return
    // on a group toggles the fold without opening an editor.
    Key(Qt::Key_Left);
    EXPECT_FALSE(m_pGroup->IsExpanded());
    Key(Qt::Key_Down);
    EXPECT_EQ(m_grid.GetCurSel(), m_pCount) << "a folded group hides its rows";
    Key(Qt::Key_Up);
    Key(Qt::Key_Right);
    EXPECT_TRUE(m_pGroup->IsExpanded());
    Key(Qt::Key_Return);
    EXPECT_FALSE(m_pGroup->IsExpanded());
    EXPECT_EQ(m_grid.GetEditedProperty(), nullptr);
    m_pGroup->Expand(TRUE);
    EXPECT_TRUE(Item(m_pGroup)->isExpanded());
}

TEST_F(PropertyGridTest, AnOptionIsChosenFromTheDropListAndAYesNoValueShowsTheLabels)
{
    Select(m_pMode);
    // F4 opens Mode's drop list as a popup; Down then Return picks "Safe", the option after
    // "Fast".
    Key(Qt::Key_F4);
    QComboBox* combo = OpenCombo();
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->isEditable());
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    Key(Qt::Key_Down);
    Key(Qt::Key_Return);
    EXPECT_FALSE(m_pMode->IsInPlaceEditing());
    EXPECT_EQ(m_pMode->GetValue(), CPropertyValue(u"Safe"));
    ASSERT_EQ(m_owner.m_notices.size(), 1u);
    EXPECT_EQ(m_owner.m_notices[0].pProp, m_pMode);

    // The labels are used at once for a true value that is already shown.
    m_grid.SetBoolLabels(u"Yes", u"No");
    EXPECT_EQ(Item(m_pSecure)->text(1), QStringLiteral("Yes"));
    Select(m_pSecure);
    Key(Qt::Key_F2);
    combo = OpenCombo();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Yes"));
    // A drop list moves with the arrows: the choice is taken at once.
    Key(Qt::Key_Down);
    EXPECT_EQ(m_pSecure->GetValue(), CPropertyValue(false));
    EXPECT_EQ(Item(m_pSecure)->text(1), QStringLiteral("No"));
    EXPECT_EQ(m_owner.m_notices.size(), 2u);
}

TEST_F(PropertyGridTest, AMessageBoxThatEndsAnEditIsShownOnce)
{
    // While this sink lives, boxes are recorded and answered instead of shown; it is destroyed at
    // the end of the test.
    CMessageBoxSink boxes;
    auto* pRow = new CRefusingProperty(u"Checked", CPropertyValue(LONG(1)));
    m_grid.AddProperty(pRow);
    // Ended by Enter, then by a click on another control: one box each time.
    boxes.Answer(IDOK);
    Select(pRow);
    Key(Qt::Key_F2);
    Type(QStringLiteral("2"));
    Key(Qt::Key_Return);
    EXPECT_EQ(boxes.GetShown().size(), 1u);
    EXPECT_EQ(pRow->m_nCalls, 1);
    EXPECT_FALSE(pRow->IsInPlaceEditing());

    boxes.Answer(IDOK);
    Select(pRow);
    Key(Qt::Key_F2);
    Type(QStringLiteral("3"));
    // Focus leaving for the button ends the edit too, and the count shows that this adds exactly
    // one more box.
    QTest::mouseClick(m_button.GetSafeWidget(), Qt::LeftButton);
    EXPECT_EQ(boxes.GetShown().size(), 2u);
    EXPECT_EQ(pRow->m_nCalls, 2);
    EXPECT_FALSE(pRow->IsInPlaceEditing());
    // The value stays 1, and no notice is sent for either attempt.
    EXPECT_EQ(pRow->GetValue(), CPropertyValue(LONG(1)));
    EXPECT_TRUE(m_owner.m_notices.empty());
}

TEST_F(PropertyGridTest, TextThatDoesNotFitTheTypeKeepsTheEditorOpen)
{
    auto* pDate = new CMFCPropertyGridProperty(u"Since", CPropertyValue(COleDateTime(2024, 5, 1, 0, 0, 0)));
    m_grid.AddProperty(pDate);
    // A date at midnight is shown without a time; one with a time is shown as "yyyy-mm-dd hh:mm".
    EXPECT_EQ(Item(pDate)->text(1), QStringLiteral("2024-05-01"));
    ASSERT_TRUE(m_grid.EditItem(pDate));
    // Month 13 does not parse, so Enter leaves the editor open; selectAll lets the next text
    // replace the rejected one.
    Type(QStringLiteral("2024-13-01"));
    Key(Qt::Key_Return);
    EXPECT_TRUE(pDate->IsInPlaceEditing());
    LineEditor()->selectAll();
    Type(QStringLiteral("2024-06-02 08:30"));
    Key(Qt::Key_Return);
    EXPECT_FALSE(pDate->IsInPlaceEditing());
    EXPECT_EQ(pDate->GetValue(), CPropertyValue(COleDateTime(2024, 6, 2, 8, 30, 0)));
    EXPECT_EQ(Item(pDate)->text(1), QStringLiteral("2024-06-02 08:30"));

    // An integer beyond 32 bits is refused too.
    ASSERT_TRUE(m_grid.EditItem(m_pCount));
    // Larger than any LONG, so it is refused like the bad date, and Escape restores 3.
    Type(QStringLiteral("99999999999"));
    Key(Qt::Key_Return);
    EXPECT_TRUE(m_pCount->IsInPlaceEditing());
    Key(Qt::Key_Escape);
    EXPECT_EQ(m_pCount->GetValue(), CPropertyValue(LONG(3)));
}

TEST_F(PropertyGridTest, HeaderAndDescriptionAreaAreOptions)
{
    auto* view = static_cast<QTreeView*>(View());
    // The description area is a QLabel under the tree; it shows the current row's name and
    // description.
    auto* description = View()->findChild<QLabel*>();
    ASSERT_NE(description, nullptr);
    EXPECT_FALSE(view->isHeaderHidden());
    EXPECT_EQ(View()->headerItem()->text(0), QStringLiteral("Property"));
    EXPECT_EQ(View()->headerItem()->text(1), QStringLiteral("Value"));
    EXPECT_TRUE(description->isVisible());
    Select(m_pHost);
    EXPECT_TRUE(description->text().contains(QStringLiteral("Host")));
    EXPECT_TRUE(description->text().contains(QStringLiteral("address")));

    // Both parts can be hidden and brought back; re-enabling can set new column titles.
    m_grid.EnableHeaderCtrl(FALSE);
    m_grid.EnableDescriptionArea(FALSE);
    EXPECT_TRUE(view->isHeaderHidden());
    EXPECT_FALSE(description->isVisible());
    m_grid.EnableHeaderCtrl(TRUE, u"Name", u"Setting");
    EXPECT_EQ(View()->headerItem()->text(1), QStringLiteral("Setting"));
}

TEST_F(PropertyGridTest, RowsBelongToOneParentAndAreFoundByTheirData)
{
    auto* pLoose = new CMFCPropertyGridProperty(u"Loose", CPropertyValue(LONG(1)));
    // A value row takes no sub-rows. A row already in a group cannot be added to a group or to the
    // grid again, and AddProperty gives -1 for it and for null. pLoose was never accepted, so the
    // test deletes it.
    EXPECT_FALSE(m_pPort->AddSubItem(pLoose)) << "a value row has no rows under it";
    EXPECT_FALSE(m_pGroup->AddSubItem(m_pPort)) << "a row has one parent";
    EXPECT_EQ(m_grid.AddProperty(m_pPort), -1);
    EXPECT_EQ(m_grid.AddProperty(nullptr), -1);
    delete pLoose;

    // By default the search looks into groups; with FALSE it looks only at top-level rows, so 4 is
    // not found there but 5 is Count.
    EXPECT_EQ(m_grid.FindItemByData(4), m_pMode);
    EXPECT_EQ(m_grid.FindItemByData(4, FALSE), nullptr);
    EXPECT_EQ(m_grid.FindItemByData(5, FALSE), m_pCount);

    // A row added to a group that is shown appears at once, at its end.
    auto* pLate = new CMFCPropertyGridProperty(u"Timeout", CPropertyValue(LONG(30)));
    ASSERT_TRUE(m_pGroup->AddSubItem(pLate));
    ASSERT_NE(Item(pLate), nullptr);
    // Appended after the group's four rows, at index 4.
    EXPECT_EQ(Item(m_pGroup)->indexOfChild(Item(pLate)), 4);
    // A group has no value, so it cannot be edited.
    EXPECT_FALSE(m_grid.EditItem(m_pGroup));
    // RemoveAll empties both the grid's rows and the tree's items.
    m_grid.RemoveAll();
    EXPECT_EQ(m_grid.GetPropertyCount(), 0);
    EXPECT_EQ(View()->topLevelItemCount(), 0);
}

TEST_F(PropertyGridTest, AssistiveToolsReadATreeOfNamedRowsWithValuesAndChangedState)
{
    // The grid's window text becomes the tree's accessible name.
    m_grid.SetWindowText(u"Options");
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(View());
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->role(), QAccessible::Tree);
    EXPECT_EQ(tree->text(QAccessible::Name), QStringLiteral("Options"));
    // Two top-level rows, Connection and Count; Connection has four children, with Port at index
    // 1.
    ASSERT_EQ(tree->childCount(), 2);
    QAccessibleInterface* group = tree->child(0);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->role(), QAccessible::TreeItem);
    EXPECT_EQ(group->text(QAccessible::Name), QStringLiteral("Connection"));
    EXPECT_TRUE(group->state().expandable);
    EXPECT_TRUE(group->state().expanded);
    EXPECT_EQ(group->parent(), tree);
    ASSERT_EQ(group->childCount(), 4);
    QAccessibleInterface* port = group->child(1);
    EXPECT_EQ(port->text(QAccessible::Name), QStringLiteral("Port"));
    EXPECT_EQ(port->text(QAccessible::Value), QStringLiteral("904"));
    // Port has no description, so it reads empty; after it is changed, its description reads
    // "changed".
    EXPECT_EQ(port->text(QAccessible::Description), QString());
    EXPECT_EQ(port->parent(), group);
    EXPECT_EQ(group->indexOfChild(port), 1);
    EXPECT_EQ(tree->child(1)->text(QAccessible::Name), QStringLiteral("Count"));
    EXPECT_EQ(tree->indexOfChild(tree->child(1)), 1);
    EXPECT_EQ(group->child(0)->text(QAccessible::Description), QStringLiteral("The server's address"));

    Select(m_pPort);
    EXPECT_TRUE(port->state().selected);
    EXPECT_TRUE(port->state().focused);
    EXPECT_EQ(tree->focusChild(), port);
    Key(Qt::Key_F2);
    // While the editor is open it is exposed as the row's only child.
    EXPECT_EQ(port->childCount(), 1) << "the open editor is the row's child";
    Type(QStringLiteral("1"));
    Key(Qt::Key_Return);
    EXPECT_EQ(port->childCount(), 0);
    EXPECT_EQ(port->text(QAccessible::Value), QStringLiteral("1"));
    EXPECT_EQ(port->text(QAccessible::Description), QStringLiteral("changed"));
    EXPECT_TRUE(port->rect().isValid());
    const QPoint middle = port->rect().center();
    // Hit tests go one level at a time: from the tree, Port's centre finds the group, and from the
    // group it finds Port.
    EXPECT_EQ(tree->childAt(middle.x(), middle.y()), group);
    EXPECT_EQ(group->childAt(middle.x(), middle.y()), port);

    Select(m_pGroup);
    Key(Qt::Key_Left);
    // Folding marks the group as collapsed and its rows as invisible.
    EXPECT_TRUE(group->state().collapsed);
    EXPECT_TRUE(port->state().invisible);
}

TEST(PropertyGridText, IntegersAreReadFromTheStartWithTheirSizeChecked)
{
    // Leading spaces and a sign are accepted, reading stops at the first non-digit ("12abc" gives
    // 12), and no digits at all give 0, still true. Only values outside the 32-bit range return
    // false.
    const struct {
        const char16_t* text;
        bool fits;
        LONG value;
    } cases[] = {
        { u"42", true, 42 },
        { u"  -7", true, -7 },
        { u"+3", true, 3 },
        { u"12abc", true, 12 },
        { u"abc", true, 0 },
        { u"", true, 0 },
        { u"2147483647", true, 2147483647 },
        { u"-2147483648", true, INT32_MIN },
        { u"2147483648", false, 0 },
        { u"-2147483649", false, 0 },
        { u"99999999999999999999999", false, 0 },
    };
    for (const auto& c : cases) {
        // Starting at -1 makes a case that returns true without writing n fail; after false, n is
        // not checked.
        LONG n = -1;
        EXPECT_EQ(CMFCPropertyGridProperty::ParseLong(c.text, n), c.fits) << CString(c.text).ToUtf8();
        if (c.fits) {
            EXPECT_EQ(n, c.value) << CString(c.text).ToUtf8();
        }
    }
}

TEST(PropertyGridText, DatesAreReadAsYearMonthDayWithAnOptionalTime)
{
    // Accepted: year-month-day with hyphens, single-digit fields, surrounding spaces, and an
    // optional hh:mm or hh:mm:ss after one space. February 30, hour 24, a missing space, trailing
    // text, another order and empty text all fail.
    const struct {
        const char16_t* text;
        bool valid;
        COleDateTime value;
    } cases[] = {
        { u"2024-05-01", true, COleDateTime(2024, 5, 1, 0, 0, 0) },
        { u" 2024-5-1 ", true, COleDateTime(2024, 5, 1, 0, 0, 0) },
        { u"2024-05-01 08:30", true, COleDateTime(2024, 5, 1, 8, 30, 0) },
        { u"2024-05-01 08:30:15", true, COleDateTime(2024, 5, 1, 8, 30, 15) },
        { u"2024-02-30", false, {} },
        { u"2024-05-01 24:00", false, {} },
        { u"2024-05-0108:30", false, {} },
        { u"2024-05-01 08:30x", false, {} },
        { u"1.5.2024", false, {} },
        { u"", false, {} },
    };
    for (const auto& c : cases) {
        // Only a true result is compared with the expected value; after false, dt is not checked.
        COleDateTime dt;
        EXPECT_EQ(CMFCPropertyGridProperty::ParseDate(c.text, dt), c.valid) << CString(c.text).ToUtf8();
        if (c.valid) {
            EXPECT_EQ(dt, c.value) << CString(c.text).ToUtf8();
        }
    }
}

} // namespace

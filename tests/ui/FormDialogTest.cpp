// A form built from a template, as the keyboard, the mouse and a screen reader use it: the text
// before a control without a caption names it, its mnemonic focuses it, Tab follows the template
// also through the controls bound to members, one-line labels stay on one line, and check boxes
// tell every toggle once.
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/IPAddressCtrl.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/Static.h"
#include "tests/ui/TestUi.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include <iterator>
#include <map>

namespace {

// The fixture form dialog 323, with its address field, combo box, list and one label bound to
// members as a page binds them, and the clicks of its check boxes counted.
class CFormDlg : public CDialog {
public:
    CFormDlg()
        : CDialog(testui::FixtureDialog(323))
    {
        for (int nID : { 1006, 1007 })
            MapControl(BN_CLICKED, nID, [this, nID] { ++m_clicks[nID]; });
    }

    CIPAddressCtrl m_address;
    CComboBox m_kind;
    CStatic m_kindLabel;
    CListCtrl m_items;
    std::map<int, int> m_clicks;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, 1038, m_address);
        DDX_Control(pDX, 1040, m_kind);
        DDX_Control(pDX, 1010, m_kindLabel);
        DDX_Control(pDX, 1004, m_items);
    }
};

class FormDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dlg.CreateModeless(nullptr));
        testui::ShowActive(m_dlg.GetSafeWidget());
    }
    void TearDown() override { m_dlg.DestroyWindow(); }

    QAccessibleInterface* AccessibleOf(int nID) const
    {
        return QAccessible::queryAccessibleInterface(m_dlg.GetDlgItem(nID)->GetSafeWidget());
    }
    // The dialog's control that has the focus, 0 for none.
    int Focused() const
    {
        for (CWnd* p = CWnd::GetFocus(); p; p = p->GetParent())
            if (p->GetParent() == &m_dlg)
                return p->GetDlgCtrlID();
        return 0;
    }
    QLabel* LabelShowing(const QString& text) const
    {
        for (QLabel* label : m_dlg.GetSafeWidget()->findChildren<QLabel*>())
            if (label->text() == text)
                return label;
        return nullptr;
    }

    CButton& Box(int nID) { return *static_cast<CButton*>(m_dlg.GetDlgItem(nID)); }

    CFormDlg m_dlg;
};

} // namespace

TEST_F(FormDialogTest, TheTextBeforeAControlWithoutACaptionNamesIt)
{
    struct Case {
        int nID;
        const char* name;
    };
    // The label's '&' is no part of the name; the address field and the list are bound to
    // members; a button keeps its own caption.
    const Case cases[] = {
        { 1001, "Name" },
        { 1038, "Address" },
        { 1002, "Shown only" },
        { 1004, "Items" },
        { 1005, "Minimum Length" },
        { 1003, "Go" },
    };
    for (const Case& c : cases) {
        QAccessibleInterface* iface = AccessibleOf(c.nID);
        ASSERT_NE(iface, nullptr) << c.nID;
        EXPECT_EQ(iface->text(QAccessible::Name), QString(c.name)) << c.nID;
    }
    // The label is the "labelled by" relation of each of them, and the name of a combo box that
    // shows nothing too (one that shows a text is named by it, as the toolkit's own).
    for (int nID : { 1001, 1038, 1002, 1040, 1004, 1005 }) {
        const auto labels = AccessibleOf(nID)->relations(QAccessible::Label);
        ASSERT_EQ(labels.size(), 1) << nID;
        EXPECT_FALSE(labels.front().first->text(QAccessible::Name).isEmpty()) << nID;
    }
    EXPECT_EQ(
        AccessibleOf(1040)->relations(QAccessible::Label).front().first->text(QAccessible::Name), QString("Kind"));
    EXPECT_EQ(AccessibleOf(1040)->text(QAccessible::Name), QString("Kind"));
    EXPECT_TRUE(AccessibleOf(1003)->relations(QAccessible::Label).isEmpty());
}

TEST_F(FormDialogTest, AltWithTheLabelsLetterFocusesItsControl)
{
    m_dlg.GetDlgItem(1005)->SetFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(Focused(), 1001);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_K, Qt::AltModifier);
    EXPECT_EQ(Focused(), 1040);
    // The label shows its text without the '&'.
    EXPECT_EQ(m_dlg.GetDlgItem(1010)->GetWindowText(), CString(u"&Kind"));
    EXPECT_NE(LabelShowing("&Name"), nullptr);
}

// Alt with a letter is a command key, never typed: with no mnemonic of that letter, or with its
// button disabled, the field keeps its text.
TEST_F(FormDialogTest, AltWithALetterNoControlTakesTypesNothing)
{
    m_dlg.GetDlgItem(1003)->EnableWindow(FALSE); // "&Go"
    m_dlg.GetDlgItem(1001)->SetFocus();
    for (Qt::Key key : { Qt::Key_Q, Qt::Key_G }) {
        QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
        EXPECT_EQ(Focused(), 1001);
        EXPECT_EQ(m_dlg.GetDlgItem(1001)->GetWindowText(), CString(u"")) << key;
    }
    // Typed letters and AltGr's characters (Ctrl and Alt together) still arrive.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q);
    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_At, QStringLiteral("@"),
        Qt::ControlModifier | Qt::AltModifier);
    // AltGr let go, as the user does: no modifier stays held for the tests after this one.
    QTest::sendKeyEvent(QTest::Release, QApplication::focusWidget(), Qt::Key_AltGr, QString(), Qt::NoModifier);
    EXPECT_EQ(m_dlg.GetDlgItem(1001)->GetWindowText(), CString(u"q@"));
}

TEST_F(FormDialogTest, TabFollowsTheTemplateThroughBoundControlsAndSkipsNonTabStops)
{
    // 1002 has no WS_TABSTOP.
    const int order[] = { 1001, 1038, 1040, 1003, 1004, 1005, 1006, 1007, IDOK };
    m_dlg.GetDlgItem(order[0])->SetFocus();
    for (size_t i = 1; i < std::size(order); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(Focused(), order[i]) << "after " << order[i - 1];
    }
    for (size_t i = std::size(order) - 1; i > 0; --i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(Focused(), order[i - 1]) << "before " << order[i];
    }
    // A control that is no tab stop is still reached by the mouse.
    QTest::mouseClick(m_dlg.GetDlgItem(1002)->GetSafeWidget(), Qt::LeftButton);
    EXPECT_EQ(Focused(), 1002);
}

TEST_F(FormDialogTest, AOneLineLabelKeepsItsLineAndRunsUnderTheNextControl)
{
    QLabel* narrow = LabelShowing("Minimum Length");
    ASSERT_NE(narrow, nullptr);
    RECT box { 7, 99, 27, 107 };
    m_dlg.MapDialogRect(&box);
    EXPECT_FALSE(narrow->wordWrap());
    EXPECT_EQ(narrow->geometry().left(), box.left);
    EXPECT_EQ(narrow->height(), box.bottom - box.top);
    EXPECT_GE(narrow->width(), narrow->fontMetrics().horizontalAdvance("Minimum Length"));
    // Where it reaches under the edit after it, the edit is on top and takes the mouse.
    QWidget* edit = m_dlg.GetDlgItem(1005)->GetSafeWidget();
    const QRect overlap = narrow->geometry() & edit->geometry();
    ASSERT_FALSE(overlap.isEmpty());
    QWidget* hit = m_dlg.GetSafeWidget()->childAt(overlap.center());
    EXPECT_TRUE(hit == edit || edit->isAncestorOf(hit));

    // A text in a box of two lines still wraps within its box.
    QLabel* tall = LabelShowing("A text that is long enough to wrap onto a second line");
    ASSERT_NE(tall, nullptr);
    RECT tallBox { 120, 62, 210, 82 };
    m_dlg.MapDialogRect(&tallBox);
    EXPECT_TRUE(tall->wordWrap());
    EXPECT_EQ(tall->width(), tallBox.right - tallBox.left);
}

TEST_F(FormDialogTest, EveryToggleSendsOneClickAndAPlainBoxKeepsItsState)
{
    enum class Way { Mouse, Space, Accessible };
    struct Case {
        const char* name;
        int nID;
        Way way;
        int checkedAfter;
    };
    const Case cases[] = {
        { "automatic, mouse", 1006, Way::Mouse, BST_CHECKED },
        { "automatic, Space", 1006, Way::Space, BST_CHECKED },
        { "automatic, toggle action", 1006, Way::Accessible, BST_CHECKED },
        { "plain, mouse", 1007, Way::Mouse, BST_UNCHECKED },
        { "plain, Space", 1007, Way::Space, BST_UNCHECKED },
        { "plain, toggle action", 1007, Way::Accessible, BST_UNCHECKED },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Box(c.nID).SetCheck(BST_UNCHECKED);
        m_dlg.m_clicks.clear();
        QWidget* widget = Box(c.nID).GetSafeWidget();
        switch (c.way) {
        case Way::Mouse:
            QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, widget->height() / 2));
            break;
        case Way::Space:
            widget->setFocus();
            QTest::keyClick(widget, Qt::Key_Space);
            break;
        case Way::Accessible: {
            QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(widget)->actionInterface();
            ASSERT_NE(actions, nullptr);
            actions->doAction(QAccessibleActionInterface::toggleAction());
            break;
        }
        }
        EXPECT_EQ(m_dlg.m_clicks[c.nID], 1);
        EXPECT_EQ(Box(c.nID).GetCheck(), c.checkedAfter);
    }
    // The program's own change is no click.
    m_dlg.m_clicks.clear();
    Box(1006).SetCheck(BST_CHECKED);
    Box(1007).SetCheck(BST_CHECKED);
    Box(1006).SetCheck(BST_UNCHECKED);
    EXPECT_TRUE(m_dlg.m_clicks.empty());
    EXPECT_EQ(Box(1007).GetCheck(), BST_CHECKED);
}

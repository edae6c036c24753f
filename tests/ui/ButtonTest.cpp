// Check boxes tell their dialog of every toggle once, however it is made: the mouse, the Space
// key or the toggle action of a screen reader.
#include "tests/ui/FormDlg.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QTest>

namespace {

// Each test gets the form dialog created modeless and shown active, so that mouse, key and
// accessibility input reach its boxes; TearDown destroys it.
class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dlg.CreateModeless(nullptr));
        testui::ShowActive(m_dlg.GetSafeWidget());
    }
    void TearDown() override { m_dlg.DestroyWindow(); }

    // Takes the item as a CButton without a check, so nID must name one of the dialog's check
    // boxes.
    CButton& Box(int nID) { return *static_cast<CButton*>(m_dlg.GetDlgItem(nID)); }

    testui::CFormDlg m_dlg;
};

} // namespace

TEST_F(ButtonTest, EveryToggleSendsOneClickAndAPlainBoxKeepsItsState)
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
        // Each case starts unchecked with no clicks recorded, so the count seen afterwards comes
        // from this case's toggle alone.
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
        // One click per toggle; 1006 ends checked by itself while 1007, the plain box, stays
        // unchecked since only its dialog may change it.
        EXPECT_EQ(m_dlg.m_clicks[c.nID], 1);
        EXPECT_EQ(Box(c.nID).GetCheck(), c.checkedAfter);
    }
    // The program's own change is no click.
    m_dlg.m_clicks.clear();
    Box(1006).SetCheck(BST_CHECKED);
    Box(1007).SetCheck(BST_CHECKED);
    Box(1006).SetCheck(BST_UNCHECKED);
    EXPECT_TRUE(m_dlg.m_clicks.empty());
    // The plain box does take a state set by the program, even though user toggles leave it
    // unchanged.
    EXPECT_EQ(Box(1007).GetCheck(), BST_CHECKED);
}

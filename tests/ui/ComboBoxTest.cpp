#include "platform/ui/ComboBox.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "tests/ui/TestUi.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <string>
#include <vector>

namespace {

// A dialog holding its editable list as a typed member (the drop-down list stays the template's
// own control) and recording the notifications of both: "<id> sel", "<id> ok", "<id> edit".
class CCombosDlg : public CDialog {
public:
    CCombosDlg()
        : CDialog(testui::FixtureDialog(390))
    {
        for (int nID : { 1043, 1023 }) {
            MapControl(CBN_SELCHANGE, nID, [this, nID] { m_calls.push_back(std::to_string(nID) + " sel"); });
            MapControl(CBN_SELENDOK, nID, [this, nID] { m_calls.push_back(std::to_string(nID) + " ok"); });
            MapControl(CBN_EDITCHANGE, nID, [this, nID] { m_calls.push_back(std::to_string(nID) + " edit"); });
        }
    }

    CComboBox m_names;
    std::vector<std::string> m_calls;

    CComboBox& Types() { return *dynamic_cast<CComboBox*>(GetDlgItem(1023)); }

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, 1043, m_names); }
};

std::vector<std::string> Entries(const CComboBox& box)
{
    std::vector<std::string> entries;
    for (int i = 0; i < box.GetCount(); ++i) {
        CString text;
        const int nLength = box.GetLBText(i, text);
        EXPECT_EQ(nLength, text.GetLength());
        entries.push_back(text.ToUtf8());
    }
    return entries;
}

class ComboBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dlg.CreateModeless(nullptr));
        testui::ShowActive(m_dlg.GetSafeWidget());
    }
    void TearDown() override { m_dlg.DestroyWindow(); }

    CCombosDlg m_dlg;
};

TEST_F(ComboBoxTest, TheTemplatesListSortedOrAsItStandsNothingSelected)
{
    // The editable one was taken over by the dialog's member and kept its list.
    EXPECT_EQ(Entries(m_dlg.m_names), (std::vector<std::string> { "PC-a", "pc-b", "pc-c" }));
    EXPECT_EQ(Entries(m_dlg.Types()), (std::vector<std::string> { "Zero", "One", "Two" }));
    EXPECT_EQ(m_dlg.m_names.GetCurSel(), CB_ERR);
    EXPECT_EQ(m_dlg.Types().GetCurSel(), CB_ERR);
    // One line high, whatever the template gives the open list.
    EXPECT_LT(m_dlg.m_names.GetSafeWidget()->height(), 40);
}

TEST_F(ComboBoxTest, SortedAddsSelectionAndSearch)
{
    CComboBox& names = m_dlg.m_names;
    names.ResetContent();
    EXPECT_EQ(names.GetCount(), 0);
    struct Add {
        const char16_t* text;
        int nIndex;
    };
    for (const Add& add : { Add { u"(None)", 0 }, Add { u"delta", 1 }, Add { u"Alpha", 1 }, Add { u"alpha", 2 },
             Add { u"Zulu", 4 }, Add { u"beta", 3 } })
        EXPECT_EQ(names.AddString(add.text), add.nIndex) << CString(add.text).ToUtf8();
    EXPECT_EQ(Entries(names), (std::vector<std::string> { "(None)", "Alpha", "alpha", "beta", "delta", "Zulu" }));

    EXPECT_EQ(names.FindStringExact(-1, u"ALPHA"), 1);
    EXPECT_EQ(names.FindStringExact(1, u"alpha"), 2);
    EXPECT_EQ(names.FindStringExact(-1, u"alp"), CB_ERR);
    EXPECT_EQ(names.SetCurSel(names.FindStringExact(-1, u"delta")), 4);
    EXPECT_EQ(names.GetWindowText(), CString(u"delta"));
    // A later add keeps the selected entry selected.
    EXPECT_EQ(names.AddString(u"Bravo"), 4);
    EXPECT_EQ(names.GetCurSel(), 5);
    EXPECT_EQ(names.GetWindowText(), CString(u"delta"));
    EXPECT_EQ(names.SetCurSel(17), CB_ERR);
    EXPECT_EQ(names.GetCurSel(), CB_ERR);
    EXPECT_EQ(names.GetWindowText(), CString());
    EXPECT_EQ(names.DeleteString(0), 6);
    EXPECT_EQ(names.SetItemData(0, 42), 0);
    EXPECT_EQ(names.GetItemData(0), 42u);
    // No call raised a notification.
    EXPECT_TRUE(m_dlg.m_calls.empty());
}

TEST_F(ComboBoxTest, TheUsersChoiceAndTypingAreHeard)
{
    CComboBox& types = m_dlg.Types();
    types.SetCurSel(0);
    types.SetFocus();
    QTest::keyClick(types.GetSafeWidget(), Qt::Key_Down);
    EXPECT_EQ(types.GetCurSel(), 1);
    EXPECT_EQ(types.GetWindowText(), CString(u"One"));
    EXPECT_EQ(m_dlg.m_calls, (std::vector<std::string> { "1023 sel", "1023 ok" }));

    m_dlg.m_calls.clear();
    m_dlg.m_names.SetCurSel(0);
    m_dlg.m_names.SetFocus();
    QLineEdit* field = m_dlg.m_names.GetSafeWidget()->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    field->selectAll();
    QTest::keyClicks(field, "desk9");
    EXPECT_EQ(m_dlg.m_names.GetWindowText(), CString(u"desk9"));
    EXPECT_EQ(m_dlg.m_calls.size(), 5u);
    EXPECT_EQ(m_dlg.m_calls.front(), "1043 edit");
    // Enter adds nothing to the list.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(m_dlg.m_names.GetCount(), 3);
    EXPECT_EQ(m_dlg.m_names.GetWindowText(), CString(u"desk9"));
}

TEST_F(ComboBoxTest, AccessibleAsTheToolkitsComboBox)
{
    m_dlg.Types().SetCurSel(2);
    QAccessibleInterface* pAcc = QAccessible::queryAccessibleInterface(m_dlg.Types().GetSafeWidget());
    ASSERT_NE(pAcc, nullptr);
    EXPECT_EQ(pAcc->role(), QAccessible::ComboBox);
    EXPECT_EQ(pAcc->text(QAccessible::Value), QString("Two"));
}

} // namespace

/*
 * Checks the platform layer's combo box wrapper over its Qt widget, both through direct calls and
 * through simulated keys, mouse clicks and the accessibility interface. CComboDlg loads a fixture
 * dialog, records every control id and notification code pair from its two boxes in m_codes, and
 * moves m_strChosen, m_nIndex and m_strTyped in and out through DoDataExchange. Each fixture test
 * creates that dialog modeless and shows it active before the test and destroys it after, so key
 * presses reach the focused box. The tests check that method calls notify nothing while user input
 * does, and that assistive tools read label, name, value and selected entry as for the toolkit's
 * own boxes.
 */
#include "platform/ui/ComboBox.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "tests/ui/TestUi.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <ostream>
#include <string>
#include <vector>

namespace {

// The fixture's address dialog, recording its combo boxes' notifications.
class CComboDlg : public CDialog {
public:
    CComboDlg()
        : CDialog(testui::FixtureDialog(322))
    {
        // Eight handlers, one per code and box; each appends its pair as it arrives, so m_codes
        // keeps the order of the notifications.
        for (WORD code : { CBN_SELCHANGE, CBN_SELENDOK, CBN_EDITCHANGE, CBN_EDITUPDATE })
            for (UINT id : { 1040u, 1041u })
                MapControl(code, id, [this, code, id] { m_codes.push_back({ id, code }); });
    }
    CComboBox* List() { return static_cast<CComboBox*>(GetDlgItem(1040)); }
    CComboBox* Field() { return static_cast<CComboBox*>(GetDlgItem(1041)); }

    // Starting values go to the boxes on the first exchange: "be" selects the first list entry
    // beginning with it and "start" becomes the field's text.
    CString m_strChosen = u"be";
    int m_nIndex = -1;
    CString m_strTyped = u"start";
    std::vector<std::pair<UINT, WORD>> m_codes;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_CBString(pDX, 1040, m_strChosen);
        // Loading the index would undo the string's selection: read back only.
        if (pDX->m_bSaveAndValidate)
            DDX_CBIndex(pDX, 1040, m_nIndex);
        DDX_CBString(pDX, 1041, m_strTyped);
    }
    BOOL OnInitDialog() override
    {
        for (const char16_t* s : { u"gamma", u"Alpha", u"beta" })
            List()->AddString(s);
        Field()->AddString(u"one");
        Field()->AddString(u"two");
        // The entries go in before the base call, so the exchange the test sees on start finds
        // "beta" to select.
        return CDialog::OnInitDialog();
    }
};

class ComboBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dlg.CreateModeless(nullptr));
        testui::ShowActive(m_dlg.GetSafeWidget());
    }
    void TearDown() override { m_dlg.DestroyWindow(); }
    CComboDlg m_dlg;
};

} // namespace

TEST_F(ComboBoxTest, SortedEntriesFindAndSelect)
{
    CComboBox* box = m_dlg.List();
    std::vector<CString> entries;
    for (int i = 0; i < box->GetCount(); ++i) {
        CString s;
        int length = box->GetLBText(i, s);
        EXPECT_EQ(length, s.GetLength());
        entries.push_back(s);
    }
    EXPECT_EQ(entries, (std::vector<CString> { u"Alpha", u"beta", u"gamma" }));
    // The exchange selected the first entry beginning with "be".
    EXPECT_EQ(box->GetCurSel(), 1);
    EXPECT_EQ(box->GetWindowText(), CString(u"beta"));
    EXPECT_EQ(box->FindStringExact(-1, u"GAMMA"), 2);
    EXPECT_EQ(box->FindString(-1, u"al"), 0);
    EXPECT_EQ(box->FindString(0, u"x"), CB_ERR);
    EXPECT_EQ(box->SelectString(-1, u"x"), CB_ERR);
    EXPECT_EQ(box->GetCurSel(), 1);
    EXPECT_EQ(box->SetItemData(2, 42), 0);
    EXPECT_EQ(box->GetItemData(2), 42u);
    // InsertString puts "zeta" at index 0 despite the sorting; the other entries shift by one,
    // taking their data along, so gamma's 42 moves to index 3 and the selection from 1 to 2.
    EXPECT_EQ(box->InsertString(0, u"zeta"), 0);
    EXPECT_EQ(box->GetItemData(3), 42u);
    EXPECT_EQ(box->GetCurSel(), 2);
    // An index past the end fails with CB_ERR, while a good one returns how many entries remain, 3
    // once zeta is gone.
    EXPECT_EQ(box->DeleteString(9), CB_ERR);
    EXPECT_EQ(box->DeleteString(0), 3);
    // An out-of-range SetCurSel returns CB_ERR and also leaves no entry selected.
    EXPECT_EQ(box->SetCurSel(7), CB_ERR);
    EXPECT_EQ(box->GetCurSel(), CB_ERR);
    box->ResetContent();
    EXPECT_EQ(box->GetCount(), 0);
    // Calls tell the parent nothing.
    EXPECT_TRUE(m_dlg.m_codes.empty());
}

TEST_F(ComboBoxTest, UserChoicesAndTypingNotifyTheParent)
{
    m_dlg.List()->SetFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    // Down moves from beta, index 1, to gamma and sends CBN_SELCHANGE then CBN_SELENDOK.
    EXPECT_EQ(m_dlg.List()->GetCurSel(), 2);
    ASSERT_EQ(m_dlg.m_codes.size(), 2u);
    EXPECT_EQ(m_dlg.m_codes[0], std::make_pair(1040u, CBN_SELCHANGE));
    EXPECT_EQ(m_dlg.m_codes[1], std::make_pair(1040u, CBN_SELENDOK));

    m_dlg.m_codes.clear();
    EXPECT_EQ(m_dlg.Field()->GetWindowText(), CString(u"start"));
    m_dlg.Field()->SetFocus();
    // Selecting the whole text first makes the typed letters replace "start" instead of being
    // added to it.
    m_dlg.Field()->SetEditSel(0, -1);
    QTest::keyClicks(QApplication::focusWidget(), "thr");
    // Three keys give six notifications in all, the second of them CBN_EDITCHANGE.
    ASSERT_EQ(m_dlg.m_codes.size(), 6u);
    EXPECT_EQ(m_dlg.m_codes[1], std::make_pair(1041u, CBN_EDITCHANGE));
    // Saving reads back the typed text and both the string and, through the save-only branch, the
    // index of the list's choice.
    EXPECT_TRUE(m_dlg.UpdateData(TRUE));
    EXPECT_EQ(m_dlg.m_strTyped, CString(u"thr"));
    EXPECT_EQ(m_dlg.m_strChosen, CString(u"gamma"));
    EXPECT_EQ(m_dlg.m_nIndex, 2);
    // Typing never adds an entry.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(m_dlg.Field()->GetCount(), 2);
}

namespace {

// What assistive tools read of a combo box: its label, its name, its value and the entries of its
// child list marked selected.
struct AccessibleRead {
    std::string label;
    std::string name;
    std::string value;
    std::vector<std::string> selected;
    bool operator==(const AccessibleRead&) const = default;
};

std::ostream& operator<<(std::ostream& os, const AccessibleRead& r)
{
    os << "label \"" << r.label << "\", name \"" << r.name << "\", value \"" << r.value << "\", selected {";
    for (const std::string& s : r.selected)
        os << " \"" << s << "\"";
    return os << " }";
}

AccessibleRead ReadAccessible(CWnd& box)
{
    AccessibleRead read;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(box.GetSafeWidget());
    const auto labels = iface->relations(QAccessible::Label);
    if (!labels.isEmpty())
        read.label = labels.front().first->text(QAccessible::Name).toStdString();
    read.name = iface->text(QAccessible::Name).toStdString();
    read.value = iface->text(QAccessible::Value).toStdString();
    QAccessibleInterface* list = iface->child(0);
    // child(0) is taken as the popup list; the loop ends at once if there is none.
    for (int i = 0; list && i < list->childCount(); ++i)
        if (QAccessibleInterface* entry = list->child(i); entry && entry->state().selected)
            read.selected.push_back(entry->text(QAccessible::Name).toStdString());
    return read;
}

} // namespace

// A box reads as the toolkit's own beside its label: the label, a group's caption or a static text,
// through the "labelled by" relation; what it shows as its name and value, the label's text as its
// name only while it shows nothing; the current entry selected in its list, before the list was
// ever opened and after each change by key or mouse.
TEST(ComboBoxAccessTest, ABoxReadsItsLabelAndWhatItShowsAsTheToolkitsOwnBesideItsLabel)
{
    CDialog dlg(testui::FixtureDialog(324));
    ASSERT_TRUE(dlg.CreateModeless(nullptr));
    testui::ShowActive(dlg.GetSafeWidget());
    auto* pList = static_cast<CComboBox*>(dlg.GetDlgItem(1040));
    auto* pField = static_cast<CComboBox*>(dlg.GetDlgItem(1041));
    for (const char16_t* entry : { u"Analogue", u"Digital", u"Internet" })
        pList->AddString(entry);
    pField->AddString(u"PC-1");

    EXPECT_EQ(ReadAccessible(*pList), (AccessibleRead { "Kind of line", "Kind of line", "", {} }));
    pList->SetCurSel(1);
    EXPECT_EQ(ReadAccessible(*pList), (AccessibleRead { "Kind of line", "Digital", "Digital", { "Digital" } }));
    pList->SetFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(ReadAccessible(*pList), (AccessibleRead { "Kind of line", "Internet", "Internet", { "Internet" } }));
    // A click on an entry of the open list.
    QComboBox* box = static_cast<QComboBox*>(pList->GetSafeWidget());
    pList->ShowDropDown(TRUE);
    // The test waits until the view is shown before clicking the centre of the first entry, and
    // until it is hidden again before reading the box.
    ASSERT_TRUE(QTest::qWaitFor([box] { return box->view()->isVisible(); }));
    const QRect first = box->view()->visualRect(box->model()->index(0, 0));
    QTest::mouseClick(box->view()->viewport(), Qt::LeftButton, {}, first.center());
    ASSERT_TRUE(QTest::qWaitFor([box] { return !box->view()->isVisible(); }));
    EXPECT_EQ(ReadAccessible(*pList), (AccessibleRead { "Kind of line", "Analogue", "Analogue", { "Analogue" } }));

    EXPECT_EQ(ReadAccessible(*pField), (AccessibleRead { "Machine", "Machine", "", {} }));
    // Once the field shows text, that text becomes its name while its label still reads "Machine".
    pField->SetWindowText(u"PC-9");
    EXPECT_EQ(ReadAccessible(*pField).name, "PC-9");
    EXPECT_EQ(ReadAccessible(*pField).label, "Machine");
    dlg.DestroyWindow();
}

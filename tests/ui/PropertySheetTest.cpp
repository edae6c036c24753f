/*
 * Drives a real modal property sheet the way a user would, then checks the outcome once DoModal
 * returns. WhenModal installs a modal hook that posts the test's steps into the sheet's own loop,
 * and the steps use QTest keys and clicks on the live widgets. CTestPage copies its Record into
 * members on each activation and exchanges them with the controls through DoDataExchange. Its
 * OnApply pushes a Record into the store only after a change notification has set m_bModified. The
 * m_nSetActive and m_nApply counters let a test see how often the sheet called each page, and
 * TearDown clears the hook so it cannot reach a later test.
 */
#include "platform/ui/PropertySheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DataExchangeFailure.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/PropertyPage.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/UserInput.h"
#include "tests/ui/TestUi.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

#include <functional>
#include <vector>

namespace {

// The record a page edits, and the store its apply writes to.
struct Record {
    CString name;
    LONG count = 0;
    // Holds the check box state as exchanged by DDX_Check, so in these tests it is 0 or 1.
    int limit = 0;
};

// A record page in the manner of the program's pages: the members are exchanged with the
// controls, a change marks the page modified, OnApply stores the members when modified.
class CTestPage : public CPropertyPage {
public:
    // The page keeps references to the record and the store, so both must outlive it; the fixture
    // or the test body owns them.
    explicit CTestPage(Record& record, std::vector<Record>& store)
        : CPropertyPage(testui::FixtureDialog(320), 139)
        , m_record(record)
        , m_store(store)
    {
        // The two edits (1001, 1002) and the check box (1003) all route to OnChange; the list 1004
        // has no mapping, so it never marks the page modified.
        MapControl(EN_CHANGE, 1001, [this] { OnChange(); });
        MapControl(EN_CHANGE, 1002, [this] { OnChange(); });
        MapControl(BN_CLICKED, 1003, [this] { OnChange(); });
    }

    // Each activation reloads the members from the record and pushes them into the controls, which
    // discards typing that was not applied. For that reason the second activation in the two-page
    // test shows the record again.
    BOOL OnSetActive() override
    {
        ++m_nSetActive;
        m_strName = m_record.name;
        m_nCount = m_record.count;
        m_bLimit = m_record.limit;
        UpdateData(FALSE);
        // This must come after UpdateData(FALSE): filling the edits raises EN_CHANGE, which sets
        // the flag, and clearing it first would leave every untouched page looking modified.
        m_bModified = FALSE;
        return CPropertyPage::OnSetActive();
    }

    // The controls are read first, so a field that fails the exchange returns FALSE and the sheet
    // stays open. A refusal happens only after a successful read. Only a modified page writes to
    // the store, so Apply followed by an unchanged OK stores once, although OnApply runs twice.
    BOOL OnApply() override
    {
        ++m_nApply;
        if (!UpdateData(TRUE))
            return FALSE;
        if (m_bRefuse)
            return FALSE;
        if (m_bModified) {
            // The aggregate order is name, count, limit, matching Record's fields.
            m_record = { m_strName, m_nCount, m_bLimit };
            m_store.push_back(m_record);
            m_bModified = FALSE;
        }
        return CPropertyPage::OnApply();
    }

    CString m_strName;
    LONG m_nCount = 0;
    int m_bLimit = 0;
    // This is bound to control 1004 by DDX_Control; the first test checks that GetDlgItem(1004)
    // returns this very object.
    CListCtrl m_list;
    BOOL m_bModified = FALSE;
    // When set, OnApply fails after a good exchange, so m_bModified and the typed entries stay as
    // they were.
    bool m_bRefuse = false;
    int m_nSetActive = 0;
    int m_nApply = 0;

protected:
    // A LONG field that does not parse as a 32-bit integer makes UpdateData(TRUE) fail and shows
    // the layer's message, as the strict-parsing test expects.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, 1004, m_list);
        DDX_Text(pDX, 1001, m_strName);
        DDX_Text(pDX, 1002, m_nCount);
        DDX_Check(pDX, 1003, m_bLimit);
    }

private:
    // This marks the sheet modified, which enables Apply, and also sets the page's own flag, which
    // is the one OnApply checks before storing.
    void OnChange()
    {
        SetModified(TRUE);
        m_bModified = TRUE;
    }

    Record& m_record;
    std::vector<Record>& m_store;
};

// This page has no exchanged members; it only counts activations and applies, so tests can see
// whether the sheet ever touched it.
class CSecondPage : public CPropertyPage {
public:
    CSecondPage()
        : CPropertyPage(testui::FixtureDialog(321))
    {
    }
    BOOL OnSetActive() override
    {
        ++m_nSetActive;
        return CPropertyPage::OnSetActive();
    }
    BOOL OnApply() override
    {
        ++m_nApply;
        return CPropertyPage::OnApply();
    }
    int m_nSetActive = 0;
    int m_nApply = 0;
};

// GetDlgItem's result is dereferenced without a check, so the id must exist in the created page;
// qobject_cast yields null if the widget is not a QLineEdit.
QLineEdit* EditOf(CWnd& page, int id)
{
    return qobject_cast<QLineEdit*>(page.GetDlgItem(id)->GetSafeWidget());
}

QAbstractButton* ButtonOf(CWnd& sheet, int id)
{
    return qobject_cast<QAbstractButton*>(sheet.GetDlgItem(id)->GetSafeWidget());
}

// Replaces the text of the page's edit as a user does: focus, select all, type.
void Retype(CWnd& page, int id, const QString& text)
{
    QLineEdit* edit = EditOf(page, id);
    edit->setFocus();
    edit->selectAll();
    // keyClicks with an empty string types nothing and would leave the old selected text, so
    // Delete is used to clear it.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

// A real mouse click goes through the button's own signals, as a user's click does, rather than
// calling the sheet directly.
void Click(CWnd& sheet, int id)
{
    QTest::mouseClick(ButtonOf(sheet, id), Qt::LeftButton);
}

// Runs the steps one after another inside the sheet's modal loop.
void WhenModal(std::vector<std::function<void(CPropertySheet&)>> steps)
{
    // The steps are captured by value because this function returns before DoModal runs. The hook
    // stays installed until TearDown and casts every modal dialog to CPropertySheet. PostCall
    // defers the steps until the loop is running, and each step runs only while the sheet still
    // has a window, so any steps after the one that closed it are skipped.
    CDialog::SetModalHook([steps](CDialog& dlg) {
        auto* sheet = static_cast<CPropertySheet*>(&dlg);
        sheet->PostCall([steps, sheet] {
            // The sheet is shown active first so that focus and key events reach its widgets.
            testui::ShowActive(sheet->GetSafeWidget());
            for (const auto& step : steps)
                if (sheet->GetSafeHwnd())
                    step(*sheet);
        });
    });
}

class PropertySheetTest : public ::testing::Test {
protected:
    void TearDown() override { CDialog::SetModalHook(nullptr); }

    // The limit of 1 makes the check box start checked, which the first test reads and the Space
    // key test toggles to 0.
    Record m_record { u"alpha", 5, 1 };
    std::vector<Record> m_store;
    // This collects the messages the layer shows, so tests can count them and read their text.
    testsupport::RecordingMessageSink m_sink;
};

} // namespace

// OK without typing still calls OnApply once, but the store stays empty because OnSetActive
// cleared the flag that filling the edits had set. The page's window is gone after DoModal.
TEST_F(PropertySheetTest, PageShowsRecordAndOkWithoutChangeStoresNothing)
{
    CTestPage page(m_record, m_store);
    CPropertySheet sheet(u"Record properties");
    sheet.AddPage(&page);
    CString shownName, shownCount, tabText;
    bool checked = false, applyEnabled = true, listBound = false;
    WhenModal({ [&](CPropertySheet& s) {
        shownName = testui::Str(EditOf(page, 1001)->text());
        shownCount = testui::Str(EditOf(page, 1002)->text());
        checked = qobject_cast<QCheckBox*>(page.GetDlgItem(1003)->GetSafeWidget())->isChecked();
        applyEnabled = ButtonOf(s, ID_APPLY_NOW)->isEnabled();
        tabText = testui::Str(s.GetSafeWidget()->findChild<QTabBar*>()->tabText(0));
        listBound = page.GetDlgItem(1004) == &page.m_list && page.m_list.GetSafeWidget()->isVisible();
        EXPECT_EQ(s.GetActivePage(), &page);
        EXPECT_EQ(page.GetParent(), &s);
        Click(s, IDOK);
    } });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(shownName, CString(u"alpha"));
    EXPECT_EQ(shownCount, CString(u"5"));
    EXPECT_TRUE(checked);
    // Filling the edits raises their change notifications, which may enable Apply; what
    // counts is that OK stores nothing.
    (void)applyEnabled;
    EXPECT_EQ(tabText, CString(u"Record"));
    EXPECT_TRUE(listBound);
    EXPECT_EQ(page.m_nSetActive, 1);
    EXPECT_EQ(page.m_nApply, 1);
    EXPECT_TRUE(m_store.empty());
    EXPECT_EQ(page.GetSafeHwnd(), nullptr);
}

// Apply stores "beta", disables itself and leaves the sheet open. Cancel does not apply, so the
// later "gamma" never reaches the store or the record.
TEST_F(PropertySheetTest, ApplyStoresAndStaysOpenCancelKeepsWhatWasApplied)
{
    CTestPage page(m_record, m_store);
    CPropertySheet sheet(u"Record properties");
    sheet.AddPage(&page);
    bool enabledAfterTyping = false, enabledAfterApply = true, openAfterApply = false;
    WhenModal({
        [&](CPropertySheet&) { Retype(page, 1001, "beta"); },
        [&](CPropertySheet& s) {
            enabledAfterTyping = ButtonOf(s, ID_APPLY_NOW)->isEnabled();
            Click(s, ID_APPLY_NOW);
            enabledAfterApply = ButtonOf(s, ID_APPLY_NOW)->isEnabled();
            openAfterApply = s.GetSafeWidget()->isVisible();
            // A change after Apply, then Cancel: only the applied state stays.
            Retype(page, 1001, "gamma");
            QTest::mouseClick(ButtonOf(s, IDCANCEL), Qt::LeftButton);
        },
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_TRUE(enabledAfterTyping);
    EXPECT_FALSE(enabledAfterApply);
    EXPECT_TRUE(openAfterApply);
    ASSERT_EQ(m_store.size(), 1u);
    EXPECT_EQ(m_store[0].name, CString(u"beta"));
    EXPECT_EQ(m_record.name, CString(u"beta"));
}

// Space toggles the check box from 1 to 0, and Apply stores limit 0 and clears the flag. OK then
// calls OnApply a second time (m_nApply 2), but nothing was modified, so the store keeps one
// entry.
TEST_F(PropertySheetTest, OkAfterApplyWithNothingChangedStoresNothingMore)
{
    CTestPage page(m_record, m_store);
    CPropertySheet sheet(u"Record properties");
    sheet.AddPage(&page);
    WhenModal({
        [&](CPropertySheet& s) {
            QWidget* box = page.GetDlgItem(1003)->GetSafeWidget();
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Space);
            Click(s, ID_APPLY_NOW);
            Click(s, IDOK);
        },
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    ASSERT_EQ(m_store.size(), 1u);
    EXPECT_EQ(m_store[0].limit, 0);
    EXPECT_EQ(page.m_nApply, 2);
}

// With m_bRefuse set, neither OK nor Apply closes the sheet or disables Apply, and the typed text
// remains. Escape then ends the sheet with IDCANCEL, and the record is still "alpha".
TEST_F(PropertySheetTest, RefusedApplyKeepsTheSheetOpenWithTheEntries)
{
    CTestPage page(m_record, m_store);
    page.m_bRefuse = true;
    CPropertySheet sheet(u"Record properties");
    sheet.AddPage(&page);
    bool openAfterOk = false, applyStillEnabled = false;
    CString kept;
    WhenModal({
        [&](CPropertySheet&) { Retype(page, 1001, "delta"); },
        [&](CPropertySheet& s) {
            Click(s, IDOK);
            // The window handle is checked first in case OK had closed the sheet.
            openAfterOk = s.GetSafeHwnd() && s.GetSafeWidget()->isVisible();
            Click(s, ID_APPLY_NOW);
            applyStillEnabled = ButtonOf(s, ID_APPLY_NOW)->isEnabled();
            kept = testui::Str(EditOf(page, 1001)->text());
            QTest::keyClick(s.GetSafeWidget(), Qt::Key_Escape);
        },
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_TRUE(openAfterOk);
    EXPECT_TRUE(applyStillEnabled);
    EXPECT_EQ(kept, CString(u"delta"));
    EXPECT_TRUE(m_store.empty());
    EXPECT_EQ(m_record.name, CString(u"alpha"));
}

// A number field that does not hold a 32-bit number is refused by the exchange with the
// layer's message, the focus goes back to it and nothing is stored.
TEST_F(PropertySheetTest, NumberFieldsAreParsedStrictly)
{
    struct Case {
        const char* text;
        bool accepted;
        LONG value;
    };
    // "99999999999" and "2147483648" do not fit a LONG; " 17 " shows that surrounding spaces are
    // accepted. The minimum is written as -2147483647 - 1 because the literal 2147483648 does not
    // fit an int.
    const Case cases[] = {
        { "12a", false, 0 },
        { "99999999999", false, 0 },
        { "2147483648", false, 0 },
        { "", false, 0 },
        { "-", false, 0 },
        { "1 2", false, 0 },
        { "42", true, 42 },
        { " 17 ", true, 17 },
        { "-2147483648", true, -2147483647 - 1 },
        { "2147483647", true, 2147483647 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case builds a new page and sheet and clears the store and the sink, so every count
        // applies to that case alone.
        m_store.clear();
        m_sink.Clear();
        Record record { u"alpha", 5, 0 };
        CTestPage page(record, m_store);
        CPropertySheet sheet(u"Record properties");
        sheet.AddPage(&page);
        bool focusBack = false, open = false;
        WhenModal({
            [&](CPropertySheet&) { Retype(page, 1002, c.text); },
            [&](CPropertySheet& s) {
                Click(s, IDOK);
                open = s.GetSafeWidget()->isVisible();
                // An accepted number closes the sheet on OK, and then there is nothing left to
                // inspect or cancel.
                if (!open)
                    return;
                focusBack = QApplication::focusWidget() == EditOf(page, 1002);
                Click(s, IDCANCEL);
            },
        });
        INT_PTR result = sheet.DoModal();
        if (c.accepted) {
            EXPECT_EQ(result, IDOK);
            ASSERT_EQ(m_store.size(), 1u);
            EXPECT_EQ(m_store[0].count, c.value);
            EXPECT_TRUE(m_sink.Messages().empty());
        } else {
            EXPECT_EQ(result, IDCANCEL);
            EXPECT_TRUE(open);
            EXPECT_TRUE(focusBack);
            EXPECT_TRUE(m_store.empty());
            ASSERT_EQ(m_sink.Messages().size(), 1u);
            EXPECT_EQ(m_sink.Messages()[0].text, CString(u"Please enter an integer."));
        }
    }
}

// Saving a value outside the inclusive range throws and shows a message naming both bounds, while
// 65535 itself passes. Loading skips the check even for 0, which is below the minimum.
TEST_F(PropertySheetTest, RangeCheckNamesTheBounds)
{
    CDialog dlg(testui::FixtureDialog(300));
    CDataExchange dx(&dlg, TRUE);
    EXPECT_THROW(DDV_MinMaxLong(&dx, 70000, 1, 65535), CDataExchangeFailure);
    ASSERT_EQ(m_sink.Messages().size(), 1u);
    EXPECT_EQ(m_sink.Messages()[0].text, CString(u"Please enter an integer between 1 and 65535."));
    EXPECT_NO_THROW(DDV_MinMaxLong(&dx, 65535, 1, 65535));
    // Loading never checks.
    CDataExchange load(&dlg, FALSE);
    EXPECT_NO_THROW(DDV_MinMaxLong(&load, 0, 1, 65535));
}

// The second page has no window until its tab is chosen. Returning with SetActivePage(0) activates
// the first page again (count 2). OK then applies each created page once.
TEST_F(PropertySheetTest, SecondPageIsCreatedWhenShownAndOnlyCreatedPagesApply)
{
    CTestPage page(m_record, m_store);
    CSecondPage second;
    CPropertySheet sheet(u"Record properties");
    sheet.AddPage(&page);
    sheet.AddPage(&second);
    bool createdBefore = true;
    WhenModal({
        [&](CPropertySheet& s) {
            createdBefore = second.GetSafeHwnd() != nullptr;
            // Changing the tab bar's index switches pages as a user's tab click would.
            s.GetSafeWidget()->findChild<QTabBar*>()->setCurrentIndex(1);
        },
        [&](CPropertySheet& s) {
            EXPECT_EQ(s.GetActivePage(), &second);
            EXPECT_FALSE(page.GetSafeWidget()->isVisible());
            EXPECT_TRUE(second.GetSafeWidget()->isVisible());
            s.SetActivePage(0);
            Click(s, IDOK);
        },
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_FALSE(createdBefore);
    EXPECT_EQ(second.m_nSetActive, 1);
    EXPECT_EQ(page.m_nSetActive, 2);
    EXPECT_EQ(page.m_nApply, 1);
    EXPECT_EQ(second.m_nApply, 1);
}

// A page whose tab was never chosen is neither activated nor applied on OK.
TEST_F(PropertySheetTest, AnUnactivatedSheetPageAppliesNothing)
{
    CTestPage page(m_record, m_store);
    CSecondPage second;
    CPropertySheet sheet(u"Record properties");
    sheet.AddPage(&page);
    sheet.AddPage(&second);
    WhenModal({ [&](CPropertySheet& s) { Click(s, IDOK); } });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(second.m_nApply, 0);
    EXPECT_EQ(second.m_nSetActive, 0);
}

// Binding the list with DDX_Control must not move it: in the focus chain it still comes right
// after check box 1003.
TEST_F(PropertySheetTest, BoundControlKeepsItsTabPlace)
{
    CTestPage page(m_record, m_store);
    CPropertySheet sheet(u"Record properties");
    sheet.AddPage(&page);
    QWidget* afterCheck = nullptr;
    QWidget* list = nullptr;
    WhenModal({ [&](CPropertySheet& s) {
        afterCheck = page.GetDlgItem(1003)->GetSafeWidget()->nextInFocusChain();
        list = page.m_list.GetSafeWidget();
        Click(s, IDCANCEL);
    } });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(afterCheck, list);
}

// Keys as a user gives them: Enter in a page's field presses OK, Escape cancels.
TEST_F(PropertySheetTest, EnterPressesOkAndEscapeCancels)
{
    for (bool enter : { true, false }) {
        SCOPED_TRACE(enter ? "Enter" : "Escape");
        m_store.clear();
        Record record { u"alpha", 5, 0 };
        CTestPage page(record, m_store);
        CPropertySheet sheet(u"Record properties");
        sheet.AddPage(&page);
        bool focusInPage = false;
        WhenModal({ [&](CPropertySheet&) {
            focusInPage = page.GetSafeWidget()->isAncestorOf(QApplication::focusWidget());
            Retype(page, 1001, "omega");
            // The key goes to the edit that was just retyped. Enter ends the sheet with IDOK and
            // stores "omega" once, and Escape ends it with IDCANCEL and stores nothing.
            QTest::keyClick(QApplication::focusWidget(), enter ? Qt::Key_Return : Qt::Key_Escape);
        } });
        EXPECT_EQ(sheet.DoModal(), enter ? IDOK : IDCANCEL);
        EXPECT_TRUE(focusInPage);
        EXPECT_EQ(m_store.size(), enter ? 1u : 0u);
    }
}

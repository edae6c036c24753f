// The settings dialog in the running application on a real database, driven with keys and clicks:
// the rows it lists, typing, the range message, the reset, the restart note, Apply / OK / Cancel
// with undo from the main window, and switching server mode off from the connection dialog.
#include "app/SettingsDlg.h"
#include "app/Action.h"
#include "app/MainFrame.h"
#include "app/MerivaneApp.h"
#include "net/NQConnectionDlg.h"
#include "net/NQSocket.h"
#include "net/PassPhrase.h"
#include "platform/db/DBStatement.h"
#include "platform/sys/ConfigStore.h"
#include "platform/ui/MessageBoxSink.h"
#include "platform/ui/MessageLoop.h"
#include "res/StringTable.h"
#include "store/DBase.h"
#include "store/GeneralSetting.h"
#include "store/GeneralSettings.h"
#include "tests/appui/AppConfig.h"
#include "tests/support/db/MainSchemaTemplate.h"
#include "tests/support/db/TestDatabase.h"
#include "tests/support/net/NQTestServer.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UserInput.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>
#include <string>
#include <vector>

namespace {

using testsupport::PressKey;
using testsupport::TypeText;

// The same pass phrase is given to the test server and written into [NQSocket] of the
// configuration.
const std::string kPassPhrase = "Zs4!pQ8#nV2$rT6%wY1&uK5*eH9(gM3)";

// Makes the dialog the active window, as the desktop does with a new dialog.
void Activate(CWnd& wnd)
{
    // EXPECT rather than ASSERT keeps the test going after a failed activation, so the steps that
    // follow still report their own results.
    EXPECT_TRUE(testsupport::ActivateWindow(wnd.GetSafeWidget()));
}

// Runs the steps for every dialog of the template that opens, inside its modal loop; a dialog the
// steps leave open is cancelled, so that a failing step cannot hang the test.
void OnDialog(UINT nTemplate, std::function<void(CDialog&)> steps)
{
    // Dialogs of other templates are left alone. singleShot(0) runs the steps once the modal loop
    // is processing events, and because the timer is tied to the dialog's widget, it does not fire
    // after that widget is gone.
    CDialog::SetModalHook([nTemplate, steps](CDialog& dlg) {
        if (dlg.GetTemplateID() != nTemplate)
            return;
        CDialog* pDlg = &dlg;
        QTimer::singleShot(0, dlg.GetSafeWidget(), [pDlg, steps] {
            Activate(*pDlg);
            steps(*pDlg);
            // A window that still exists after the steps means they did not close the dialog.
            if (pDlg->GetSafeHwnd())
                pDlg->EndDialog(IDCANCEL);
        });
    });
}

// The grid's rows by name, as the user sees them.
CMFCPropertyGridProperty* Row(CSettingsDlg& dlg, const CString& strName)
{
    // The search is depth-first over groups and their sub-items with an explicit stack, and
    // returns the first row with a matching name, or null.
    std::vector<CMFCPropertyGridProperty*> pending;
    for (int i = 0; i < dlg.GetGrid().GetPropertyCount(); ++i)
        pending.push_back(dlg.GetGrid().GetProperty(i));
    while (!pending.empty()) {
        CMFCPropertyGridProperty* pProp = pending.back();
        pending.pop_back();
        if (pProp->GetName() == strName)
            return pProp;
        for (int i = 0; i < pProp->GetSubItemsCount(); ++i)
            pending.push_back(pProp->GetSubItem(i));
    }
    return nullptr;
}

QTreeWidgetItem* RowItem(CSettingsDlg& dlg, const CString& strName)
{
    // This searches the Qt tree that draws the grid, matching column 0; the first matching row
    // wins.
    auto* view = static_cast<QTreeWidget*>(dlg.GetGrid().GetSafeWidget());
    for (QTreeWidgetItemIterator it(view); *it; ++it)
        if ((*it)->text(0) == QString::fromUtf16(strName.GetString()))
            return *it;
    return nullptr;
}

CString Shown(CSettingsDlg& dlg, const CString& strName)
{
    QTreeWidgetItem* item = RowItem(dlg, strName);
    // "(no row)" turns a missing row into a readable mismatch rather than a null dereference.
    return item ? CString(reinterpret_cast<const char16_t*>(item->text(1).utf16())) : CString(u"(no row)");
}

bool IsBold(CSettingsDlg& dlg, const CString& strName)
{
    QTreeWidgetItem* item = RowItem(dlg, strName);
    // Bold is read from the value column; an absent row counts as not bold.
    return item && item->font(1).bold();
}

// Selects the row with the arrow keys, as a user does.
void SelectRow(CSettingsDlg& dlg, const CString& strName)
{
    CMFCPropertyGridProperty* pTarget = Row(dlg, strName);
    ASSERT_NE(pTarget, nullptr) << strName.ToUtf8();
    // A message box shown before may have left the dialog inactive.
    Activate(dlg);
    dlg.GetGrid().GetSafeWidget()->setFocus();
    // Home goes to the first row, then Down is pressed at most 20 times until the target is
    // current; the limit ends the loop if the target is never reached.
    PressKey(Qt::Key_Home);
    for (int i = 0; i < 20 && dlg.GetGrid().GetCurSel() != pTarget; ++i)
        PressKey(Qt::Key_Down);
    ASSERT_EQ(dlg.GetGrid().GetCurSel(), pTarget) << strName.ToUtf8();
}

// Types the text into the row's value and presses Enter.
void TypeInto(CSettingsDlg& dlg, const CString& strName, const QString& text)
{
    SelectRow(dlg, strName);
    // F2 starts in-place editing, which is asserted before typing; Return then commits the value.
    PressKey(Qt::Key_F2);
    ASSERT_TRUE(Row(dlg, strName)->IsInPlaceEditing());
    TypeText(text);
    PressKey(Qt::Key_Return);
}

// Opens the row's drop list and chooses the option at index with the keys.
void Choose(CSettingsDlg& dlg, const CString& strName, int index)
{
    SelectRow(dlg, strName);
    // F4 must open a popup. Home followed by index presses of Down picks the option, so index 2
    // means Home, Down, Down, then Return.
    PressKey(Qt::Key_F4);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    PressKey(Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        PressKey(Qt::Key_Down);
    PressKey(Qt::Key_Return);
    // Choosing must end in-place editing.
    ASSERT_FALSE(Row(dlg, strName)->IsInPlaceEditing());
}

void Click(CDialog& dlg, int nID)
{
    QTest::mouseClick(dlg.GetDlgItem(nID)->GetSafeWidget(), Qt::LeftButton);
}

bool ApplyEnabled(CDialog& dlg)
{
    return dlg.GetDlgItem(IDC_SETTINGS_APPLY)->IsWindowEnabled();
}

bool NoteShown(CDialog& dlg)
{
    return dlg.GetDlgItem(IDC_SETTINGS_RESTART_NOTE)->IsWindowVisible();
}

// Each test gets a database with the main schema. SetUp writes IsQuorvex=0 so that the program
// starts without a server link, and TearDown clears the modal hook and the configuration search
// paths.
class SettingsDlgTest : public testsupport::DatabaseTest {
protected:
    const testsupport::DatabaseTemplate* Template() const override { return &testsupport::MainSchemaTemplate(); }
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // When no database is available the test is skipped, and no configuration is written.
        if (IsSkipped())
            return;
        WriteConfig("IsQuorvex=0\n");
    }
    void TearDown() override
    {
        CDialog::SetModalHook(nullptr);
        CConfigStore::SetSearchPaths({});
        DatabaseTest::TearDown();
    }

    void WriteConfig(const std::string& lines) { appui::WriteAppConfig(m_dir, ConnectString(), lines); }

    // The program as it starts, until its main window is up.
    void Start(CMerivaneApp& app)
    {
        ASSERT_TRUE(app.InitInstance());
        ASSERT_NE(app.m_pMainWnd, nullptr);
        // The main window is activated so that keys go to it and to the dialogs it opens.
        Activate(*app.m_pMainWnd);
    }
    void Stop(CMerivaneApp& app)
    {
        // Stop destroys the main window if there is one and pumps messages for up to 2000 ms until
        // it is gone. It then clears m_pMainWnd before ExitInstance, since the window it pointed
        // to no longer exists.
        if (AfxGetMainWnd())
            AfxGetMainWnd()->DestroyWindow();
        AfxPumpMessagesUntil([] { return AfxGetMainWnd() == nullptr; }, 2000);
        app.m_pMainWnd = nullptr;
        app.ExitInstance();
    }

    // Options "Settings" as the main window sends it; the steps run in the open dialog.
    void RunSettings(std::function<void(CSettingsDlg&)> steps)
    {
        // The command is sent synchronously and the dialog is modal, so the steps have run by the
        // time SendMessage returns; exactly one settings dialog must have opened.
        int nOpened = 0;
        OnDialog(IDD_SETTINGS, [&](CDialog& dlg) {
            ++nOpened;
            // The cast checks that the dialog opened for IDD_SETTINGS really is a CSettingsDlg.
            auto* pSettings = dynamic_cast<CSettingsDlg*>(&dlg);
            ASSERT_NE(pSettings, nullptr);
            steps(*pSettings);
        });
        AfxGetMainWnd()->SendMessage(WM_COMMAND, ID_SETTINGS);
        EXPECT_EQ(nOpened, 1);
        CDialog::SetModalHook(nullptr);
    }

    // The stored column of a setting; null without a row.
    CDBValue Stored(LONG nID, const char16_t* column, CDBValue::Kind kind)
    {
        // Each read opens its own connection and fetches one column of the given kind; when no row
        // matches, an empty CDBValue is returned.
        CDatabase db;
        db.OpenEx(ConnectString(), CDatabase::noOdbcDialog);
        CDBStatement statement(db);
        statement.SetColumnKinds({ kind });
        CString sql;
        sql.Format(u"SELECT [%s] FROM [GeneralSettings] WHERE [ID] = %ld", column, nID);
        statement.Execute(db.QuoteNames(sql));
        return statement.Fetch() ? statement.GetValue(0) : CDBValue();
    }
    long StoredValue(LONG nID) { return Stored(nID, u"Value", CDBValue::Long).AsLong(); }
    CString StoredText(LONG nID) { return Stored(nID, u"StringValue", CDBValue::Text).AsText(); }
    // This reads the cached setting, not the database row.
    bool UsesDefault(LONG nID) { return GetSettingPtr(nID, true, true)->m_bUseDefault != 0; }

    testsupport::TempDir m_dir;
};

TEST_P(SettingsDlgTest, TheVisibleSettingsAreListedUnderTheirGroupsInTheirOrder)
{
    CMerivaneApp app;
    Start(app);
    RunSettings([&](CSettingsDlg& dlg) {
        EXPECT_EQ(dlg.GetWindowText(), CString(u"TAV Settings"));
        EXPECT_EQ(dlg.GetSafeWidget()->parentWidget(), app.m_pMainWnd->GetSafeWidget());
        CMFCPropertyGridCtrl& grid = dlg.GetGrid();
        // Exactly two top-level groups are expected.
        ASSERT_EQ(grid.GetPropertyCount(), 2);
        const struct {
            const char16_t* group;
            std::vector<CString> rows;
        } expected[] = {
            { u"General Settings",
                { u"Is Quorvex", u"Show Computer Names", u"Allow Supervisor to use Cati SoftPhone",
                    u"Is External Dialler" } },
            { u"Quorvex",
                { u"Input Trace Path", u"Message Delay", u"Output Trace Path", u"Remote Host", u"Remote Port" } },
        };
        for (int g = 0; g < 2; ++g) {
            CMFCPropertyGridProperty* pGroup = grid.GetProperty(g);
            EXPECT_TRUE(pGroup->IsGroup());
            EXPECT_EQ(pGroup->GetName(), CString(expected[g].group));
            std::vector<CString> rows;
            for (int i = 0; i < pGroup->GetSubItemsCount(); ++i)
                rows.push_back(pGroup->GetSubItem(i)->GetName());
            EXPECT_EQ(rows, expected[g].rows);
        }
        // What the rows show on a fresh database (server mode switched off by the configuration).
        EXPECT_EQ(Shown(dlg, u"Is Quorvex"), CString(u"No"));
        // "Is Quorvex" is bold because the configuration set it; "Remote Port" shows its default
        // and is plain.
        EXPECT_TRUE(IsBold(dlg, u"Is Quorvex"));
        EXPECT_EQ(Shown(dlg, u"Is External Dialler"), CString(u"Yes"));
        EXPECT_EQ(Shown(dlg, u"Message Delay"), CString(u"1"));
        EXPECT_EQ(Shown(dlg, u"Remote Host"), CString(u"127.0.0.1"));
        EXPECT_EQ(Shown(dlg, u"Remote Port"), CString(u"904"));
        EXPECT_FALSE(IsBold(dlg, u"Remote Port"));
        EXPECT_FALSE(ApplyEnabled(dlg));
        EXPECT_FALSE(NoteShown(dlg));
        // The grid holds the keyboard focus as soon as the dialog opens.
        EXPECT_EQ(CWnd::GetFocus(), &grid);

        // Assistive tools read the same tree.
        QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(grid.GetSafeWidget());
        ASSERT_NE(tree, nullptr);
        ASSERT_EQ(tree->childCount(), 2);
        // Child 1 is the "Quorvex" group and its child 4 is "Remote Port", following the expected
        // order above.
        EXPECT_EQ(tree->child(1)->child(4)->text(QAccessible::Name), QStringLiteral("Remote Port"));
        EXPECT_EQ(tree->child(1)->child(4)->text(QAccessible::Value), QStringLiteral("904"));
        // Child 0 of group 0 is "Is Quorvex", the bold row, and assistive tools describe it as
        // "changed".
        EXPECT_EQ(tree->child(0)->child(0)->text(QAccessible::Description), QStringLiteral("changed"));
        Click(dlg, IDCANCEL);
    });
    Stop(app);
}

// A changed setting is drawn bold: at the dialog's size every bold name is shown whole, or its
// cell tells the whole name in a tip.
TEST_P(SettingsDlgTest, ABoldRowShowsItsWholeNameOrTellsItInATip)
{
    CMerivaneApp app;
    Start(app);
    std::vector<std::string> cut;
    int nBold = 0;
    RunSettings([&](CSettingsDlg& dlg) {
        // Two more rows are changed so that there are several bold names of different lengths to
        // measure.
        Choose(dlg, u"Allow Supervisor to use Cati SoftPhone", 2);
        Choose(dlg, u"Show Computer Names", 1);
        auto* view = static_cast<QTreeWidget*>(dlg.GetGrid().GetSafeWidget());
        for (QTreeWidgetItemIterator it(view); *it; ++it) {
            QTreeWidgetItem* item = *it;
            if (!item->font(0).bold())
                continue;
            ++nBold;
            // Where the name's text starts in its cell, and how wide the bold text is.
            const int nDepth = [&] {
                int n = 0;
                for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
                    ++n;
                return n;
            }();
            // For example, an indentation of 20 at depth 1 with a decorated root gives a text
            // start of 40.
            const int nTextLeft = view->indentation() * (nDepth + (view->rootIsDecorated() ? 1 : 0));
            const int nNeeded = QFontMetrics(item->font(0)).horizontalAdvance(item->text(0));
            const int nMargin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
            // For example, a column of 200 with a text start of 40 and a margin of 3 leaves 200 -
            // 40 - 6 = 154 pixels of room.
            const int nRoom = view->columnWidth(0) - nTextLeft - 2 * nMargin;
            // A name counts as cut only when it needs more room than it has and its tip does not
            // give the whole name.
            if (nNeeded > nRoom && item->toolTip(0) != item->text(0))
                cut.push_back(item->text(0).toStdString());
        }
        Click(dlg, IDCANCEL);
    });
    Stop(app);
    // At least three rows must be bold: "Is Quorvex" and the two rows changed above.
    EXPECT_GE(nBold, 3);
    EXPECT_EQ(cut, std::vector<std::string> {});
}

TEST_P(SettingsDlgTest, AnOutOfRangeDelayIsRefusedOnceAndAnAppliedOneCanBeUndone)
{
    CMerivaneApp app;
    Start(app);
    CMessageBoxSink boxes;
    RunSettings([&](CSettingsDlg& dlg) {
        // The answer is set in advance so the range box closes at once instead of blocking the
        // test.
        boxes.Answer(IDOK);
        // 75 is above 60, so it must be refused with exactly one box, and the row must go back to
        // 1.
        TypeInto(dlg, u"Message Delay", QStringLiteral("75"));
        ASSERT_EQ(boxes.GetShown().size(), 1u);
        EXPECT_EQ(boxes.GetShown()[0].text, CString(u"The value should be between 0 and 60"));
        EXPECT_EQ(boxes.GetShown()[0].icon, MB_ICONSTOP);
        EXPECT_EQ(Shown(dlg, u"Message Delay"), CString(u"1"));
        EXPECT_FALSE(ApplyEnabled(dlg));
        // The box took the keyboard for a moment; when the desktop gives the dialog back its
        // activation, the keyboard is on the grid's row again: Down moves on, Enter edits.
        Activate(dlg);
        EXPECT_EQ(CWnd::GetFocus(), &dlg.GetGrid());
        EXPECT_EQ(dlg.GetGrid().GetCurSel(), Row(dlg, u"Message Delay"));
        EXPECT_FALSE(Row(dlg, u"Message Delay")->IsInPlaceEditing());
        PressKey(Qt::Key_Down);
        EXPECT_EQ(dlg.GetGrid().GetCurSel(), Row(dlg, u"Output Trace Path"));
        PressKey(Qt::Key_Return);
        ASSERT_TRUE(dlg.GetSafeWidget()->isVisible()) << "Enter edits the row, it does not press OK";
        EXPECT_TRUE(Row(dlg, u"Output Trace Path")->IsInPlaceEditing());
        PressKey(Qt::Key_Escape);

        // Beyond 32 bits is out of range too, not a wrapped number (4294967326 would wrap to 30).
        boxes.Answer(IDOK);
        TypeInto(dlg, u"Message Delay", QStringLiteral("4294967326"));
        EXPECT_EQ(boxes.GetShown().size(), 2u);
        EXPECT_EQ(Shown(dlg, u"Message Delay"), CString(u"1"));

        // 30 is in range: no new box appears, Apply becomes enabled and the row turns bold.
        TypeInto(dlg, u"Message Delay", QStringLiteral("30"));
        EXPECT_EQ(boxes.GetShown().size(), 2u);
        EXPECT_TRUE(ApplyEnabled(dlg));
        EXPECT_TRUE(IsBold(dlg, u"Message Delay"));
        EXPECT_FALSE(NoteShown(dlg)) << "the delay takes effect at once";
        Click(dlg, IDC_SETTINGS_APPLY);
        EXPECT_FALSE(ApplyEnabled(dlg));
        // Apply stores the value and the running program reads it at once.
        EXPECT_EQ(StoredValue(GS_MESSAGE_DELAY), 30);
        EXPECT_EQ(GetMessageDelay(), 30);
        EXPECT_FALSE(UsesDefault(GS_MESSAGE_DELAY));
        Click(dlg, IDCANCEL);
    });
    // Cancel after Apply keeps the applied value.
    EXPECT_EQ(GetMessageDelay(), 30);
    // Undo in the main window brings back the default: the delay reads 1 again and the setting
    // reads its default once more.
    AfxGetMainWnd()->SendMessage(WM_COMMAND, ID_EDIT_UNDO);
    EXPECT_EQ(GetMessageDelay(), 1);
    EXPECT_TRUE(UsesDefault(GS_MESSAGE_DELAY));
    EXPECT_EQ(StoredValue(GS_MESSAGE_DELAY), 1);
    Stop(app);
}

TEST_P(SettingsDlgTest, ResetToDefaultShowsTheDefaultAndStoresTheSettingReadingIt)
{
    CMerivaneApp app;
    Start(app);
    // A copy of the cached setting is changed and applied before the dialog opens, so the row
    // starts at 1234 in bold.
    CGeneralSetting port(*GetSettingPtr(GS_REMOTE_PORT, true, true));
    port.m_nValue = 1234;
    port.m_bUseDefault = 0;
    ASSERT_TRUE(app.ApplyGeneralSetting(port));
    RunSettings([&](CSettingsDlg& dlg) {
        EXPECT_EQ(Shown(dlg, u"Remote Port"), CString(u"1234"));
        EXPECT_TRUE(IsBold(dlg, u"Remote Port"));
        // Option 0 of the row's list resets it to the default: the row shows 904 and is no longer
        // bold.
        Choose(dlg, u"Remote Port", 0);
        EXPECT_EQ(Shown(dlg, u"Remote Port"), CString(u"904"));
        EXPECT_FALSE(IsBold(dlg, u"Remote Port"));
        EXPECT_TRUE(ApplyEnabled(dlg));
        Click(dlg, IDC_SETTINGS_APPLY);
        EXPECT_TRUE(UsesDefault(GS_REMOTE_PORT));
        EXPECT_EQ(GetRemotePort(), 904);
        // The setting then reads its default, and the stored value is that default too.
        EXPECT_EQ(StoredValue(GS_REMOTE_PORT), 904);

        // The reset is reported even when the row shows the default already.
        Choose(dlg, u"Remote Port", 0);
        EXPECT_TRUE(ApplyEnabled(dlg));
        Click(dlg, IDCANCEL);
    });
    Stop(app);
}

TEST_P(SettingsDlgTest, TheRestartNoteComesWithARestartSettingAndStays)
{
    CMerivaneApp app;
    Start(app);
    RunSettings([&](CSettingsDlg& dlg) {
        // A delay change enables Apply but does not need a restart, so no note is shown.
        TypeInto(dlg, u"Message Delay", QStringLiteral("5"));
        EXPECT_TRUE(ApplyEnabled(dlg));
        EXPECT_FALSE(NoteShown(dlg));
        // Option 1 sets "Yes"; a setting that needs a restart shows the note.
        Choose(dlg, u"Is Quorvex", 1);
        EXPECT_EQ(Shown(dlg, u"Is Quorvex"), CString(u"Yes"));
        EXPECT_TRUE(NoteShown(dlg));
        auto* note = static_cast<QLabel*>(dlg.GetDlgItem(IDC_SETTINGS_RESTART_NOTE)->GetSafeWidget());
        EXPECT_EQ(note->text(),
            QStringLiteral("Some of the settings have been changed recently and require a restart to be actived."));
        EXPECT_EQ(note->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        Click(dlg, IDOK);
    });
    // OK stores and applies the setting, but the running program's server mode does not change.
    EXPECT_TRUE(IsQuorvex());
    EXPECT_EQ(StoredValue(GS_IS_QUORVEX), 1);
    EXPECT_FALSE(app.m_bServerMode) << "server mode changes with the next start";
    RunSettings([&](CSettingsDlg& dlg) {
        // The note is shown again on a later opening even though nothing has been changed in that
        // dialog.
        EXPECT_TRUE(NoteShown(dlg)) << "a restart is still due";
        EXPECT_FALSE(ApplyEnabled(dlg));
        Click(dlg, IDCANCEL);
    });
    Stop(app);
}

TEST_P(SettingsDlgTest, ApplyKeepsItsChangesThroughCancelAndCancelAloneStoresNothing)
{
    CMerivaneApp app;
    Start(app);
    // The undo actions are counted before the dialog opens, so that exactly the two new ones can
    // be checked.
    const INT_PTR nActions = static_cast<INT_PTR>(app.m_arrActions.size());
    RunSettings([&](CSettingsDlg& dlg) {
        // Changed host first, then delay: they are stored in the order of their ids.
        SelectRow(dlg, u"Remote Host");
        PressKey(Qt::Key_F2);
        TypeText(QStringLiteral("10.1.2.3"));
        PressKey(Qt::Key_Return);
        TypeInto(dlg, u"Message Delay", QStringLiteral("9"));
        // Apply stores the host and the delay; the delay of 12 typed after it is dropped by
        // Cancel.
        Click(dlg, IDC_SETTINGS_APPLY);
        TypeInto(dlg, u"Message Delay", QStringLiteral("12"));
        EXPECT_TRUE(ApplyEnabled(dlg));
        Click(dlg, IDCANCEL);
    });
    EXPECT_EQ(StoredText(GS_REMOTE_HOST), CString(u"10.1.2.3"));
    EXPECT_EQ(StoredValue(GS_MESSAGE_DELAY), 9);
    ASSERT_EQ(static_cast<INT_PTR>(app.m_arrActions.size()), nActions + 2);
    // The first new action holds the delay's id and the second the host's, even though the host
    // was typed first.
    EXPECT_EQ(app.m_arrActions[static_cast<size_t>(nActions)]->m_arrIDs[0], static_cast<DWORD>(GS_MESSAGE_DELAY));
    EXPECT_EQ(app.m_arrActions[static_cast<size_t>(nActions) + 1]->m_arrIDs[0], static_cast<DWORD>(GS_REMOTE_HOST));

    // The second opening shows the stored 9; changes followed by Cancel store nothing and add no
    // action.
    RunSettings([&](CSettingsDlg& dlg) {
        EXPECT_EQ(Shown(dlg, u"Message Delay"), CString(u"9"));
        TypeInto(dlg, u"Message Delay", QStringLiteral("20"));
        TypeInto(dlg, u"Remote Host", QStringLiteral("10.9.9.9"));
        Click(dlg, IDCANCEL);
    });
    EXPECT_EQ(StoredValue(GS_MESSAGE_DELAY), 9);
    EXPECT_EQ(GetRemoteHost(), CString(u"10.1.2.3"));
    EXPECT_EQ(static_cast<INT_PTR>(app.m_arrActions.size()), nActions + 2);
    Stop(app);
}

TEST_P(SettingsDlgTest, ATimeThatCannotBeReadIsRefusedAndANewDateLeavesTheDefault)
{
    CMerivaneApp app;
    Start(app);
    // No defined setting has these types; two of them are made up to be listed.
    const struct {
        LONG nID;
        int nType;
        const char16_t* name;
    } extra[] = { { 25, GST_TIME_OF_DAY, u"Tests|Start Time" }, { 26, GST_DATETIME, u"Tests|Since" } };
    // These settings go into the static cache only, with a default time of 07:15.
    for (const auto& e : extra) {
        auto* pSetting = new CGeneralSetting(e.nID);
        pSetting->m_nType = e.nType;
        pSetting->m_strName = e.name;
        pSetting->m_bVisible = 1;
        pSetting->m_dtDefault = COleDateTime(2000, 1, 1, 7, 15, 0);
        CGeneralSetting::m_Map.Add(pSetting);
    }
    CMessageBoxSink boxes;
    RunSettings([&](CSettingsDlg& dlg) {
        // The part of the name before "|" becomes a group row, so the setting shows as "Start
        // Time" under "Tests".
        ASSERT_NE(Row(dlg, u"Tests"), nullptr);
        EXPECT_EQ(Shown(dlg, u"Start Time"), CString(u"07:15"));
        boxes.Answer(IDOK);
        // "7.30" cannot be read as a time: a box without an icon says so, and the row keeps its
        // default.
        TypeInto(dlg, u"Start Time", QStringLiteral("7.30"));
        ASSERT_EQ(boxes.GetShown().size(), 1u);
        EXPECT_EQ(boxes.GetShown()[0].text, CString(u"Invalid Time Format"));
        EXPECT_EQ(boxes.GetShown()[0].icon, 0u);
        EXPECT_EQ(Shown(dlg, u"Start Time"), CString(u"07:15"));
        EXPECT_FALSE(IsBold(dlg, u"Start Time")) << "the setting still reads its default";
        EXPECT_FALSE(ApplyEnabled(dlg));
        TypeInto(dlg, u"Start Time", QStringLiteral("8:05"));
        // "8:05" is accepted and shown exactly as typed, not padded to "08:05".
        EXPECT_EQ(Shown(dlg, u"Start Time"), CString(u"8:05"));
        EXPECT_TRUE(IsBold(dlg, u"Start Time"));
        EXPECT_TRUE(ApplyEnabled(dlg));

        // Typing the default date and time again changes nothing, while a new date alone is shown
        // as typed and drawn bold.
        EXPECT_EQ(Shown(dlg, u"Since"), CString(u"2000-01-01 07:15"));
        TypeInto(dlg, u"Since", QStringLiteral("2000-01-01 07:15"));
        EXPECT_FALSE(IsBold(dlg, u"Since")) << "the default date typed again is no change";
        TypeInto(dlg, u"Since", QStringLiteral("2024-03-04"));
        EXPECT_EQ(Shown(dlg, u"Since"), CString(u"2024-03-04"));
        EXPECT_TRUE(IsBold(dlg, u"Since"));
        Click(dlg, IDCANCEL);
    });
    // Across the whole dialog, only the box for "7.30" was shown.
    EXPECT_EQ(boxes.GetShown().size(), 1u);
    Stop(app);
}

// This is the same fixture under its own name, so these tests are instantiated separately.
class ConnectionSettingsTest : public SettingsDlgTest { };

TEST_P(ConnectionSettingsTest, ServerModeSwitchedOffFromTheConnectionDialogStartsWithoutTheLink)
{
    // A port where nothing listens: the dialog keeps waiting until server mode goes off.
    unsigned nPort = 0;
    {
        // The server picks a free port and is destroyed at the end of the block, so nothing
        // listens on that port afterwards.
        testsupport::NQTestServer server;
        ASSERT_TRUE(server.StartBelow(kPassPhrase, true, true, 32768));
        nPort = server.Port();
    }
    // With IsQuorvex=1 and a port where nothing listens, the start opens the connection dialog and
    // keeps waiting.
    WriteConfig("IsQuorvex=1\n[NQSocket]\nPassPhrase=" + kPassPhrase
        + "\nRemoteHost=127.0.0.1\nRemotePort=" + std::to_string(nPort) + "\n");
    int nConnectionDialogs = 0;
    int nSettingsDialogs = 0;
    CDialog::SetModalHook([&](CDialog& dlg) {
        CDialog* pDlg = &dlg;
        // From the connection dialog the test goes to Settings, switches "Is Quorvex" to No with
        // option 2, and presses OK.
        if (dlg.GetTemplateID() == IDD_NQCONNECTION) {
            ++nConnectionDialogs;
            QTimer::singleShot(0, dlg.GetSafeWidget(), [pDlg] {
                Activate(*pDlg);
                Click(*pDlg, IDC_CONNECTION_SETTINGS);
            });
        } else if (dlg.GetTemplateID() == IDD_SETTINGS) {
            ++nSettingsDialogs;
            QTimer::singleShot(0, dlg.GetSafeWidget(), [pDlg] {
                Activate(*pDlg);
                auto& settings = dynamic_cast<CSettingsDlg&>(*pDlg);
                EXPECT_EQ(Shown(settings, u"Is Quorvex"), CString(u"Yes"));
                Choose(settings, u"Is Quorvex", 2);
                EXPECT_EQ(Shown(settings, u"Is Quorvex"), CString(u"No"));
                EXPECT_TRUE(NoteShown(settings));
                Click(settings, IDOK);
                // The settings dialog is cancelled if OK left it open, so the test cannot hang.
                if (pDlg->GetSafeHwnd())
                    pDlg->EndDialog(IDCANCEL);
            });
        }
    });
    {
        CMerivaneApp app;
        Start(app);
        // One of each dialog opened, and the start went on without server mode and without a
        // socket.
        EXPECT_EQ(nConnectionDialogs, 1);
        EXPECT_EQ(nSettingsDialogs, 1);
        EXPECT_FALSE(IsQuorvex());
        EXPECT_EQ(app.m_pSocket, nullptr);
        Stop(app);
    }
    // Once the app has stopped, the database holds 0 for the setting.
    EXPECT_EQ(StoredValue(GS_IS_QUORVEX), 0);

    // The next start: straight to the main window, no link and no connection dialog.
    CMerivaneApp app;
    Start(app);
    EXPECT_FALSE(app.m_bServerMode);
    EXPECT_EQ(app.m_pSocket, nullptr);
    // The count stays at 1: the second start opens no connection dialog.
    EXPECT_EQ(nConnectionDialogs, 1);
    Stop(app);
}

// Without a usable pass phrase the connection dialog says where to set it and waits; its
// "Settings ..." is the way on without the server. Both dialogs carry the program's icon.
TEST_P(ConnectionSettingsTest, WithoutAPassPhraseTheDialogStaysAndSettingsLeadsOn)
{
    // The [NQSocket] section has no PassPhrase line.
    WriteConfig("IsQuorvex=1\n[NQSocket]\nRemoteHost=127.0.0.1\n");
    testsupport::RecordingMessageSink messages;
    bool stayed = false;
    CString status;
    bool iconsShown = true;
    const auto hasProgramIcon = [](CDialog& dlg) {
        const QIcon icon = dlg.GetSafeWidget()->windowIcon();
        // The icons are compared by cache key with the application's window icon.
        return !icon.isNull() && icon.cacheKey() == QApplication::windowIcon().cacheKey();
    };
    CDialog::SetModalHook([&](CDialog& dlg) {
        CDialog* pDlg = &dlg;
        if (dlg.GetTemplateID() == IDD_NQCONNECTION) {
            // Past the first ticks of its timer, when a refusal would have ended it.
            QTimer::singleShot(1200, dlg.GetSafeWidget(), [&, pDlg] {
                // stayed is true only if the dialog is still open and visible after 1200 ms;
                // otherwise the test returns here without clicking Settings.
                stayed = pDlg->GetSafeHwnd() && pDlg->GetSafeWidget()->isVisible();
                pDlg->GetDlgItemText(IDC_CONNECTION_STATUS, status);
                iconsShown = iconsShown && hasProgramIcon(*pDlg);
                if (!stayed)
                    return;
                Activate(*pDlg);
                Click(*pDlg, IDC_CONNECTION_SETTINGS);
            });
        } else if (dlg.GetTemplateID() == IDD_SETTINGS) {
            QTimer::singleShot(0, dlg.GetSafeWidget(), [&, pDlg] {
                Activate(*pDlg);
                iconsShown = iconsShown && hasProgramIcon(*pDlg);
                auto& settings = dynamic_cast<CSettingsDlg&>(*pDlg);
                Choose(settings, u"Is Quorvex", 2);
                Click(settings, IDOK);
                if (pDlg->GetSafeHwnd())
                    pDlg->EndDialog(IDCANCEL);
            });
        }
    });
    CMerivaneApp app;
    Start(app);
    EXPECT_TRUE(stayed);
    // The status must be exactly the missing-pass-phrase text for this configuration file, and the
    // checks that follow look for its parts.
    EXPECT_EQ(status, PassPhraseProblemText(IDS_NQ_PASSPHRASE_MISSING, CString::FromUtf8(m_dir.File("Merivane.ini"))));
    EXPECT_NE(status.Find(u"[NQSocket] of " + CString::FromUtf8(m_dir.File("Merivane.ini"))), -1) << status;
    EXPECT_NE(status.Find(u"PassPhrase"), -1);
    EXPECT_NE(status.Find(u"Settings ..., \"Is Quorvex\" = No"), -1) << status;
    EXPECT_TRUE(iconsShown);
    // No message box is recorded: the problem is shown only in the connection dialog's status.
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_FALSE(IsQuorvex());
    Stop(app);
}

// Each fixture is instantiated for the test databases.
INSTANTIATE_DATABASE_TEST(SettingsDlgTest);
INSTANTIATE_DATABASE_TEST(ConnectionSettingsTest);

} // namespace

/*
 * Records the sheets that the application's New and Properties commands would open, keeping a copy
 * of each record instead of running the sheet. Before each main-window test it writes an
 * application config into the test's directory, with the pointer parked in a screen corner. Start
 * builds a CRecordingApp and closes every overview that start-up reopened by sending the matching
 * View toggle, then pumps messages until all overview slots are null. Stop ends the application
 * through the terminate command and frees it. Frame, MenuAction, Ticked and Enabled dereference
 * m_pApp, so they need a successful Start first.
 */
#include "tests/appui/MainWindowFixture.h"

#include "store/DIDObject.h"
#include "store/ExternalDiallerObject.h"
#include "store/ExtLengthObject.h"
#include "store/IntNrObject.h"
#include "store/LocObject.h"
#include "store/LocResObject.h"
#include "store/MailboxObject.h"
#include "store/TavObject.h"
#include "store/WebBoxObject.h"
#include "store/WebBoxVarDidObject.h"
#include "tests/appui/AppConfig.h"

#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>

namespace appui {

namespace {

    // Copies the record as T when its dynamic type is T or derives from T; otherwise returns null
    // so the caller can try the next class.
    template <class T> std::unique_ptr<CDBaseObject> CopyAs(CDBaseObject& record)
    {
        if (auto* p = dynamic_cast<T*>(&record))
            return std::make_unique<T>(*p);
        return nullptr;
    }

    std::unique_ptr<CDBaseObject> CopyRecord(CDBaseObject& record)
    {
        std::unique_ptr<CDBaseObject> copy;
        // Once copy is set, the remaining classes are not tried, so the first listed class that
        // matches the record makes the copy.
        for (auto make : { &CopyAs<CTavObject>, &CopyAs<CDIDObject>, &CopyAs<CExtLengthObject>, &CopyAs<CIntNrObject>,
                 &CopyAs<CLocResObject>, &CopyAs<CLocObject>, &CopyAs<CMailboxObject>, &CopyAs<CExternalDiallerObject>,
                 &CopyAs<CWebBoxObject>, &CopyAs<CWebBoxVarDidObject> })
            if (!copy)
                copy = make(record);
        // Null when the record is none of the ten listed classes; the sheet is then recorded with
        // an empty pRecord.
        return copy;
    }

} // namespace

// The page factory is ignored: only the title and a copy of the record are kept, so the test's
// view of the record does not depend on what later happens to the caller's object.
void CRecordingApp::OpenNewRecordSheet(UINT nTitleID, CDBaseObject& record, CPropertyPage* (*)(CDBaseObject&))
{
    m_sheets.push_back({ nTitleID, CopyRecord(record) });
}

void CRecordingApp::OpenRecordSheet(
    UINT nTitleID, CDBaseObject& record, CPropertyPage* (*)(CDBaseObject&), CWnd* pParent)
{
    EditSheet sheet;
    sheet.nTitleID = nTitleID;
    sheet.pRecord = CopyRecord(record);
    sheet.pParent = pParent;
    // Moved in because the sheet owns its record through a unique_ptr.
    m_editSheets.push_back(std::move(sheet));
}

void MainWindowTest::SetUp()
{
    DatabaseTest::SetUp();
    // A skipped test returns before touching the pointer or writing a config.
    if (IsSkipped())
        return;
    // The toolkit drops a move to where the pointer already is: each test starts with the pointer
    // in the screen's far corner, away from where any test moves it.
    QCursor::setPos(QGuiApplication::primaryScreen()->geometry().bottomRight());
    // Lets the pointer move take effect before the test's own input begins.
    AfxPumpMessages();
    WriteAppConfig(m_dir, ConnectString(), "IsQuorvex=0\n");
}

void MainWindowTest::TearDown()
{
    // m_pApp is null when Start was never called, so there is nothing to stop.
    if (m_pApp)
        Stop();
    CConfigStore::SetSearchPaths({});
    DatabaseTest::TearDown();
}

// The order must match the toggles array in Start, because index i pairs a slot with its View
// command.
std::vector<IRecordOverview * CMerivaneApp::*> MainWindowTest::Slots()
{
    return { &CMerivaneApp::m_pTavView, &CMerivaneApp::m_pDIDView, &CMerivaneApp::m_pExtLengthView,
        &CMerivaneApp::m_pIntNrView, &CMerivaneApp::m_pLocResView, &CMerivaneApp::m_pLocView,
        &CMerivaneApp::m_pMailboxView, &CMerivaneApp::m_pExternalDiallerView, &CMerivaneApp::m_pWebBoxView,
        &CMerivaneApp::m_pWebBoxVarDidView };
}

bool MainWindowTest::Start()
{
    m_pApp = std::make_unique<CRecordingApp>();
    // On failure m_pApp stays set, so TearDown still runs Stop on it.
    if (!m_pApp->InitInstance())
        return false;
    // The View menu's toggles close what the start reopened.
    const UINT toggles[] = { ID_VIEW_TAV, ID_VIEW_DID, ID_VIEW_EXT_LENGTH, ID_VIEW_INT_NR, ID_VIEW_LOC_RES, ID_VIEW_LOC,
        ID_VIEW_MAILBOX, ID_VIEW_EXTERNAL_DIALLER, ID_VIEW_WEB_BOX, ID_VIEW_WEB_BOX_VAR_DID };
    const auto overviews = Slots();
    // Only open overviews are toggled; toggling a closed one would open it instead.
    for (size_t i = 0; i < overviews.size(); ++i)
        if ((*m_pApp).*overviews[i])
            Frame().SendMessage(WM_COMMAND, toggles[i]);
    // Closing runs through messages, so this waits up to 5000 ms until every slot is null.
    AfxPumpMessagesUntil(
        [&] {
            for (auto slot : overviews)
                if ((*m_pApp).*slot)
                    return false;
            return true;
        },
        5000);
    return true;
}

void MainWindowTest::Stop()
{
    // The main window can be missing, for example after a failed InitInstance.
    if (m_pApp->m_pMainWnd) {
        m_pApp->m_pMainWnd->SendMessage(WM_COMMAND, ID_TERMINATE_NOW);
        AfxPumpMessagesUntil([&] { return m_pApp->m_pMainWnd == nullptr; }, 5000);
    }
    // Cleared even when the 5-second wait ran out, so nothing after this reaches a window that is
    // being torn down.
    m_pApp->m_pMainWnd = nullptr;
    m_pApp->ExitInstance();
    m_pApp.reset();
}

void MainWindowTest::Settle()
{
    // The predicate is never true, so this always pumps for the whole 30 ms.
    AfxPumpMessagesUntil([] { return false; }, 30);
}

QAction* MainWindowTest::MenuAction(UINT nID) const
{
    auto* window = static_cast<QMainWindow*>(Frame().GetSafeWidget());
    // Only leaf actions count: an entry that opens a submenu is skipped, and the first action
    // whose data holds the id wins.
    for (QAction* a : window->menuBar()->findChildren<QAction*>())
        if (!a->menu() && a->data().isValid() && a->data().toUInt() == nID)
            return a;
    return nullptr;
}

BOOL MainWindowTest::Ticked(UINT nID)
{
    // Menu states are refreshed on demand, so they are updated before the state is read.
    Frame().UpdateMenuStates();
    BOOL checked = FALSE;
    Frame().GetMenuItemState(nID, nullptr, &checked);
    return checked;
}

BOOL MainWindowTest::Enabled(UINT nID)
{
    Frame().UpdateMenuStates();
    BOOL enabled = FALSE;
    Frame().GetMenuItemState(nID, &enabled, nullptr);
    return enabled;
}

} // namespace appui

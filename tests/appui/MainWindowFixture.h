// The real application started on a fresh database of each engine, with the main window on the
// offscreen platform, for the tests of the main window. The New commands' sheets are recorded
// instead of run, and every overview that a fresh database reopens is closed first.
#pragma once

#include "app/MainFrame.h"
#include "app/MerivaneApp.h"
#include "platform/sys/ConfigStore.h"
#include "platform/ui/MessageLoop.h"
#include "store/DBaseObject.h"
#include "tests/support/db/MainSchemaTemplate.h"
#include "tests/support/db/TestDatabase.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

class QAction;
class QMenu;

namespace appui {

// The application with its sheets recorded instead of run: which title was asked for, and a copy
// of the record the sheet would have shown.
class CRecordingApp : public CMerivaneApp {
public:
    struct Sheet {
        UINT nTitleID;
        std::unique_ptr<CDBaseObject> pRecord;
    };
    std::vector<Sheet> m_sheets;
    // The sheets of existing records (Properties, double-click), with the window they were over.
    struct EditSheet : Sheet {
        CWnd* pParent;
    };
    std::vector<EditSheet> m_editSheets;

    void OpenRecordSheet(
        UINT nTitleID, CDBaseObject& record, CPropertyPage* (*newPage)(CDBaseObject&), CWnd* pParent) override;

protected:
    void OpenNewRecordSheet(UINT nTitleID, CDBaseObject& record, CPropertyPage* (*newPage)(CDBaseObject&)) override;
};

// Each test starts from the main schema with its default rows, as the program leaves a new
// database at its first start (the start-up tests make that start themselves).
class MainWindowTest : public testsupport::DatabaseTest {
protected:
    void SetUp() override;
    void TearDown() override;
    const testsupport::DatabaseTemplate* Template() const override { return &testsupport::MainSchemaTemplate(); }

    // Starts the application (false: start-up failed) and closes the overviews it reopened.
    bool Start();
    // Ends it as "&Terminate Now" does (the open overviews are saved) and frees it.
    void Stop();

    CMainFrame& Frame() const { return *static_cast<CMainFrame*>(m_pApp->m_pMainWnd); }
    // Runs the loop a moment, idle updates included.
    static void Settle();
    // The overviews' slots in the order of the View menu.
    static std::vector<IRecordOverview * CMerivaneApp::*> Slots();
    // The menu bar's action of a command (null: none).
    QAction* MenuAction(UINT nID) const;
    // Whether the menu bar shows the command ticked, or enabled, once its states are brought up
    // to date.
    BOOL Ticked(UINT nID);
    BOOL Enabled(UINT nID);

    testsupport::TempDir m_dir;
    testsupport::RecordingMessageSink m_messages;
    std::unique_ptr<CRecordingApp> m_pApp;
};

} // namespace appui

// The fixture of the application's edit-controller tests: a main database with the real schema on
// each engine, empty caches, an application object whose notification queue is recorded, and
// overviews that record what the application asks of them.
#pragma once

#include "app/MerivaneApp.h"
#include "tests/support/db/MainSchemaTemplate.h"
#include "tests/support/db/TestDatabase.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace apptest {

class TestApp : public CMerivaneApp {
public:
    bool HasLinkObject() const override { return m_bLink; }
    void QueueDelayedMessage(WORD nType, DWORD nID) override { m_queued.emplace_back(nType, nID); }

    bool m_bLink = true;
    std::vector<std::pair<WORD, DWORD>> m_queued;
};

// Records every call as a short text: "add 3", "remove 3", "refresh 3", "paint", "redraw".
class RecordingOverview : public IRecordOverview {
public:
    void AddItem(LONG nID) override { m_calls.push_back("add " + std::to_string(nID)); }
    void RemoveItem(LONG nID) override { m_calls.push_back("remove " + std::to_string(nID)); }
    void RefreshItem(LONG nID) override { m_calls.push_back("refresh " + std::to_string(nID)); }
    void Invalidate(BOOL) override { m_calls.push_back("paint"); }
    void RedrawAllItems() override { m_calls.push_back("redraw"); }

    std::vector<std::string> m_calls;
};

// Empties every record cache.
void ClearCaches();

// The Tav data sources of the tests, in an odbc.ini of the process's own, written before the first
// connection (the driver manager reads it once): halvorn_TAV, the data source of the Tav the main
// schema starts with, as the set-up registers it, and MerivaneTav1 to MerivaneTav3. Each is a SQLite
// file that gives up a lock another connection holds after 200 ms; halvorn_TAV's has its
// AllowedLocations table.
class TavDataSources : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;

private:
    std::unique_ptr<testsupport::TempDir> m_dir;
};

// Each test starts from the main schema with its default rows, as after the first start.
class AppTest : public testsupport::DatabaseTest {
protected:
    void SetUp() override;
    void TearDown() override;
    const testsupport::DatabaseTemplate* Template() const override { return &testsupport::MainSchemaTemplate(); }

    // The caches emptied and filled anew from the main database, as the program fills them at its
    // start.
    void LoadCaches();
    // The undo list emptied, as a new start of the program has it.
    void ForgetUndoList();

    // The number of rows of table whose key column equals nID (and, with extra, that also match
    // the condition extra, e.g. "[Deleted] = 1").
    long CountRows(const CString& table, const CString& keyColumn, LONG nID, const CString& extra = CString());
    long CountAllRows(const CString& table);
    // From RefuseWrites until AllowWrites the database refuses every insert, update and delete
    // on table, as a server refuses a write it may not take.
    void RefuseWrites(const CString& table);
    void AllowWrites(const CString& table);
    // From here on the database refuses every change (u"INSERT", u"UPDATE" or u"DELETE") of a row
    // of table that meets condition, a condition on the changed row as NEW (e.g.
    // "NEW.Number = '105'").
    void RefuseChanges(const CString& table, const char16_t* change, const CString& condition);
    // Stores a Tav as its page stores it; its id, -1 (with a failure) when it was not stored.
    LONG StoreTav(const CString& name, const CString& dsn, LONG nMaxLoggedIn = 0);
    // Makes an empty AllowedLocations table, with the names the program writes, in the Tav database
    // that connect reaches (in place of one that an earlier test left there) and stores a Tav of
    // that name for it whose data source is dsn (connect when empty); StoreTav's id.
    LONG AddTavDatabase(const CString& name, const CString& connect, const CString& dsn = CString());

    TestApp m_app;
    testsupport::RecordingMessageSink m_messages;
};

} // namespace apptest

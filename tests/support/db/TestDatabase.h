// The database fixture of the tests: a fresh database for each test, on SQLite (a temporary
// file, always) or on PostgreSQL (a new database on the server named by the MERIVANE_TEST_PG
// connect string; skipped when it is not set). A test derived from DatabaseTest and instantiated
// with INSTANTIATE_DATABASE_TEST runs once on each engine and does not know which one it has.
// A fixture that names a DatabaseTemplate starts each test from a copy of a database prepared
// once (a schema that takes longer to make than to copy).
#pragma once

#include "platform/base/String.h"
#include "platform/db/Database.h"
#include "platform/db/DBValue.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

enum class TestEngine { SQLite, PostgreSQL };

// A database that tests start from: prepare makes it once on each engine (given the connect
// string of an empty database), and every TestDatabase made with it is a copy. key names what
// prepare makes (include a hash of any script it runs): copies are taken from the database made
// under the same key. On PostgreSQL that database stays on the server, as a template. On SQLite
// the file is kept in MERIVANE_TEST_TEMPLATES (the test command sets a folder of its own for
// each run) or, without it, for the life of the process.
struct DatabaseTemplate {
    std::string key;
    std::function<void(const CString& connect)> prepare;
};

class TestDatabase {
public:
    // Creates the empty database, or a copy of pTemplate's; Available() is false (with the
    // reason) when the engine is not configured here. A template that cannot be made fails the
    // test and leaves the database empty.
    explicit TestDatabase(TestEngine engine, const DatabaseTemplate* pTemplate = nullptr);
    // Drops the database (PostgreSQL) or removes the file (SQLite).
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    bool Available() const { return !m_strConnect.IsEmpty(); }
    const std::string& SkipReason() const { return m_skipReason; }
    TestEngine Engine() const { return m_engine; }
    // The ODBC connect string of the fresh database.
    const CString& ConnectString() const { return m_strConnect; }

private:
    void CopySQLiteTemplate(const DatabaseTemplate& tmpl);
    // The name of the template database on the server, made when missing.
    CString PostgreSQLTemplate(const DatabaseTemplate& tmpl);

    TestEngine m_engine;
    CString m_strConnect;
    CString m_strAdminConnect;
    CString m_strName;
    std::string m_skipReason;
    std::unique_ptr<TempDir> m_dir;
};

class DatabaseTest : public ::testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override;
    void TearDown() override;
    // The database each test starts from; none (an empty database) unless a fixture names one.
    virtual const DatabaseTemplate* Template() const { return nullptr; }
    // Why a fixture's tests need PostgreSQL; with a reason they are skipped on SQLite.
    virtual const char* SQLiteSkipReason() const { return nullptr; }

    const CString& ConnectString() const { return m_pTestDb->ConnectString(); }
    TestEngine Engine() const { return GetParam(); }
    // Runs a batch on a connection of its own (table set-up of a test).
    void Exec(const CString& sql);
    // The column type of an integer key that the database numbers itself, for set-up DDL.
    const char16_t* IdentityType() const;

    std::unique_ptr<TestDatabase> m_pTestDb;
};

std::string EngineName(const ::testing::TestParamInfo<TestEngine>& info);

// The value of the field key (in any letter case) of a connect string; empty when it has none.
CString ConnectValue(const CString& connect, const CString& key);

// How QueryRows hands its SQL to the database: with its bracketed names quoted for the database,
// or exactly as written (a query as a user would type it).
enum class SqlNames { Quoted, AsWritten };

// The rows of a query on a connection of its own, each as its columns' texts joined by "|".
std::vector<std::string> QueryRows(const CString& connect, const CString& sql, const std::vector<CDBValue>& params = {},
    SqlNames names = SqlNames::Quoted);

} // namespace testsupport

#define INSTANTIATE_DATABASE_TEST(Suite)                                                                               \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite,                                                                           \
        ::testing::Values(::testsupport::TestEngine::SQLite, ::testsupport::TestEngine::PostgreSQL),                   \
        ::testsupport::EngineName)

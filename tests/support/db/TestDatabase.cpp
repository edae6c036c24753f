#include "tests/support/db/TestDatabase.h"

#include "platform/db/DBException.h"
#include "platform/db/DBStatement.h"

#include <atomic>
#include <cstdlib>
#include <random>
#include <unistd.h>

namespace testsupport {

namespace {

    // The connect string with its Database= value replaced by name.
    CString WithDatabase(const CString& connect, const CString& name)
    {
        CString out;
        bool replaced = false;
        int start = 0;
        while (start >= 0) {
            CString part = connect.Tokenize(u";", start);
            if (start < 0)
                break;
            CString key = part.SpanExcluding(u"=");
            key.Trim();
            if (key.CompareNoCase(u"Database") == 0) {
                part = u"Database=" + name;
                replaced = true;
            }
            if (!out.IsEmpty())
                out += u';';
            out += part;
        }
        if (!replaced)
            out += u";Database=" + name;
        return out;
    }

} // namespace

TestDatabase::TestDatabase(TestEngine engine)
    : m_engine(engine)
{
    if (engine == TestEngine::SQLite) {
        m_dir = std::make_unique<TempDir>();
        m_strConnect = u"Driver=SQLite3;Database=" + CString::FromUtf8(m_dir->File("test.db"));
        return;
    }
    const char* pg = std::getenv("MERIVANE_TEST_PG");
    if (!pg || !*pg) {
        m_skipReason = "MERIVANE_TEST_PG is not set: no PostgreSQL server for this test";
        return;
    }
    m_strAdminConnect = CString::FromUtf8(pg);
    static std::atomic<int> counter { 0 };
    std::random_device rd;
    m_strName.Format(u"mt_%d_%d_%u", static_cast<int>(getpid()), counter++, static_cast<unsigned>(rd()) % 100000u);
    CDatabase admin;
    admin.OpenEx(m_strAdminConnect, CDatabase::noOdbcDialog);
    admin.ExecuteSQL(u"CREATE DATABASE " + m_strName);
    m_strConnect = WithDatabase(m_strAdminConnect, m_strName);
}

TestDatabase::~TestDatabase()
{
    if (m_engine == TestEngine::PostgreSQL && !m_strName.IsEmpty() && !m_strConnect.IsEmpty()) {
        try {
            CDatabase admin;
            admin.OpenEx(m_strAdminConnect, CDatabase::noOdbcDialog);
            admin.ExecuteSQL(u"DROP DATABASE IF EXISTS " + m_strName + u" WITH (FORCE)");
        } catch (const CDBException& e) {
            ADD_FAILURE() << "cannot drop the test database: " << e.m_strError;
        }
    }
}

void DatabaseTest::SetUp()
{
    m_pTestDb = std::make_unique<TestDatabase>(GetParam());
    if (!m_pTestDb->Available())
        GTEST_SKIP() << m_pTestDb->SkipReason();
}

void DatabaseTest::TearDown()
{
    m_pTestDb.reset();
}

void DatabaseTest::Exec(const CString& sql)
{
    CDatabase db;
    db.OpenEx(ConnectString(), CDatabase::noOdbcDialog);
    db.ExecuteSQL(sql);
}

const char16_t* DatabaseTest::IdentityType() const
{
    return Engine() == TestEngine::SQLite ? u"INTEGER PRIMARY KEY AUTOINCREMENT" : u"SERIAL PRIMARY KEY";
}

std::vector<std::string> QueryRows(const CString& connect, const CString& sql, const std::vector<CDBValue>& params)
{
    CDatabase db;
    db.OpenEx(connect, CDatabase::noOdbcDialog);
    CDBStatement statement(db);
    statement.Execute(db.QuoteNames(sql), params);
    std::vector<std::string> rows;
    while (statement.Fetch()) {
        std::string row;
        for (int i = 0; i < statement.GetColumnCount(); ++i)
            row += (i ? "|" : "") + statement.GetValue(i).AsText().ToUtf8();
        rows.push_back(row);
    }
    return rows;
}

std::string EngineName(const ::testing::TestParamInfo<TestEngine>& info)
{
    return info.param == TestEngine::SQLite ? "SQLite" : "PostgreSQL";
}

} // namespace testsupport

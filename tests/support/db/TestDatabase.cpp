/*
 * Makes each test's database and the shared templates it may start from. On SQLite the database is
 * a file in a TempDir, copied from a template file when one is given; on PostgreSQL it is a
 * uniquely named database created on the server of MERIVANE_TEST_PG, optionally from a template
 * database, and the destructor drops it. Templates are named by a hash of their key, so every
 * process finds the same one. Both engines make a template under a temporary name and move it into
 * place once it is whole. QueryRows and ConnectValue are small helpers for one-off queries and
 * connect strings.
 */
#include "tests/support/db/TestDatabase.h"

#include "platform/db/DBException.h"
#include "platform/db/DBStatement.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>
#include <unistd.h>

namespace testsupport {

namespace {

    // The connect string with its Database= value replaced by name.
    CString WithDatabase(const CString& connect, const CString& name)
    {
        // Rebuilds the string field by field: a Database field in any letter case is replaced
        // where it stands, and the others keep their order; without one, a field is appended. For
        // example, "Driver=X;database=a" with name b gives "Driver=X;Database=b".
        CString out;
        bool replaced = false;
        int start = 0;
        while (start >= 0) {
            CString part = connect.Tokenize(u";", start);
            // Tokenize sets start to -1 once no field is left, and the part returned then is not a
            // field.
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

    // The same in every process (FNV-1a): it names a template's file or database.
    std::string KeyHash(const std::string& key)
    {
        std::uint64_t hash = 14695981039346656037ull;
        for (unsigned char c : key) {
            hash ^= c;
            hash *= 1099511628211ull;
        }
        char text[17];
        // Sixteen hex digits, zero-padded, so every name derived from a key has the same width.
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
        return text;
    }

    std::string TemplateFolder()
    {
        // A folder named by the environment is shared by the processes of one run and made when
        // missing. Otherwise a static TempDir lasts until the process ends, so each process makes
        // its templates once.
        if (const char* dir = std::getenv("MERIVANE_TEST_TEMPLATES"); dir && *dir) {
            std::filesystem::create_directories(dir);
            return dir;
        }
        static TempDir processFolder;
        return processFolder.Path();
    }

    CString UniqueName(const char16_t* prefix)
    {
        // The pid separates processes, the counter separates names made within one process, and
        // the random number is added to both, e.g. "mt_4242_0_31337".
        static std::atomic<int> counter { 0 };
        std::random_device rd;
        CString name;
        name.Format(
            u"%s_%d_%d_%u", prefix, static_cast<int>(getpid()), counter++, static_cast<unsigned>(rd()) % 100000u);
        return name;
    }

    bool DatabaseExists(const CString& adminConnect, const CString& name)
    {
        // The name goes in as a bound parameter, not as SQL text.
        return !QueryRows(adminConnect, u"SELECT 1 FROM pg_database WHERE datname = ?", { name }).empty();
    }

} // namespace

TestDatabase::TestDatabase(TestEngine engine, const DatabaseTemplate* pTemplate)
    : m_engine(engine)
{
    // On SQLite the connect string is set before any template copy, so a failed copy fails the
    // test but still leaves it running on an empty database.
    if (engine == TestEngine::SQLite) {
        m_dir = std::make_unique<TempDir>();
        m_strConnect = u"Driver=SQLite3;Database=" + CString::FromUtf8(m_dir->File("test.db"));
        if (pTemplate) {
            try {
                CopySQLiteTemplate(*pTemplate);
            } catch (const CDBException& e) {
                ADD_FAILURE() << "cannot make the database template " << pTemplate->key << ": " << e.m_strError;
            } catch (const std::exception& e) {
                ADD_FAILURE() << "cannot copy the database template " << pTemplate->key << ": " << e.what();
            }
        }
        return;
    }
    const char* pg = std::getenv("MERIVANE_TEST_PG");
    // With no server the connect string stays empty, which makes Available() false and SetUp skip
    // the test.
    if (!pg || !*pg) {
        m_skipReason = "MERIVANE_TEST_PG is not set: no PostgreSQL server for this test";
        return;
    }
    m_strAdminConnect = CString::FromUtf8(pg);
    m_strName = UniqueName(u"mt");
    CString from;
    if (pTemplate) {
        try {
            // If making the template fails, from stays empty and the CREATE DATABASE below makes
            // an empty database.
            from = PostgreSQLTemplate(*pTemplate);
        } catch (const CDBException& e) {
            ADD_FAILURE() << "cannot make the database template " << pTemplate->key << ": " << e.m_strError;
        }
    }
    CDatabase admin;
    admin.OpenEx(m_strAdminConnect, CDatabase::noOdbcDialog);
    admin.ExecuteSQL(u"CREATE DATABASE " + m_strName + (from.IsEmpty() ? CString() : u" TEMPLATE " + from));
    // The test connects with the admin string's other fields; only the Database field changes.
    m_strConnect = WithDatabase(m_strAdminConnect, m_strName);
}

void TestDatabase::CopySQLiteTemplate(const DatabaseTemplate& tmpl)
{
    const std::string file = TemplateFolder() + "/" + KeyHash(tmpl.key) + ".db";
    if (!std::filesystem::exists(file)) {
        // Made under a name of its own and put in place in one step: whoever finds the file finds
        // it whole. Two processes may both make it; either copy serves.
        const std::string part = file + "." + std::to_string(getpid()) + ".part";
        // Removes a part file left over by an earlier process with the same pid, so that prepare
        // starts from an empty file.
        std::filesystem::remove(part);
        tmpl.prepare(u"Driver=SQLite3;Database=" + CString::FromUtf8(part));
        std::filesystem::rename(part, file);
    }
    // copy_file fails when the destination exists; the TempDir is fresh, so test.db is not there
    // yet.
    std::filesystem::copy_file(file, m_dir->File("test.db"));
}

CString TestDatabase::PostgreSQLTemplate(const DatabaseTemplate& tmpl)
{
    // Every process derives the same name from a key, so a template that is already on the server
    // is reused as is.
    const CString name = u"mt_tpl_" + CString::FromUtf8(KeyHash(tmpl.key));
    if (DatabaseExists(m_strAdminConnect, name))
        return name;
    // Made under a name of its own and renamed once whole; when two processes make one, the first
    // rename wins and the other's is dropped.
    const CString part = UniqueName(u"mt_part");
    CDatabase admin;
    admin.OpenEx(m_strAdminConnect, CDatabase::noOdbcDialog);
    admin.ExecuteSQL(u"CREATE DATABASE " + part);
    try {
        tmpl.prepare(WithDatabase(m_strAdminConnect, part));
    } catch (...) {
        // A failed prepare drops its half-made database before rethrowing, so no part database is
        // left on the server.
        admin.ExecuteSQL(u"DROP DATABASE IF EXISTS " + part + u" WITH (FORCE)");
        throw;
    }
    // At most 51 tries, 20 ms apart. Each try ends the other connections to the part database,
    // because PostgreSQL will not rename a database that has connections, and then renames it.
    for (int attempt = 0;; ++attempt) {
        try {
            // The server may still hold the closed connection of prepare for a moment.
            QueryRows(m_strAdminConnect,
                u"SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = ? AND pid <> pg_backend_pid()",
                { part });
            admin.ExecuteSQL(u"ALTER DATABASE " + part + u" RENAME TO " + name);
            return name;
        } catch (const CDBException&) {
            // A failed rename while the template now exists means another process got there first:
            // its template is used and this part is dropped.
            if (DatabaseExists(m_strAdminConnect, name)) {
                admin.ExecuteSQL(u"DROP DATABASE IF EXISTS " + part + u" WITH (FORCE)");
                return name;
            }
            // After the 51st failure the error goes to the constructor, which marks the test
            // failed.
            if (attempt >= 50)
                throw;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
}

TestDatabase::~TestDatabase()
{
    // m_strConnect is set only after CREATE DATABASE has run, so only a database that was created
    // is dropped.
    if (m_engine == TestEngine::PostgreSQL && !m_strName.IsEmpty() && !m_strConnect.IsEmpty()) {
        try {
            CDatabase admin;
            admin.OpenEx(m_strAdminConnect, CDatabase::noOdbcDialog);
            // WITH (FORCE) ends any connections the test left open, which would otherwise block
            // the drop.
            admin.ExecuteSQL(u"DROP DATABASE IF EXISTS " + m_strName + u" WITH (FORCE)");
        } catch (const CDBException& e) {
            ADD_FAILURE() << "cannot drop the test database: " << e.m_strError;
        }
    }
}

void DatabaseTest::SetUp()
{
    // The template comes from the fixture's virtual Template(), so a derived fixture chooses what
    // every one of its tests starts from.
    m_pTestDb = std::make_unique<TestDatabase>(GetParam(), Template());
    if (!m_pTestDb->Available())
        GTEST_SKIP() << m_pTestDb->SkipReason();
    if (Engine() == TestEngine::SQLite && SQLiteSkipReason())
        GTEST_SKIP() << SQLiteSkipReason();
}

void DatabaseTest::TearDown()
{
    // Released here, not in the fixture's destructor, so the drop and any failure it reports
    // belong to the test.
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

std::vector<std::string> QueryRows(
    const CString& connect, const CString& sql, const std::vector<CDBValue>& params, SqlNames names)
{
    CDatabase db;
    db.OpenEx(connect, CDatabase::noOdbcDialog);
    CDBStatement statement(db);
    // With Quoted, QuoteNames rewrites the bracketed names for this connection's database; with
    // AsWritten the text is sent unchanged.
    statement.Execute(names == SqlNames::Quoted ? db.QuoteNames(sql) : sql, params);
    std::vector<std::string> rows;
    while (statement.Fetch()) {
        std::string row;
        // Columns are joined in order, e.g. 1 and 'a' give "1|a"; a one-column row has no
        // separator.
        for (int i = 0; i < statement.GetColumnCount(); ++i)
            row += (i ? "|" : "") + statement.GetValue(i).AsText().ToUtf8();
        rows.push_back(row);
    }
    return rows;
}

CString ConnectValue(const CString& connect, const CString& key)
{
    int start = 0;
    while (start >= 0) {
        CString part = connect.Tokenize(u";", start);
        if (start < 0)
            break;
        CString name = part.SpanExcluding(u"=");
        name.Trim();
        // A field without '=' is passed over, even when its whole text equals key. The value is
        // everything after the first '=', untrimmed: "UID = sa" gives " sa".
        if (name.CompareNoCase(key) == 0 && part.Find(u'=') >= 0)
            return part.Mid(part.Find(u'=') + 1);
    }
    return CString();
}

std::string EngineName(const ::testing::TestParamInfo<TestEngine>& info)
{
    // Becomes the last part of each instantiated test's name, e.g. Engines/Suite.Test/SQLite.
    return info.param == TestEngine::SQLite ? "SQLite" : "PostgreSQL";
}

} // namespace testsupport

// A further Tav's database made and registered with the README's own commands, on SQLite and on
// PostgreSQL, takes the allowed locations; the README's queries that compare the main database
// with a Tav's find the same locations on both sides. Each command and query is read from
// README.md and run as it stands there; only the example server, user and database of the
// PostgreSQL ones are this run's.
#include "store/LocObject.h"
#include "store/TavObject.h"
#include "tests/app/AppFixture.h"
#include "tests/support/ReadmeText.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace apptest {
namespace {

// The rows of a query exactly as written, each as its columns' texts joined by "|".
std::vector<std::string> Rows(const CString& connect, const std::string& sql)
{
    return testsupport::QueryRows(connect, CString::FromUtf8(sql), {}, testsupport::SqlNames::AsWritten);
}

// The README's connect string with the values of the fields this run has put in their place.
CString WithValuesOf(const CString& example, const CString& actual)
{
    CString out;
    int start = 0;
    while (start >= 0) {
        CString part = example.Tokenize(u";", start);
        if (start < 0)
            break;
        CString key = part.SpanExcluding(u"=");
        const CString value = testsupport::ConnectValue(actual, key);
        if (!value.IsEmpty())
            part = key + u"=" + value;
        out += (out.IsEmpty() ? u"" : u";") + part;
    }
    return out;
}

// Each test runs in the home of a machine where the set-up ran (its data sources registered by
// the set-up's script).
class TavDatabaseReadmeTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_EQ(testsupport::RunProgram("/bin/bash", { std::string(MERIVANE_SCRIPTS_DIR) + "/register-dsn.sh" }), 0);
    }

    // A location stored as its page stores it; its id and name as the queries show them.
    std::string StoreLocation(const CString& name, const CString& tavIDs)
    {
        CLocObject loc;
        loc.m_strName = name;
        loc.m_strTavIDs = tavIDs;
        EXPECT_TRUE(m_app.ApplyLocObject(loc));
        return std::to_string(loc.m_nID) + "|" + name.ToUtf8();
    }

    const std::string m_tavQuery = testsupport::ReadmeInlineCode("SELECT LocationID, LocationName FROM AllowedLocations");

    testsupport::ScopedHome m_home;
};

TEST_P(TavDatabaseReadmeTest, AFurtherTavOnSQLiteMadeAndRegisteredAsTheReadmeSaysTakesItsLocations)
{
    const std::string before = testsupport::ReadFileBytes(m_home.File(".odbc.ini"));
    ASSERT_EQ(testsupport::RunBashLine(testsupport::ReadmeCodeLine("sqlite3 ~/.local/share/Quendrel/tav2.db ")), 0);
    ASSERT_EQ(testsupport::RunBashLine(testsupport::ReadmeCodeLine("printf '\\n[tav2]")), 0);
    // Added to the end: the data sources registered before stay as they were.
    EXPECT_EQ(testsupport::ReadFileBytes(m_home.File(".odbc.ini")).substr(0, before.size()), before);
    std::string said;
    EXPECT_EQ(testsupport::RunBashLine(testsupport::ReadmeInlineCode("odbcinst -q -s -n tav2"), &said), 0);
    const std::string file = m_home.File(".local/share/Quendrel/tav2.db");
    EXPECT_EQ(said, "[tav2]\nDriver=SQLite3\nDatabase=" + file + "\nTimeout=5000\n");

    // The name the README says to enter as the Tav's data source.
    EXPECT_NE(testsupport::ReadmeText().find("enter `tav2` as the Tav's \"DSN Name\""), std::string::npos);
    const LONG nTav = StoreTav(u"Tav 2", u"tav2");
    CString list;
    list.Format(u"%ld", nTav);
    const std::string row = StoreLocation(u"O'Brien's desk", list);
    EXPECT_TRUE(m_messages.Messages().empty()) << m_messages.Messages()[0].text;
    EXPECT_EQ(Rows(u"DSN=tav2", m_tavQuery), std::vector<std::string> { row });
}

TEST_P(TavDatabaseReadmeTest, AFurtherTavOnPostgreSQLMadeAsTheReadmeSaysTakesItsLocations)
{
    testsupport::TestDatabase tavDb(testsupport::TestEngine::PostgreSQL);
    if (!tavDb.Available())
        GTEST_SKIP() << tavDb.SkipReason();
    const CString& actual = tavDb.ConnectString();
    std::string command = testsupport::ReadmeCodeLine("psql -h db.example -U tav -d tav2 -c ");
    const std::string example = "psql -h db.example -U tav -d tav2 ";
    ASSERT_EQ(command.compare(0, example.size(), example), 0);
    command = "PGPASSWORD='" + testsupport::ConnectValue(actual, u"Pwd").ToUtf8() + "' psql -h "
        + testsupport::ConnectValue(actual, u"Server").ToUtf8() + " -p " + testsupport::ConnectValue(actual, u"Port").ToUtf8()
        + " -U " + testsupport::ConnectValue(actual, u"Uid").ToUtf8() + " -d "
        + testsupport::ConnectValue(actual, u"Database").ToUtf8() + " " + command.substr(example.size());
    ASSERT_EQ(testsupport::RunBashLine(command + " >/dev/null"), 0);

    const CString dsn = WithValuesOf(
        CString::FromUtf8(testsupport::ReadmeInlineCode("Driver=PostgreSQL Unicode;Server=db.example;")), actual);
    ASSERT_EQ(testsupport::ConnectValue(dsn, u"Database"), testsupport::ConnectValue(actual, u"Database"));
    const LONG nTav = StoreTav(u"Tav 2", dsn);
    CString list;
    list.Format(u"%ld", nTav);
    const std::string row = StoreLocation(u"O'Brien's desk", list);
    EXPECT_TRUE(m_messages.Messages().empty()) << m_messages.Messages()[0].text;
    EXPECT_EQ(Rows(dsn, m_tavQuery), std::vector<std::string> { row });
}

// The location page writes a Tav list with a blank after each comma ("2, 1"); the query finds
// such a location as well as one stored with a bare list.
TEST_P(TavDatabaseReadmeTest, TheReadmesCheckFindsTheSameLocationsInTheMainAndTheTavDatabase)
{
    // Tav 1's database: the one the set-up made, reached by its file.
    const CString tav1 = u"Driver=SQLite3;Database=" + CString::FromUtf8(m_home.File(".local/share/Quendrel/halvorn_TAV.db"));
    CTavObject tav(*CTavObject::m_Map.GetAt(1));
    tav.m_strDSN = tav1;
    ASSERT_TRUE(m_app.ApplyTavObject(tav));
    // The default locations were never stored through the program, so Tav 1's database lacks
    // them: out of step, as the check would show. Deleted here, so that both sides start alike.
    for (LONG nID : { 1, 2 }) {
        ASSERT_TRUE(CLocObject::m_Map.IsActive(nID));
        CLocObject loc(*CLocObject::m_Map.GetAt(nID));
        loc.m_bDeleted = true;
        ASSERT_TRUE(m_app.ApplyLocObject(loc));
    }
    const LONG nOther = StoreTav(u"Tav 2", u"");
    CString alone, after, before;
    alone.Format(u"%ld", nOther);
    after.Format(u"%ld, 1", nOther);
    before.Format(u"1,%ld", nOther);
    const std::vector<std::string> inTav1 {
        StoreLocation(u"Only Tav 1", u"1"),
        StoreLocation(u"Tav 1 second", after),
        StoreLocation(u"Tav 1 first", before),
    };
    StoreLocation(u"Not Tav 1", alone);
    EXPECT_TRUE(m_messages.Messages().empty()) << m_messages.Messages()[0].text;

    const std::string mainQuery = testsupport::ReadmeInlineCode("SELECT LocationID, LocationName FROM Locations ");
    EXPECT_EQ(Rows(ConnectString(), mainQuery), inTav1);
    EXPECT_EQ(Rows(tav1, m_tavQuery), inTav1);
}

INSTANTIATE_DATABASE_TEST(TavDatabaseReadmeTest);

} // namespace
} // namespace apptest

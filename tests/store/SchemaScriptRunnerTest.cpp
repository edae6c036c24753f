// The schema runner on real databases: the embedded script applied to empty and to partly built
// SQLite and PostgreSQL databases, and small scripts for the steps the embedded one does not use.
#include "platform/db/Database.h"
#include "platform/db/DBException.h"
#include "platform/db/DBStatement.h"
#include "res/SchemaScript.h"
#include "store/SchemaDeclarations.h"
#include "store/SchemaDialect.h"
#include "store/SchemaRunner.h"
#include "tests/support/db/TestDatabase.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

using testsupport::DatabaseTest;
using testsupport::TestEngine;

namespace {

// Each run ends with these three lines, including a run that changes nothing.
const std::vector<CString> s_banner = {
    u"*******************************************",
    u"*          Merivane tables checked          *",
    u"*******************************************",
};

// Seventy dashes frame each TO CHECK report in the messages.
const CString s_line(u'-', 70);

// The message array is copied into a vector so that a whole run's output can be compared in one
// EXPECT_EQ.
std::vector<CString> ToVector(const CStringArray& lines)
{
    std::vector<CString> out;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i)
        out.push_back(lines[i]);
    return out;
}

// Builds the full expected output of a run: the given lines, then the closing banner.
std::vector<CString> WithBanner(std::vector<CString> lines)
{
    lines.insert(lines.end(), s_banner.begin(), s_banner.end());
    return lines;
}

// The embedded script with one declaration line replaced (or removed when strNew is empty).
CString EditScript(CString strScript, const CString& strOld, const CString& strNew)
{
    // strOld must occur exactly once: the second Find starts just past the first match, so a
    // duplicate fails the test instead of letting Replace edit two declarations.
    int nFound = strScript.Find(strOld);
    EXPECT_GE(nFound, 0) << strOld;
    EXPECT_EQ(strScript.Find(strOld, nFound + 1), -1) << strOld;
    strScript.Replace(strOld, strNew.IsEmpty() ? CString() : strNew);
    return strScript;
}

// Produces one declaration line in the embedded script's form, ending in CRLF. rest gives type,
// length, nulls allowed, default, identity and primary key in that order; for example, "'int', 0,
// 0, '', 1, 1" declares a non-null int identity key.
CString ColumnLine(const char16_t* table, const char16_t* column, const char16_t* rest)
{
    return CString(u"INSERT INTO #ColumnArray (TableName, ColumnName, ColumnType, ColumnLength, ColumnNullAllowed, "
                   u"ColumnDefault, ColumnIdentity, ColumnPrimaryKey) VALUES ('")
        + table + u"', '" + column + u"', " + rest + u")\r\n";
}

// Removes every declaration line naming the table in its data rows.
CString WithoutData(CString strScript, const char16_t* table)
{
    // The prefix ends with the quoted table name and ", ". A row of 'Locations' therefore matches,
    // while a row of 'LocationRestrictions' does not.
    CString strPrefix = CString(u"INSERT INTO #DataArray ([TableName], [RelatedTableName], [DataId], [DataType], "
                                u"[Fields], [Values]) VALUES ('")
        + table + u"', ";
    for (;;) {
        int nStart = strScript.Find(strPrefix);
        if (nStart < 0)
            break;
        // Each pass deletes one line together with its CRLF (nEnd + 2). The loop stops once the
        // prefix no longer occurs.
        int nEnd = strScript.Find(u"\r\n", nStart);
        strScript.Delete(nStart, nEnd + 2 - nStart);
    }
    return strScript;
}

// A script of its own: the declaration tables of the embedded one, the given declarations and the
// generic part.
CString SmallScript(const CString& strDeclarations)
{
    // The given declaration lines sit between the opening SET line and the closing @ChangeColumn
    // lines, the same frame as the embedded script.
    return CString(u"SET NOCOUNT ON\r\n") + strDeclarations + u"DECLARE @ChangeColumn int\r\nSET @ChangeColumn = 0\r\n";
}

// Unlike the recordset fixture, this one only opens the database; each test chooses which script
// to run and when.
class SchemaRunnerTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        m_db.OpenEx(ConnectString(), CDatabase::noOdbcDialog);
    }
    void TearDown() override
    {
        m_db.Close();
        DatabaseTest::TearDown();
    }

    std::vector<CString> Run(const CString& strScript)
    {
        // A new runner for each call, so the returned messages belong to this run alone.
        CSchemaRunner runner(m_db);
        runner.Run(strScript);
        return ToVector(runner.GetMessages());
    }

    // Every row of a table as text, ordered by its first column.
    std::vector<CString> Rows(const CString& strTable, const CString& strColumns, const CString& strOrder)
    {
        std::vector<CString> rows;
        CDBStatement statement(m_db);
        // Names are written in brackets and passed through QuoteNames, so the same text serves
        // both engines.
        statement.Execute(m_db.QuoteNames(u"SELECT " + strColumns + u" FROM [" + strTable + u"] ORDER BY " + strOrder));
        while (statement.Fetch()) {
            CString row;
            // Column values are joined with "|", and a null becomes the word NULL; for example,
            // the default DIDs row reads "1|*|1|0|0".
            for (int c = 0; c < statement.GetColumnCount(); ++c)
                row += (c ? u"|" : u"")
                    + (statement.GetValue(c).IsNull() ? CString(u"NULL") : statement.GetValue(c).AsText());
            rows.push_back(row);
        }
        return rows;
    }

    // The content of every declared table: a second run must leave it exactly so.
    std::map<CString, std::vector<CString>> Snapshot()
    {
        CSchemaDeclarations decl;
        CString error;
        // The embedded script's own declarations supply the table list and each table's columns in
        // declared order.
        EXPECT_TRUE(decl.Parse(LoadSchemaScript(), error));
        std::map<CString, std::vector<CString>> all;
        CStringArray tables = decl.GetTableNames();
        for (INT_PTR t = 0; t < tables.GetSize(); ++t) {
            CString strColumns;
            CString strFirst;
            for (INT_PTR c = 0; c < decl.m_arrColumns.GetSize(); ++c) {
                if (decl.m_arrColumns[c].m_strTableName != tables[t])
                    continue;
                CString strName = u"[" + decl.m_arrColumns[c].m_strColumnName + u"]";
                // The first declared column of a table becomes the sort key, so snapshots compare
                // row by row.
                if (strFirst.IsEmpty())
                    strFirst = strName;
                strColumns += (strColumns.IsEmpty() ? u"" : u",") + strName;
            }
            all[tables[t]] = Rows(tables[t], strColumns, strFirst);
        }
        return all;
    }

    CDatabase m_db;
};

TEST_P(SchemaRunnerTest, EmptyDatabaseGetsEveryTableColumnAndDefaultRow)
{
    std::vector<CString> messages = Run(LoadSchemaScript());

    int nTables = 0, nColumns = 0, nData = 0;
    for (const CString& line : messages) {
        // The prefix lengths 13, 14 and 33 are the lengths of the literals they are compared with,
        // trailing space included.
        nTables += line.Left(13) == u"ADDED: Table ";
        nColumns += line.Left(14) == u"ADDED: Column ";
        nData += line.Left(33) == u"ADDED DATA: Default data with ID ";
        // On an empty database, nothing should ever need checking.
        EXPECT_EQ(line.Find(u"TO CHECK"), -1) << line;
    }
    EXPECT_EQ(nTables, 15);
    EXPECT_EQ(nColumns, 92);
    EXPECT_EQ(nData, 20);
    ASSERT_GE(messages.size(), 4u);
    // Tables and columns are created in declaration order, which begins with Locations and its
    // LocationID.
    EXPECT_EQ(messages[0], u"ADDED: Table Locations created.");
    EXPECT_EQ(messages[1], u"ADDED: Column LocationID created in table Locations.");
    EXPECT_EQ(std::vector<CString>(messages.end() - 3, messages.end()), s_banner);
    EXPECT_NE(std::find(messages.begin(), messages.end(),
                  u"ADDED DATA: Default data with ID 11 in table ExternalNumberLength."),
        messages.end());

    // Every declared column can be read, and the default rows are there with the other columns' defaults.
    std::map<CString, std::vector<CString>> all = Snapshot();
    EXPECT_EQ(all[u"TAVs"], std::vector<CString>({ u"1|TAV|NULL|halvorn_TAV|100|18|1|NULL|0" }));
    EXPECT_EQ(all[u"LocationRestrictions"], std::vector<CString>({ u"1|Internal Only|1|0|0|0", u"2|All|1|1|1|0" }));
    EXPECT_EQ(all[u"InternalNumbers"], std::vector<CString>({ u"1|*|1" }));
    EXPECT_EQ(all[u"DIDs"], std::vector<CString>({ u"1|*|1|0|0" }));
    EXPECT_EQ(all[u"GeneralSettings"],
        std::vector<CString>({ u"1|Default Location Restriction|1|NULL|NULL", u"2|Default TAV|1|NULL|NULL" }));
    EXPECT_EQ(all[u"Locations"],
        std::vector<CString>({
            u"1|Agent VOIP|NULL|NULL|4|NULL|1|6|1|0|0|0|NULL|1|0|0|1|1|1|0|0|NULL",
            u"2|Supervisor VOIP|NULL|NULL|4|NULL|2|6|1|0|0|0|NULL|0|1|0|1|1|1|0|0|NULL",
        }));
    std::vector<CString> lengths;
    // Eleven number-length rows: the key is prefix + 1 and the first digits are the prefix. Prefix
    // 0 gives "1|0|9|16", and prefix 10 gives "11|10|9|16".
    for (int prefix = 0; prefix <= 10; ++prefix) {
        CString row;
        row.Format(u"%d|%d|9|16", prefix + 1, prefix);
        lengths.push_back(row);
    }
    EXPECT_EQ(all[u"ExternalNumberLength"], lengths);
    // These declared tables get no default rows, so they exist but stay empty.
    for (const char16_t* empty : { u"HandledEMails", u"Mailboxes", u"UnHandledCallMeRequests", u"ForBiddenDestinations",
             u"ExternalDiallers", u"WebBoxes", u"WebBoxVarDIDs", u"QuorvexGeneralSettings" })
        EXPECT_TRUE(all[empty].empty()) << CString(empty);
}

TEST_P(SchemaRunnerTest, SecondRunChangesNothingAndPrintsOnlyTheBanner)
{
    Run(LoadSchemaScript());
    std::map<CString, std::vector<CString>> before = Snapshot();
    // On a complete database, the second run prints only the banner, and the snapshot shows every
    // table's content unchanged.
    EXPECT_EQ(Run(LoadSchemaScript()), s_banner);
    EXPECT_EQ(Snapshot(), before);
}

TEST_P(SchemaRunnerTest, MissingColumnIsAddedAloneAndExistingTableGetsNoDefaultRows)
{
    CString strTavIDs = ColumnLine(u"Locations", u"TAVIDs", u"'nvarchar', 50, 1, '', 0, 0");
    // The first run lacks the TAVIDs declaration and every Locations data row, leaving an empty
    // Locations table without that column.
    Run(WithoutData(EditScript(LoadSchemaScript(), strTavIDs, CString()), u"Locations"));
    EXPECT_TRUE(Rows(u"Locations", u"[LocationID]", u"[LocationID]").empty());

    // The full script then adds just the missing column. The table already existed, so its default
    // rows are not inserted.
    EXPECT_EQ(Run(LoadSchemaScript()), WithBanner({ u"ADDED: Column TAVIDs created in table Locations." }));
    EXPECT_TRUE(Rows(u"Locations", u"[LocationID],[TAVIDs]", u"[LocationID]").empty());
    // Once the column exists, a third run has nothing left to do.
    EXPECT_EQ(Run(LoadSchemaScript()), s_banner);
}

TEST_P(SchemaRunnerTest, EmptiedTableIsNotRefilled)
{
    Run(LoadSchemaScript());
    // Default rows go only into tables the run itself creates, so emptying DIDs is not undone on
    // the next run.
    Exec(u"DELETE FROM " + m_db.QuoteName(u"DIDs"));
    EXPECT_EQ(Run(LoadSchemaScript()), s_banner);
    EXPECT_TRUE(Rows(u"DIDs", u"[ID]", u"[ID]").empty());
}

TEST_P(SchemaRunnerTest, DefaultRowsOnlyWhenTheRelatedTableIsNewToo)
{
    // Tav rows are declared with DIDs as their related table: DIDs exists already, so no Tav row.
    CString strScript
        = EditScript(LoadSchemaScript(), u"VALUES ('TAVs', 'TAVs', 1, 1,", u"VALUES ('TAVs', 'DIDs', 1, 1,");
    Run(SmallScript(ColumnLine(u"DIDs", u"ID", u"'int', 0, 0, '', 1, 1")));
    std::vector<CString> messages = Run(strScript);
    EXPECT_TRUE(Rows(u"TAVs", u"[TAVID]", u"[TAVID]").empty());
    EXPECT_EQ(std::find(messages.begin(), messages.end(), u"ADDED DATA: Default data with ID 1 in table TAVs."),
        messages.end());
    // The LocationRestrictions rows still go in, because that table is new in this run.
    EXPECT_EQ(Rows(u"LocationRestrictions", u"[RestrictionID]", u"[RestrictionID]").size(), 2u);
}

TEST_P(SchemaRunnerTest, DifferingColumnIsReportedAndLeftAlone)
{
    // In each case, Locations is first built with a different column declaration, and then the
    // real script is run against it. A CLI column of 50, wider than the declared 20, draws no
    // report.
    struct {
        const char16_t* column;
        const char16_t* before;
        std::vector<CString> report;
    } const cases[] = {
        { u"CLI", u"'nvarchar', 10, 1, '', 0, 0", { u"\t\tColumn length:  10     (Should be: 20 )" } },
        { u"CLI", u"'nvarchar', 50, 1, '', 0, 0", {} },
        { u"NumberOfRings", u"'int', 0, 0, '7', 0, 0", { u"\t\tDefault value:  '7'     (Should be: '6' )" } },
        { u"NumberOfRings", u"'int', 0, 1, '', 0, 0",
            { u"\t\tNulls allowed:  1     (Should be: 0 )", u"\t\tDefault value:  ''     (Should be: '6' )" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << CString(c.column) << " " << CString(c.before));
        // Every case starts from a fresh database of the same engine, so earlier cases leave
        // nothing behind.
        m_db.Close();
        m_pTestDb = std::make_unique<testsupport::TestDatabase>(Engine());
        m_db.OpenEx(ConnectString(), CDatabase::noOdbcDialog);

        // The declaration the embedded script holds for the column. EditScript needs it to match
        // exactly once.
        CString strDeclared = c.column == CString(u"CLI") ? CString(u"'nvarchar', 20, 1, '', 0, 0")
                                                          : CString(u"'int', 0, 0, '6', 0, 0");
        Run(WithoutData(EditScript(LoadSchemaScript(), ColumnLine(u"Locations", c.column, strDeclared),
                            ColumnLine(u"Locations", c.column, c.before)),
            u"Locations"));
        std::vector<CString> expected;
        // A report is framed by dashes: the TO CHECK line, "Problems:", one line per differing
        // property, and the closing dashes.
        if (!c.report.empty()) {
            expected = { s_line, u"TO CHECK: Column " + CString(c.column) + u" from table Locations", u"  Problems: " };
            expected.insert(expected.end(), c.report.begin(), c.report.end());
            expected.push_back(s_line);
        }
        EXPECT_EQ(Run(LoadSchemaScript()), WithBanner(expected));
        // Reported, not repaired: the next run reports the same.
        EXPECT_EQ(Run(LoadSchemaScript()), WithBanner(expected));
    }
}

TEST_P(SchemaRunnerTest, OverlongTextIsRefused)
{
    Run(LoadSchemaScript());
    CDBStatement statement(m_db);
    const CString strInsert = m_db.QuoteNames(u"INSERT INTO [TAVs] ([TAVName]) VALUES (?)");
    // Fifty characters fit the Tav name column; the 51-character insert is refused and leaves no
    // row.
    statement.Execute(strInsert, { CString(u'x', 50) });
    EXPECT_THROW(statement.Execute(strInsert, { CString(u'x', 51) }), CDBException);
    // Two rows remain: the default Tav and the 50-character one.
    EXPECT_EQ(Rows(u"TAVs", u"[TAVID]", u"[TAVID]").size(), 2u);
}

TEST_P(SchemaRunnerTest, ConfigAndConstantDataWithTheirDataColumn)
{
    // Declares a table with two DataType 2 rows, deliberately in the order 2 then 1, plus a
    // DataType 3 row for Flag.
    const CString strScript = SmallScript(ColumnLine(u"Options", u"OptionID", u"'int', 0, 0, '', 1, 1")
        + ColumnLine(u"Options", u"Name", u"'nvarchar', 20, 1, '', 0, 0")
        + ColumnLine(u"Options", u"Flag", u"'int', 0, 0, '0', 0, 0")
        + u"INSERT INTO #DataArray ([TableName], [RelatedTableName], [DataId], [DataType], [Fields], [Values]) "
          u"VALUES ('Options', 'Options', 2, 2, 'Name', '''Second''')\r\n"
          u"INSERT INTO #DataArray ([TableName], [RelatedTableName], [DataId], [DataType], [Fields], [Values]) "
          u"VALUES ('Options', 'Options', 1, 2, 'Name', '''First''')\r\n"
          u"INSERT INTO #DataArray ([TableName], [RelatedTableName], [DataId], [DataType], [Fields], [Values]) "
          u"VALUES ('Options', 'Options', 1, 3, 'Flag', '5')\r\n");
    // The runner adds a DataId column after the declared ones, and it inserts the config rows in
    // DataId order, 1 before 2.
    EXPECT_EQ(Run(strScript),
        WithBanner({
            u"ADDED: Table Options created.",
            u"ADDED: Column OptionID created in table Options.",
            u"ADDED: Column Name created in table Options.",
            u"ADDED: Column Flag created in table Options.",
            u"ADDED: Column DataId created in table Options.",
            u"ADDED DATA: Config data with ID 1 in table Options.",
            u"ADDED DATA: Config data with ID 2 in table Options.",
        }));
    EXPECT_EQ(Rows(u"Options", u"[DataId],[Name],[Flag]", u"[DataId]"),
        std::vector<CString>({ u"1|First|5", u"2|Second|5" }));

    Exec(m_db.QuoteNames(u"DELETE FROM [Options] WHERE [DataId] = 1"));
    Exec(m_db.QuoteNames(u"INSERT INTO [Options] ([Name]) VALUES ('Own')"));
    // Unlike default rows, a missing config row is put back on a later run into an existing table;
    // a row whose DataId is still there is not added again.
    EXPECT_EQ(Run(strScript), WithBanner({ u"ADDED DATA: Config data with ID 1 in table Options." }));
    // Sorted by key: the hand-inserted row was keyed before First came back, shows DataId 0, and
    // shows Flag 5 like the others.
    EXPECT_EQ(Rows(u"Options", u"[DataId],[Name],[Flag]", u"[OptionID]"),
        std::vector<CString>({ u"2|Second|5", u"0|Own|5", u"1|First|5" }));
}

TEST_P(SchemaRunnerTest, KeyOfSeveralColumnsAndIndex)
{
    // The key fields 12 and 11 put the columns into the key as (B, A). The index is declared by a
    // line without a column followed by one line for Note.
    const CString strScript = SmallScript(ColumnLine(u"Pairs", u"A", u"'int', 0, 0, '0', 0, 12")
        + ColumnLine(u"Pairs", u"B", u"'int', 0, 0, '0', 0, 11")
        + ColumnLine(u"Pairs", u"Note", u"'varchar', 10, 1, '', 0, 0")
        + u"INSERT INTO #IndexArray (TableName, IndexName, ColumnName, Property) VALUES ('Pairs', 'IX_Pairs_Note', "
          u"NULL, 1)\r\n"
          u"INSERT INTO #IndexArray (TableName, IndexName, ColumnName, Property) VALUES ('Pairs', 'IX_Pairs_Note', "
          u"'Note', 1)\r\n");
    std::vector<CString> messages = Run(strScript);
    EXPECT_EQ(messages,
        WithBanner({
            u"ADDED: Table Pairs created.",
            u"ADDED: Column A created in table Pairs.",
            u"ADDED: Column B created in table Pairs.",
            u"ADDED: Column Note created in table Pairs.",
            u"CREATED INDEX: IX_Pairs_Note for table Pairs: ([Note] DESC).",
        }));
    // A second run finds the key and the index in place and prints only the banner.
    EXPECT_EQ(Run(strScript), s_banner);
    // The key is (B, A): the same pair twice is refused, the unique index refuses a second note.
    Exec(m_db.QuoteNames(u"INSERT INTO [Pairs] ([A], [B], [Note]) VALUES (1, 2, 'x')"));
    // The same (A, B) pair is refused by the key. The next insert, a new pair with the same note,
    // is refused by the unique index.
    EXPECT_THROW(Exec(m_db.QuoteNames(u"INSERT INTO [Pairs] ([A], [B]) VALUES (1, 2)")), CDBException);
    EXPECT_THROW(Exec(m_db.QuoteNames(u"INSERT INTO [Pairs] ([A], [B], [Note]) VALUES (2, 1, 'x')")), CDBException);
}

TEST_P(SchemaRunnerTest, MissingKeyIsAddedWhereTheDatabaseCan)
{
    // This table is made by hand with the declared columns but no primary key.
    Exec(m_db.QuoteNames(u"CREATE TABLE [Keyless] ([K] int NOT NULL, [V] int NULL)"));
    const CString strScript = SmallScript(ColumnLine(u"Keyless", u"K", u"'int', 0, 0, '', 0, 1")
        + ColumnLine(u"Keyless", u"V", u"'int', 0, 1, '', 0, 0"));
    std::vector<CString> column = { s_line, u"TO CHECK: Column K from table Keyless", u"  Problems: ",
        u"\t\tPrimary key:    -     (Should be: 1 )", s_line };
    std::vector<CString> expected = column;
    // PostgreSQL gets the key added, so a second run is silent. On SQLite, the runner can only
    // report what it expected.
    if (Engine() == TestEngine::PostgreSQL) {
        expected.push_back(u"ADDED: primary key constraint created for table Keyless: [K].");
        EXPECT_EQ(Run(strScript), WithBanner(expected));
        EXPECT_EQ(Run(strScript), s_banner);
    } else {
        // SQLite cannot give an existing table a key.
        for (const CString& line : { s_line, CString(u"TO CHECK: Check primary key for table Keyless."),
                 CString(u"  Expected values are: "), CString(u" \t\tConstraint primary key on [K].") })
            expected.push_back(line);
        EXPECT_EQ(Run(strScript), WithBanner(expected));
    }
}

// A statement refused half-way through a run on a database that had some of the tables: what ran
// before it stays done.
TEST_P(SchemaRunnerTest, RefusedStatementOfALaterRunRaisesAndKeepsWhatWasDone)
{
    const CString strOld = ColumnLine(u"Old", u"ID", u"'int', 0, 0, '', 1, 1");
    // The first run creates Old, so the later run works on a database that already has one of its
    // tables.
    Run(SmallScript(strOld));
    const CString strScript = SmallScript(strOld + ColumnLine(u"Good", u"ID", u"'int', 0, 0, '', 1, 1")
        + u"INSERT INTO #DataArray ([TableName], [RelatedTableName], [DataId], [DataType], [Fields], [Values]) "
          u"VALUES ('Good', 'Good', 1, 1, 'Missing', '1')\r\n");
    CSchemaRunner runner(m_db);
    // The data row names a column Good lacks, so the insert throws. The table and column created
    // before it stay, and are reported.
    EXPECT_THROW(runner.Run(strScript), CDBException);
    EXPECT_EQ(ToVector(runner.GetMessages()),
        std::vector<CString>({ u"ADDED: Table Good created.", u"ADDED: Column ID created in table Good." }));
    EXPECT_TRUE(Rows(u"Good", u"[ID]", u"[ID]").empty());
}

// The first run on an empty database broken off half-way (a refused statement stands in for a
// crash) leaves no table, so that the next start does the whole run, default rows and all.
TEST_P(SchemaRunnerTest, AFirstRunBrokenOffHalfWayLeavesNothingAndTheNextOneIsComplete)
{
    const CString strRow = u"VALUES ('ExternalNumberLength', 'ExternalNumberLength', 5, 1, "
                           u"'FirstDigits,ExtensionMinLength,ExtensionMaxLength', '''4'',9,";
    // The fifth number length cannot be stored: the default rows before it went in already.
    const CString strBroken = EditScript(LoadSchemaScript(), strRow + u"16')", strRow + u"NoSuchColumn')");
    {
        CSchemaRunner runner(m_db);
        EXPECT_THROW(runner.Run(strBroken), CDBException);
    }
    {
        // A second connection, opened only after the failed run, checks whether the failed run
        // left TAVs or ExternalNumberLength behind; the test expects neither.
        CDatabase probe;
        probe.OpenEx(ConnectString(), CDatabase::noOdbcDialog);
        std::unique_ptr<CSchemaDialect> pDialect = CSchemaDialect::Create(probe);
        ASSERT_TRUE(pDialect);
        EXPECT_FALSE(pDialect->TableExists(u"TAVs"));
        EXPECT_FALSE(pDialect->TableExists(u"ExternalNumberLength"));
    }
    // The next full run sees an empty database, so it creates every table and inserts all default
    // rows, 11 number lengths among them.
    Run(LoadSchemaScript());
    EXPECT_EQ(Rows(u"ExternalNumberLength", u"[FirstDigits]", u"[ExtNrLengthID]").size(), 11u);
    EXPECT_EQ(Rows(u"TAVs", u"[TAVID]", u"[TAVID]").size(), 1u);
    EXPECT_EQ(Rows(u"LocationRestrictions", u"[RestrictionID]", u"[RestrictionID]").size(), 2u);
    EXPECT_EQ(Rows(u"GeneralSettings", u"[ID]", u"[ID]").size(), 2u);
    EXPECT_EQ(Rows(u"Locations", u"[LocationID]", u"[LocationID]").size(), 2u);
}

TEST_P(SchemaRunnerTest, UnreadableScriptRaisesBeforeAnyChange)
{
    CSchemaRunner runner(m_db);
    try {
        runner.Run(u"INSERT INTO #ColumnArray (TableName) VALUES ('open\r\nDECLARE @ChangeColumn int\r\n");
        FAIL() << "no exception";
    } catch (const CDBException& e) {
        EXPECT_EQ(e.m_strError, u"The schema script cannot be read: Unterminated text in line 1");
    }
    EXPECT_TRUE(runner.GetMessages().IsEmpty());
}

// Runs each of these tests on every engine the macro sets up.
INSTANTIATE_DATABASE_TEST(SchemaRunnerTest);

} // namespace

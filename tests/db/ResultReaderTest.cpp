// The result reader in each way a driver may allow (column by column, bound single rows, bound
// blocks of rows) reads exactly the rows that column-by-column reading gives: NULLs on either side
// of a block's end, texts longer than their buffers, unicode and (on SQLite) malformed UTF-8,
// numbers beyond 32 bits, dates, and row counts that do and do not fill the last block.
#include "platform/db/ResultReader.h"
#include "platform/db/Database.h"
#include "platform/db/DBException.h"
#include "platform/db/DBStatement.h"
#include "tests/support/db/TestDatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::DatabaseTest;
using testsupport::TestEngine;

namespace {

// Rows past two full blocks of the reader's largest block.
constexpr LONG kRows = 600;

struct ReadResult {
    std::vector<std::vector<CDBValue>> rows;
    CResultReader::Mode mode = CResultReader::Mode::PerColumn;
    SQLULEN blockRows = 0;
    // The row (0-based) whose reading raised, -1 for none.
    long failedAt = -1;
};

std::string Describe(const CDBValue& v)
{
    switch (v.GetKind()) {
    case CDBValue::NullText:
        return "NULL text";
    case CDBValue::NullLong:
        return "NULL number";
    case CDBValue::NullTimestamp:
        return "NULL date";
    case CDBValue::Long:
        return "number " + std::to_string(v.AsInt64());
    case CDBValue::Timestamp: {
        const DBTIMESTAMP t = v.AsTimestamp();
        return "date " + v.AsText().ToUtf8() + "." + std::to_string(t.fraction);
    }
    case CDBValue::Text: {
        std::string s = "text of " + std::to_string(v.GetText().GetLength()) + " units:";
        for (char16_t c : v.GetText().Str())
            s += " " + std::to_string(static_cast<unsigned>(c));
        return s;
    }
    }
    return "?";
}

class ResultReaderTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        const bool lite = Engine() == TestEngine::SQLite;
        Exec(CString(u"CREATE TABLE u (id integer, n bigint, s varchar(50), t text, d ")
            + (lite ? u"datetime" : u"timestamp") + u")");
        m_db.OpenEx(ConnectString());
        SQLUINTEGER getData = 0;
        SQLGetInfoW(m_db.GetHandle(), SQL_GETDATA_EXTENSIONS, &getData, sizeof(getData), nullptr);
        m_engineDriver.getDataExtensions = getData;
        m_engineDriver.bUtf8Texts = lite;
        Fill();
    }

    // Numbers with NULLs around every block end, texts of every length around the buffers, unicode.
    void Fill()
    {
        CDBStatement insert(m_db);
        m_db.BeginTrans();
        for (LONG id = 1; id <= kRows; ++id) {
            const bool nearEnd = id % 128 == 0 || id % 128 == 1 || id % 128 == 127;
            CDBValue n = id % 7 == 0 || nearEnd ? CDBValue::Null(CDBValue::NullLong)
                : id % 11 == 0                  ? CDBValue::FromInt64(-4294967297LL * id)
                : id == 5                       ? CDBValue::FromInt64(INT64_MAX)
                : id == 6                       ? CDBValue::FromInt64(INT64_MIN)
                                                : CDBValue::FromInt64(id * 3 - 1000);
            CString s;
            if (id % 3 == 0)
                s.Format(u"Grüße € \U0001D11E %d", id);
            else if (id % 3 == 1)
                s.Format(u"Location %d", id);
            CDBValue sv = id % 13 == 0 || (nearEnd && id % 2 == 0) ? CDBValue::Null(CDBValue::NullText) : CDBValue(s);
            // Around the width of the bound buffers, well past it, and one very long text.
            static const int kLengths[] = { 0, 1, 7, 8, 255, 256, 257, 511, 1023, 1024, 1025, 3000 };
            int length = id == 256 ? 100000 : kLengths[id % 12];
            CString t;
            for (int i = 0; i < length; ++i)
                t += static_cast<char16_t>(i % 5 == 0 ? u'ä' : (i % 17 == 0 ? u'\u20AC' : u'a' + i % 26));
            if (id % 19 == 0)
                t += u"\U0001F600";
            CDBValue tv = id % 17 == 0 || (nearEnd && id % 2 == 1) ? CDBValue::Null(CDBValue::NullText) : CDBValue(t);
            DBTIMESTAMP when;
            when.year = static_cast<SHORT>(1990 + id % 40);
            when.month = static_cast<USHORT>(1 + id % 12);
            when.day = static_cast<USHORT>(1 + id % 28);
            when.hour = static_cast<USHORT>(id % 24);
            when.minute = static_cast<USHORT>(id % 60);
            when.second = static_cast<USHORT>((id * 7) % 60);
            CDBValue dv = id % 5 == 0 || nearEnd ? CDBValue::Null(CDBValue::NullTimestamp) : CDBValue(when);
            insert.Execute(u"INSERT INTO u (id, n, s, t, d) VALUES (?, ?, ?, ?, ?)", { CDBValue(id), n, sv, tv, dv });
        }
        m_db.CommitTrans();
        if (Engine() == TestEngine::SQLite) {
            // Bytes that are not well-formed UTF-8, as other programs may have stored them: cut
            // sequences, overlong forms, surrogates, bytes that never start a character.
            static const char* const kMalformed[] = { "41C328", "EDA080", "C0AF", "FF41", "E282", "F4908080",
                "F8888080", "80", "C3", "F09D84", "41E2AC42", "F09D845E41", "EDB080", "E08080", "F0808080", "EFBFBF" };
            LONG id = kRows;
            for (const char* hex : kMalformed) {
                CString sql;
                sql.Format(u"INSERT INTO u (id, s, t) VALUES (%d, CAST(X'%s' AS TEXT), CAST(X'%s%s' AS TEXT))", ++id,
                    CString::FromUtf8(hex), CString::FromUtf8(hex), CString::FromUtf8(hex));
                insert.Execute(sql);
            }
        }
    }

    // Every row of sql, its columns read as kinds, with the widths the driver declares.
    ReadResult Read(const CString& sql, const CResultReader::Driver& driver,
        const std::vector<CDBValue::Kind>& kinds
        = { CDBValue::Long, CDBValue::Long, CDBValue::Text, CDBValue::Text, CDBValue::Timestamp })
    {
        ReadResult result;
        SQLHSTMT h = SQL_NULL_HSTMT;
        odbc::Check(SQLAllocHandle(SQL_HANDLE_STMT, m_db.GetHandle(), &h), SQL_HANDLE_DBC, m_db.GetHandle());
        try {
            odbc::Check(SQLExecDirectW(h, odbc::W(sql), SQL_NTS), SQL_HANDLE_STMT, h);
            std::vector<CResultReader::Column> columns(kinds.size());
            for (SQLUSMALLINT c = 0; c < kinds.size(); ++c) {
                SQLWCHAR name[64];
                SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
                odbc::Check(
                    SQLDescribeColW(h, c + 1, name, 64, &nameLength, &type, &columns[c].size, &digits, &nullable),
                    SQL_HANDLE_STMT, h);
                columns[c].kind = kinds[c];
            }
            CResultReader reader;
            reader.Open(h, columns, driver);
            result.mode = reader.GetMode();
            result.blockRows = reader.GetBlockRows();
            for (;;) {
                std::vector<CDBValue> row;
                try {
                    if (!reader.Next(row))
                        break;
                } catch (const CDBException&) {
                    result.failedAt = static_cast<long>(result.rows.size());
                    break;
                }
                result.rows.push_back(std::move(row));
            }
            reader.Close();
        } catch (...) {
            SQLFreeHandle(SQL_HANDLE_STMT, h);
            throw;
        }
        SQLFreeHandle(SQL_HANDLE_STMT, h);
        return result;
    }

    static void ExpectSameRows(const ReadResult& expected, const ReadResult& actual)
    {
        EXPECT_EQ(actual.failedAt, expected.failedAt);
        ASSERT_EQ(actual.rows.size(), expected.rows.size());
        for (size_t r = 0; r < expected.rows.size(); ++r) {
            ASSERT_EQ(actual.rows[r].size(), expected.rows[r].size());
            for (size_t c = 0; c < expected.rows[r].size(); ++c) {
                const std::string want = Describe(expected.rows[r][c]), got = Describe(actual.rows[r][c]);
                if (want != got) {
                    ADD_FAILURE() << "row " << r << " column " << c << ": expected " << want.substr(0, 200) << ", read "
                                  << got.substr(0, 200);
                    return;
                }
            }
        }
    }

    // The ways this engine's driver can be read: column by column (the reference), bound single
    // rows with wide and (where the engine reads so) UTF-8 texts, and as the engine is read.
    std::vector<std::pair<const char*, CResultReader::Driver>> Drivers() const
    {
        std::vector<std::pair<const char*, CResultReader::Driver>> drivers;
        CResultReader::Driver rows;
        rows.getDataExtensions = m_engineDriver.getDataExtensions & ~static_cast<SQLUINTEGER>(SQL_GD_BLOCK);
        drivers.push_back({ "bound rows, wide texts", rows });
        if (m_engineDriver.bUtf8Texts) {
            rows.bUtf8Texts = true;
            drivers.push_back({ "bound rows, UTF-8 texts", rows });
        }
        drivers.push_back({ "as the engine is read", m_engineDriver });
        return drivers;
    }

    CDatabase m_db;
    CResultReader::Driver m_engineDriver;
};

TEST_P(ResultReaderTest, EveryWayReadsTheRowsColumnByColumnReadingGives)
{
    // Results that end inside a block, exactly at its end, one past it, hold one row or none.
    const char16_t* const kQueries[] = {
        u"SELECT id, n, s, t, d FROM u ORDER BY id",
        u"SELECT id, n, s, t, d FROM u WHERE id <= 256 ORDER BY id",
        u"SELECT id, n, s, t, d FROM u WHERE id <= 257 ORDER BY id",
        u"SELECT id, n, s, t, d FROM u WHERE id = 256",
        u"SELECT id, n, s, t, d FROM u WHERE id < 0",
    };
    const CResultReader::Driver perColumn;
    for (const char16_t* sql : kQueries) {
        SCOPED_TRACE(CString(sql).ToUtf8());
        const ReadResult reference = Read(sql, perColumn);
        EXPECT_EQ(reference.mode, CResultReader::Mode::PerColumn);
        for (const auto& [name, driver] : Drivers()) {
            SCOPED_TRACE(name);
            ExpectSameRows(reference, Read(sql, driver));
        }
    }
    // The reference itself holds what was stored.
    const ReadResult all = Read(kQueries[0], perColumn);
    ASSERT_GE(all.rows.size(), static_cast<size_t>(kRows));
    EXPECT_EQ(all.rows[255][3].GetText().GetLength(), 100000);
    EXPECT_EQ(all.rows[4][1].AsInt64(), INT64_MAX);
    EXPECT_EQ(all.rows[5][1].AsInt64(), INT64_MIN);
    EXPECT_TRUE(all.rows[127][1].IsNull());
    EXPECT_TRUE(all.rows[2][2].GetText() == CString(u"Grüße € \U0001D11E 3"));
}

TEST_P(ResultReaderTest, EachEngineIsReadInTheWayItsDriverAllows)
{
    const ReadResult read = Read(u"SELECT id, n, s, t, d FROM u ORDER BY id", m_engineDriver);
    if (Engine() == TestEngine::SQLite) {
        // Its driver cannot read a row of a block again: bound single rows.
        EXPECT_EQ(read.mode, CResultReader::Mode::BoundRows);
        EXPECT_EQ(read.blockRows, 1u);
    } else {
        EXPECT_EQ(read.mode, CResultReader::Mode::BoundBlocks);
        EXPECT_GT(read.blockRows, 1u);
        EXPECT_LT(read.blockRows, static_cast<SQLULEN>(kRows));
    }
}

TEST_P(ResultReaderTest, TheDriversConversionsAreTheSameInEveryWay)
{
    // Texts read as numbers and as dates: whatever the driver makes of them (a number, NULL, a
    // date, a refusal at that row), every way of reading makes the same of them.
    static const char16_t* const kTexts[] = { u"12", u"abc", u"99999999999999999999", u"12.5", u"", u"1e5", u" 7",
        u"-0", u"2024-02-29 23:59:58", u"2024-13-45 99:99:99" };
    Exec(u"CREATE TABLE w (id integer, a varchar(20), b varchar(20))");
    CDBStatement insert(m_db);
    m_db.BeginTrans();
    for (LONG id = 1; id <= 300; ++id) {
        const CDBValue text(kTexts[id % std::size(kTexts)]);
        insert.Execute(u"INSERT INTO w VALUES (?, ?, ?)", { CDBValue(id), text, text });
    }
    m_db.CommitTrans();
    const CString sql = u"SELECT id, a, b FROM w ORDER BY id";
    const std::vector<CDBValue::Kind> kinds = { CDBValue::Long, CDBValue::Long, CDBValue::Timestamp };
    const ReadResult reference = Read(sql, CResultReader::Driver(), kinds);
    EXPECT_FALSE(reference.rows.empty());
    for (const auto& [name, driver] : Drivers()) {
        SCOPED_TRACE(name);
        ExpectSameRows(reference, Read(sql, driver, kinds));
    }
}

TEST_P(ResultReaderTest, TextsEndingAtTheEdgeOfTheirBufferAreReadWhole)
{
    // A text column of no declared width has a buffer of 256 characters: 769 bytes of UTF-8 with
    // the terminating zero. Texts whose UTF-8 form ends just before, at and just after that edge,
    // the last character one to four bytes long.
    struct Case {
        int bytes; // the UTF-8 length
        const char16_t* last;
    };
    const Case cases[] = { { 767, u"a" }, { 768, u"a" }, { 769, u"a" }, { 770, u"a" }, { 768, u"\u00e4" },
        { 769, u"\u00e4" }, { 770, u"\u00e4" }, { 768, u"\u20ac" }, { 769, u"\u20ac" }, { 770, u"\u20ac" },
        { 769, u"\U0001F600" }, { 771, u"\U0001F600" } };
    Exec(u"CREATE TABLE edge (id integer, t text)");
    std::vector<CString> stored;
    CDBStatement insert(m_db);
    for (const Case& c : cases) {
        const CString last(c.last);
        const int lastBytes = static_cast<int>(last.ToUtf8().size());
        CString text;
        for (int i = 0; i < c.bytes - lastBytes; ++i)
            text += static_cast<char16_t>(u'a' + i % 26);
        text += last;
        ASSERT_EQ(static_cast<int>(text.ToUtf8().size()), c.bytes);
        stored.push_back(text);
        insert.Execute(u"INSERT INTO edge (id, t) VALUES (?, ?)", { CDBValue(static_cast<LONG>(stored.size())), text });
    }
    const CString sql = u"SELECT id, t FROM edge ORDER BY id";
    const std::vector<CDBValue::Kind> kinds = { CDBValue::Long, CDBValue::Text };
    const ReadResult reference = Read(sql, CResultReader::Driver(), kinds);
    ASSERT_EQ(reference.rows.size(), stored.size());
    for (size_t r = 0; r < stored.size(); ++r)
        EXPECT_TRUE(reference.rows[r][1].GetText() == stored[r]) << cases[r].bytes;
    for (const auto& [name, driver] : Drivers()) {
        SCOPED_TRACE(name);
        ExpectSameRows(reference, Read(sql, driver, kinds));
    }
}

INSTANTIATE_DATABASE_TEST(ResultReaderTest);

} // namespace

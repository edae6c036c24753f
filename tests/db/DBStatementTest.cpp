// Statements: parameters of every kind, NULL through the indicator, texts of any length, and
// results (read in blocks of rows where the driver allows) that stay readable while other
// statements run on the same connection.
#include "platform/db/DBStatement.h"
#include "platform/db/Database.h"
#include "platform/db/DBException.h"
#include "tests/support/db/TestDatabase.h"

#include <gtest/gtest.h>

#include <vector>

using testsupport::DatabaseTest;
using testsupport::TestEngine;

namespace {

// Per-engine fixture: the base SetUp prepares the test database or marks the test skipped, then
// table v is created and m_db opened, so each test starts with an empty v and an open connection.
class StatementTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // On a skipped engine neither the table nor m_db is set up.
        if (IsSkipped())
            return;
        // Column d's type name differs per engine: datetime on SQLite, timestamp otherwise.
        const char16_t* stamp = Engine() == TestEngine::SQLite ? u"datetime" : u"timestamp";
        Exec(CString(u"CREATE TABLE v (id integer, n integer, s varchar(50), t text, d ") + stamp + u")");
        // m_db is opened only after CREATE TABLE has run through Exec, so v already exists when
        // the tests use it.
        m_db.OpenEx(ConnectString());
    }

    CDatabase m_db;
};

TEST_P(StatementTest, ValuesRoundTrip)
{
    // A leap day two seconds before midnight tests that the date and time fields come back at
    // their limits.
    DBTIMESTAMP when;
    when.year = 2024;
    when.month = 2;
    when.day = 29;
    when.hour = 23;
    when.minute = 59;
    when.second = 58;
    struct Row {
        LONG id;
        CDBValue n, s, t, d;
    };
    // Row 2 holds INT32_MIN, an empty text, non-ASCII text with a character outside the Basic
    // Multilingual Plane, and a default timestamp. Row 3 is NULL in every nullable column, each
    // with its own NULL kind. Row 4 holds INT32_MAX and texts with quotes, semicolons and comment
    // marks, which reach the table unchanged only because they go in as parameters.
    const Row rows[] = {
        { 1, CDBValue(LONG(42)), CDBValue(u"plain"), CDBValue(u"x"), CDBValue(when) },
        { 2, CDBValue(INT32_MIN), CDBValue(u""), CDBValue(u"Grüße € \U0001D11E"), CDBValue(DBTIMESTAMP()) },
        { 3, CDBValue::Null(CDBValue::NullLong), CDBValue::Null(CDBValue::NullText), CDBValue::Null(CDBValue::NullText),
            CDBValue::Null(CDBValue::NullTimestamp) },
        { 4, CDBValue(INT32_MAX), CDBValue(u"it's; DROP TABLE v; --"), CDBValue(u"'"), CDBValue(when) },
    };
    CDBStatement insert(m_db);
    for (const Row& r : rows)
        insert.Execute(
            u"INSERT INTO v (id, n, s, t, d) VALUES (?, ?, ?, ?, ?)", { CDBValue(r.id), r.n, r.s, r.t, r.d });

    CDBStatement select(m_db);
    // The kinds are set before Execute, in select-list order, so GetValue(i) yields that kind for
    // column i.
    select.SetColumnKinds({ CDBValue::Long, CDBValue::Long, CDBValue::Text, CDBValue::Text, CDBValue::Timestamp });
    select.Execute(u"SELECT id, n, s, t, d FROM v ORDER BY id");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        ASSERT_TRUE(select.Fetch());
        EXPECT_EQ(select.GetValue(0).AsLong(), r.id);
        // A NULL is compared both by IsNull and by its As value, so a NULL read back must give the
        // same AsLong or AsText as the typed NULL that was inserted.
        EXPECT_EQ(select.GetValue(1).IsNull(), r.n.IsNull());
        EXPECT_EQ(select.GetValue(1).AsLong(), r.n.AsLong());
        EXPECT_EQ(select.GetValue(2).IsNull(), r.s.IsNull());
        EXPECT_EQ(select.GetValue(2).AsText(), r.s.AsText());
        EXPECT_EQ(select.GetValue(3).AsText(), r.t.AsText());
        EXPECT_EQ(select.GetValue(4).IsNull(), r.d.IsNull());
        EXPECT_EQ(select.GetValue(4).AsTimestamp(), r.d.AsTimestamp());
    }
    // After the last row Fetch keeps returning false; a second call does not fail.
    EXPECT_FALSE(select.Fetch());
    EXPECT_FALSE(select.Fetch());
}

TEST_P(StatementTest, LongTextsAreReadWhole)
{
    // Longer than any piece the layer reads at once, with characters outside ASCII at the seams.
    for (int length : { 255, 256, 1023, 1024, 1025, 4001, 100000 }) {
        // The lengths sit just below, on and just above 256 and 1024, plus 4001 and 100000.
        SCOPED_TRACE(length);
        CString text;
        for (int i = 0; i < length; ++i)
            text += static_cast<char16_t>(i % 7 == 0 ? u'ä' : u'a' + i % 26);
        CDBStatement s(m_db);
        s.Execute(u"DELETE FROM v");
        s.Execute(u"INSERT INTO v (id, t) VALUES (1, ?)", { CDBValue(text) });
        s.Execute(u"SELECT t FROM v");
        ASSERT_TRUE(s.Fetch());
        // The length is checked first, so a cut-off text shows up as a count and not only as a
        // mismatch.
        EXPECT_EQ(s.GetValue(0).GetText().GetLength(), length);
        EXPECT_TRUE(s.GetValue(0).GetText() == text);
    }
}

TEST_P(StatementTest, ResultsSurviveOtherStatementsOnTheConnection)
{
    CDBStatement insert(m_db);
    for (LONG i = 1; i <= 50; ++i)
        insert.Execute(u"INSERT INTO v (id, s) VALUES (?, ?)", { CDBValue(i), CDBValue(u"row") });
    // outer stays open while inner runs every UPDATE and SELECT, and its remaining rows must still
    // come in order.
    CDBStatement outer(m_db);
    outer.Execute(u"SELECT id FROM v ORDER BY id");
    LONG expected = 1;
    CDBStatement inner(m_db);
    while (outer.Fetch()) {
        EXPECT_EQ(outer.GetValue(0).AsLong(), expected);
        // A change and a read in the middle of the outer result.
        inner.Execute(u"UPDATE v SET n = ? WHERE id = ?", { CDBValue(expected * 10), CDBValue(expected) });
        // Each UPDATE names one id, so exactly one row changes.
        EXPECT_EQ(inner.GetRowsAffected(), 1);
        inner.Execute(u"SELECT n FROM v WHERE id = ?", { CDBValue(expected) });
        ASSERT_TRUE(inner.Fetch());
        EXPECT_EQ(inner.GetValue(0).AsLong(), expected * 10);
        ++expected;
    }
    // expected ends at 51 only if all 50 rows were fetched.
    EXPECT_EQ(expected, 51);
}

TEST_P(StatementTest, AStatementRunAgainOnTheConnectionReadsItsOwnParametersAndRows)
{
    const CString select = u"SELECT id FROM v WHERE n = ? ORDER BY id";
    {
        CDBStatement insert(m_db);
        for (LONG i = 1; i <= 6; ++i)
            insert.Execute(u"INSERT INTO v (id, n) VALUES (?, ?)", { CDBValue(i), CDBValue(i % 2) });
    }
    // Drains s and returns column 0 of each row in order.
    auto ids = [](CDBStatement& s) {
        std::vector<LONG> rows;
        while (s.Fetch())
            rows.push_back(s.GetValue(0).AsLong());
        return rows;
    };
    // Two of the same text at once share nothing; one that went hands its statement on.
    for (int round = 0; round < 3; ++round) {
        // odd and even run the same SQL text with different parameters at the same time; each must
        // get only its own rows.
        CDBStatement odd(m_db), even(m_db);
        odd.Execute(select, { CDBValue(LONG(1)) });
        even.Execute(select, { CDBValue(LONG(0)) });
        // n was set to i % 2, so ids 1, 3, 5 have n = 1 and ids 2, 4, 6 have n = 0.
        EXPECT_EQ(ids(odd), (std::vector<LONG> { 1, 3, 5 }));
        EXPECT_EQ(ids(even), (std::vector<LONG> { 2, 4, 6 }));
    }
    // A refused run leaves the statement usable; more texts than are kept change nothing.
    CDBStatement s(m_db);
    const CString update = u"UPDATE v SET id = ? WHERE nosuchcolumn = 1";
    for (int round = 0; round < 2; ++round)
        EXPECT_THROW(s.Execute(update, { CDBValue(LONG(1)) }), CDBException);
    // Forty different texts through one statement; each adds i to id 2, so round i expects i + 2.
    for (LONG i = 0; i < 40; ++i) {
        CString sql;
        sql.Format(u"SELECT %ld + id FROM v WHERE id = ?", i);
        s.Execute(sql, { CDBValue(LONG(2)) });
        ASSERT_TRUE(s.Fetch());
        EXPECT_EQ(s.GetValue(0).AsLong(), i + 2);
    }
    // After forty other texts, the first SELECT text must still bind its new parameter and return
    // its own rows.
    s.Execute(select, { CDBValue(LONG(1)) });
    EXPECT_EQ(ids(s), (std::vector<LONG> { 1, 3, 5 }));
    // Across the end of a transaction.
    m_db.BeginTrans();
    s.Execute(u"UPDATE v SET n = 1 WHERE id = ?", { CDBValue(LONG(2)) });
    m_db.CommitTrans();
    s.Execute(select, { CDBValue(LONG(1)) });
    // The committed UPDATE set n = 1 on id 2, so id 2 joins the odd rows.
    EXPECT_EQ(ids(s), (std::vector<LONG> { 1, 2, 3, 5 }));
}

TEST_P(StatementTest, ChangesReportTheRowsTheyTouched)
{
    CDBStatement s(m_db);
    s.Execute(u"INSERT INTO v (id) VALUES (1)");
    s.Execute(u"INSERT INTO v (id) VALUES (2)");
    s.Execute(u"UPDATE v SET n = 1");
    // Only the UPDATE's count is read: both inserted rows get n = 1, giving 2.
    EXPECT_EQ(s.GetRowsAffected(), 2);
    s.Execute(u"DELETE FROM v WHERE id = ?", { CDBValue(LONG(7)) });
    // No row has id 7, so a change that matches nothing reports 0 rather than failing.
    EXPECT_EQ(s.GetRowsAffected(), 0);
}

TEST_P(StatementTest, RefusalsRaiseWithTheDriversText)
{
    CDBStatement s(m_db);
    try {
        s.Execute(u"SELECT nosuchcolumn FROM v");
        FAIL();
    } catch (const CDBException& e) {
        // The driver's message must name the unknown column.
        EXPECT_NE(e.m_strError.Find(u"nosuchcolumn"), -1) << e.m_strError;
    }
    // The same statement must still work after the refusal; v is empty here, so the count is 0.
    s.Execute(u"SELECT COUNT(*) FROM v");
    ASSERT_TRUE(s.Fetch());
    EXPECT_EQ(s.GetValue(0).AsLong(), 0);
}

TEST_P(StatementTest, IntegersAreReadAndBoundWhole)
{
    // An integer of any width comes back as it was; only the 32-bit form refuses what does not fit.
    Exec(u"CREATE TABLE w (id integer, n bigint)");
    struct Case {
        LONGLONG value;
        bool fits;
    };
    // Values one past the 32-bit limits on each side, magnitude 2^32 + 1, the 32-bit limits
    // themselves, INT64_MAX and 0; fits is true only inside the 32-bit range.
    const Case cases[] = {
        { 4294967297LL, false },
        { -4294967297LL, false },
        { 2147483648LL, false },
        { -2147483649LL, false },
        { INT32_MAX, true },
        { INT32_MIN, true },
        { INT64_MAX, false },
        { 0, true },
    };
    CDBStatement s(m_db);
    LONG id = 0;
    for (const Case& c : cases)
        s.Execute(u"INSERT INTO w (id, n) VALUES (?, ?)", { CDBValue(++id), CDBValue::FromInt64(c.value) });
    s.Execute(u"SELECT n FROM w ORDER BY id");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ASSERT_TRUE(s.Fetch());
        const CDBValue& v = s.GetValue(0);
        // AsInt64 returns every value unchanged; only AsLong depends on fits.
        EXPECT_EQ(v.AsInt64(), c.value);
        EXPECT_EQ(v.FitsLong(), c.fits);
        if (c.fits) {
            EXPECT_EQ(v.AsLong(), static_cast<LONG>(c.value));
        } else {
            try {
                // Outside the 32-bit range AsLong must throw rather than cut the value down.
                v.AsLong();
                ADD_FAILURE() << "a value beyond 32 bits read as 32-bit";
            } catch (const CDBException& e) {
                EXPECT_EQ(e.m_strSQLState, CString(u"22003"));
            }
        }
    }
}

TEST_P(StatementTest, ResultsReadInBlocksKeepEveryRow)
{
    // Row counts around the end of a block of rows (at most 256), the rows read straight, with
    // another statement run in the middle of a block (the rest goes to memory), and run again
    // (the same text in the same statement and in a new one, which on SQLite takes the kept
    // preparation): NULLs on either side of a block's end, texts longer than their buffers,
    // unicode beyond the Basic Multilingual Plane.
    struct Case {
        LONG rows;
        // The row after which another statement runs (0: none).
        LONG interruptAfter;
    };
    // Row counts around the 256-row block: 255, 256, 257, then 600 (more than two blocks) read
    // straight, interrupted after row 1 and after row 255, and 513 (two blocks and one row)
    // interrupted after row 300 in the second block.
    const Case cases[] = { { 0, 0 }, { 1, 0 }, { 255, 0 }, { 256, 0 }, { 257, 0 }, { 600, 0 }, { 600, 1 }, { 600, 255 },
        { 513, 300 } };
    auto textOf = [](LONG id) {
        CString t;
        // Ids divisible by 50 get long texts, e.g. id 50 gets 300 + 350 = 650 letters; other ids
        // get id % 9 letters, 0 to 8. Odd ids end with text containing a character outside the
        // Basic Multilingual Plane, even ids with €.
        const int length = id % 50 == 0 ? 300 + id * 7 : id % 9;
        for (int i = 0; i < length; ++i)
            t += static_cast<char16_t>(u'a' + (id + i) % 26);
        t += id % 2 ? u"Grüße 𝄞" : u"€";
        return t;
    };
    // n is NULL for ids 127-129, 255-257, 383-385 and 511-513; text is NULL where isNull(id + 1),
    // i.e. ids 126-128, 254-256 and so on, so NULLs sit on both sides of each 128-row step,
    // including the 256-row block end.
    auto isNull = [](LONG id) { return id % 128 == 0 || id % 128 == 1 || id % 128 == 127; };
    const CString select = u"SELECT id, n, t FROM v WHERE id <= ? ORDER BY id";
    CDBStatement insert(m_db);
    m_db.BeginTrans();
    for (LONG id = 1; id <= 600; ++id)
        insert.Execute(u"INSERT INTO v (id, n, t) VALUES (?, ?, ?)",
            { CDBValue(id), isNull(id) ? CDBValue::Null(CDBValue::NullLong) : CDBValue(id * -3),
                isNull(id + 1) ? CDBValue::Null(CDBValue::NullText) : CDBValue(textOf(id)) });
    m_db.CommitTrans();
    // Checks every row against the generators; after row interruptAfter another statement runs on
    // the same connection, which must see all 600 rows while the rest of s still arrives intact.
    auto expectRows = [&](CDBStatement& s, const Case& c) {
        CDBStatement other(m_db);
        LONG id = 0;
        while (s.Fetch()) {
            ++id;
            ASSERT_EQ(s.GetValue(0).AsLong(), id);
            EXPECT_EQ(s.GetValue(1).IsNull(), isNull(id)) << id;
            if (!isNull(id)) {
                EXPECT_EQ(s.GetValue(1).AsLong(), id * -3) << id;
            }
            EXPECT_EQ(s.GetValue(2).IsNull(), isNull(id + 1)) << id;
            if (!isNull(id + 1)) {
                EXPECT_TRUE(s.GetValue(2).GetText() == textOf(id)) << id;
            }
            if (id == c.interruptAfter) {
                other.Execute(u"SELECT COUNT(*) FROM v");
                ASSERT_TRUE(other.Fetch());
                EXPECT_EQ(other.GetValue(0).AsLong(), 600);
            }
        }
        // The parameter of WHERE id <= ? is c.rows, so exactly that many rows must arrive.
        EXPECT_EQ(id, c.rows);
        EXPECT_FALSE(s.Fetch());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, interrupted after " << c.interruptAfter);
        CDBStatement s(m_db);
        // The same text runs twice in s and then once in a new statement, and every run must give
        // the same rows.
        for (int run = 0; run < 2; ++run) {
            s.Execute(select, { CDBValue(c.rows) });
            expectRows(s, c);
        }
        CDBStatement again(m_db);
        again.Execute(select, { CDBValue(c.rows) });
        expectRows(again, c);
    }
}

INSTANTIATE_DATABASE_TEST(StatementTest);

} // namespace

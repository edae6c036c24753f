// Recordsets: the bound columns of one table read forward, a key filter bound as a parameter,
// and changes as INSERT, UPDATE and DELETE by key with the new key read back, on every engine.
#include "platform/db/Recordset.h"
#include "platform/db/Database.h"
#include "platform/db/DBException.h"
#include "platform/db/DBStatement.h"
#include "tests/support/db/TestDatabase.h"

#include <gtest/gtest.h>

using testsupport::DatabaseTest;
using testsupport::TestEngine;

namespace {

class CQryItems : public CRecordset {
public:
    explicit CQryItems(CDatabase* pDatabase)
        : CRecordset(pDatabase)
    {
        // The count must equal the six RFX calls in DoFieldExchange; CQryMiscounted below shows
        // that Open throws when it does not.
        m_nFields = 6;
    }
    // With no filter set, Open reads every row of this table; the tests that open without
    // SetFilterID rely on that.
    CString GetDefaultSQL() override { return u"[Items]"; }
    void DoFieldExchange(CFieldExchange* pFX) override
    {
        // The key flag is what Update and Delete locate the row by, and the identity flag makes
        // Update after AddNew read the database's new key back into m_nItemID.
        RFX_Long(pFX, u"[ItemID]", m_nItemID, FX_KEY | FX_IDENTITY);
        // Width 10: TooLongTextIsRefused expects an 11-character name to fail with SQLSTATE 22001,
        // while exactly 10 characters are stored.
        RFX_Text(pFX, u"[ItemName]", m_strName, 10);
        RFX_Bool(pFX, u"[Flag]", m_bFlag);
        RFX_Long(pFX, u"[Extra]", m_nExtra);
        RFX_Text(pFX, u"[Note]", m_strNote);
        RFX_Date(pFX, u"[Stamp]", m_dtStamp);
    }
    // The filter text becomes "[ItemID] = n", as KeyFilterSelectsOneRowAndRequeryRereads checks.
    // The tests pass -1 to get an empty set, and Add expects it to be empty.
    void SetFilterID(LONG nID) { SetKeyFilter(u"[ItemID]", nID); }

    LONG m_nItemID = 0;
    CString m_strName;
    BOOL m_bFlag = FALSE;
    LONG m_nExtra = 0;
    CString m_strNote;
    // A NULL Stamp reads back as IsNull() rather than as a date.
    DBTIMESTAMP m_dtStamp;
};

class RecordsetTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // When the base fixture has skipped this engine, return before creating the table or
        // opening m_db.
        if (IsSkipped())
            return;
        const bool lite = Engine() == TestEngine::SQLite;
        // Extra's NOT NULL DEFAULT 7 is what ColumnsLeftCleanAreNotWritten reads back when Extra
        // is left out of the INSERT. The Stamp column's type name depends on the engine.
        Exec(CString(u"CREATE TABLE Items (ItemID ") + IdentityType()
            + u", ItemName varchar(10), Flag smallint, Extra integer NOT NULL DEFAULT 7, Note text, Stamp "
            + (lite ? u"datetime" : u"timestamp") + u")");
        // m_db is opened only after the table exists. The recordsets bind to m_db, while the
        // fixture's Exec sets up the data.
        m_db.OpenEx(ConnectString());
    }

    // Adds a row through the recordset and returns its new key.
    LONG Add(const CString& name, BOOL flag = FALSE)
    {
        CQryItems rs(&m_db);
        // Key -1 opens an empty set, so AddNew starts with no current row.
        rs.SetFilterID(-1);
        rs.Open();
        EXPECT_TRUE(rs.IsEOF());
        rs.AddNew();
        rs.m_strName = name;
        rs.m_bFlag = flag;
        // NewRowGetsTheKeyTheDatabaseGaveIt reads this 1 back to tell the stored row from the
        // default of 7.
        rs.m_nExtra = 1;
        rs.Update();
        // After Update, m_nItemID holds the key the database assigned.
        return rs.m_nItemID;
    }

    CDatabase m_db;
};

TEST_P(RecordsetTest, OpenReadsEveryRowAndNullsAsZero)
{
    Exec(u"INSERT INTO Items (ItemName, Flag, Extra, Note) VALUES ('a', 1, 3, 'n')");
    // Every nullable column is NULL in this row. Extra must be given because it is NOT NULL.
    Exec(u"INSERT INTO Items (ItemName, Flag, Extra, Note, Stamp) VALUES (NULL, NULL, 0, NULL, NULL)");
    CQryItems rs(&m_db);
    rs.Open();
    ASSERT_FALSE(rs.IsEOF());
    EXPECT_EQ(rs.m_strName, CString(u"a"));
    EXPECT_EQ(rs.m_bFlag, TRUE);
    EXPECT_EQ(rs.m_nExtra, 3);
    EXPECT_EQ(rs.m_strNote, CString(u"n"));
    rs.MoveNext();
    ASSERT_FALSE(rs.IsEOF());
    // NULL text reads as empty and a NULL flag as FALSE.
    EXPECT_TRUE(rs.m_strName.IsEmpty());
    EXPECT_EQ(rs.m_bFlag, FALSE);
    EXPECT_TRUE(rs.m_dtStamp.IsNull());
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());
    // Moving past the end raises rather than staying at EOF.
    EXPECT_THROW(rs.MoveNext(), CDBException);
}

TEST_P(RecordsetTest, KeyFilterSelectsOneRowAndRequeryRereads)
{
    LONG a = Add(u"a");
    LONG b = Add(u"b");
    CQryItems rs(&m_db);
    rs.SetFilterID(b);
    CString expected;
    expected.Format(u"[ItemID] = %d", b);
    EXPECT_EQ(rs.GetFilter(), expected);
    rs.Open();
    ASSERT_FALSE(rs.IsEOF());
    EXPECT_EQ(rs.m_strName, CString(u"b"));
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());
    rs.SetFilterID(a);
    // Requery re-executes with the filter as it stands now, so the set switches from row b to row
    // a.
    EXPECT_TRUE(rs.Requery());
    ASSERT_FALSE(rs.IsEOF());
    EXPECT_EQ(rs.m_strName, CString(u"a"));
    rs.SetFilterID(-1);
    rs.Requery();
    EXPECT_TRUE(rs.IsEOF());
}

TEST_P(RecordsetTest, NewRowGetsTheKeyTheDatabaseGaveIt)
{
    // A row with a far higher key exists already: the greatest key is not the new row's.
    Exec(u"INSERT INTO Items (ItemID, ItemName) VALUES (1000, 'high')");
    LONG id = Add(u"new");
    EXPECT_NE(id, 1000);
    CDBStatement s(m_db);
    // A separate statement with a bound key checks what was stored, independent of the recordset's
    // own buffers.
    s.Execute(u"SELECT ItemName, Extra FROM Items WHERE ItemID = ?", { CDBValue(id) });
    ASSERT_TRUE(s.Fetch());
    EXPECT_EQ(s.GetValue(0).AsText(), CString(u"new"));
    EXPECT_EQ(s.GetValue(1).AsLong(), 1);
}

TEST_P(RecordsetTest, ColumnsLeftCleanAreNotWritten)
{
    CQryItems rs(&m_db);
    rs.SetFilterID(-1);
    rs.Open();
    rs.AddNew();
    rs.m_strName = u"d";
    // A clean field is left out of the INSERT, so the column default 7 applies instead of
    // m_nExtra's value.
    rs.SetFieldDirty(&rs.m_nExtra, FALSE);
    rs.Update();
    const LONG id = rs.m_nItemID;
    rs.SetFilterID(id);
    rs.Requery();
    ASSERT_FALSE(rs.IsEOF());
    // The column default stands.
    EXPECT_EQ(rs.m_nExtra, 7);
    rs.Edit();
    rs.m_strName = u"e";
    rs.m_nExtra = 99;
    // The name change to "e" is dropped because the field is clean, while the dirty Extra of 99 is
    // written.
    rs.SetFieldDirty(&rs.m_strName, FALSE);
    rs.Update();
    rs.Requery();
    EXPECT_EQ(rs.m_strName, CString(u"d"));
    EXPECT_EQ(rs.m_nExtra, 99);
    // The UPDATE leaves the key column as it was.
    EXPECT_EQ(rs.m_nItemID, id);
    int notBound = 0;
    // An address that DoFieldExchange never bound is refused.
    EXPECT_THROW(rs.SetFieldDirty(&notBound), CDBException);
}

TEST_P(RecordsetTest, EditWritesTheFoundRowOnly)
{
    LONG a = Add(u"a");
    LONG b = Add(u"b");
    DBTIMESTAMP stamp;
    stamp.year = 2001;
    stamp.month = 9;
    stamp.day = 9;
    stamp.hour = 1;
    stamp.minute = 46;
    stamp.second = 40;
    CQryItems rs(&m_db);
    rs.SetFilterID(a);
    rs.Open();
    rs.Edit();
    rs.m_strName = u"A2";
    rs.m_bFlag = 5; // any non-zero flag is stored as 1
    // Note is bound with no width, so 5000 characters go through.
    rs.m_strNote = CString(u'x', 5000);
    rs.m_dtStamp = stamp;
    rs.Update();

    CQryItems all(&m_db);
    all.Open();
    int seen = 0;
    // seen counts every row. Row b keeping its name shows that the UPDATE touched only the key of
    // a.
    for (; !all.IsEOF(); all.MoveNext(), ++seen) {
        if (all.m_nItemID == a) {
            EXPECT_EQ(all.m_strName, CString(u"A2"));
            EXPECT_EQ(all.m_bFlag, TRUE);
            EXPECT_EQ(all.m_strNote.GetLength(), 5000);
            EXPECT_EQ(all.m_dtStamp, stamp);
        } else {
            EXPECT_EQ(all.m_nItemID, b);
            EXPECT_EQ(all.m_strName, CString(u"b"));
        }
    }
    EXPECT_EQ(seen, 2);
    CDBStatement s(m_db);
    // Reads the raw stored value to show that the flag of 5 became 1 in the table itself.
    s.Execute(u"SELECT Flag FROM Items WHERE ItemID = ?", { CDBValue(a) });
    ASSERT_TRUE(s.Fetch());
    EXPECT_EQ(s.GetValue(0).AsLong(), 1);
}

TEST_P(RecordsetTest, DeleteRemovesTheCurrentRow)
{
    LONG a = Add(u"a");
    LONG b = Add(u"b");
    CQryItems rs(&m_db);
    rs.SetFilterID(a);
    rs.Open();
    // The row is deleted by its key. After Requery the filter finds nothing, and Delete with no
    // current row raises.
    rs.Delete();
    rs.Requery();
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_THROW(rs.Delete(), CDBException);
    rs.SetFilterID(b);
    rs.Requery();
    EXPECT_FALSE(rs.IsEOF());
}

TEST_P(RecordsetTest, UpdateOfAVanishedRowFails)
{
    LONG a = Add(u"a");
    CQryItems rs(&m_db);
    rs.SetFilterID(a);
    rs.Open();
    // The row is removed behind the open recordset. The keyed UPDATE then matches no row, and
    // Update raises.
    Exec(u"DELETE FROM Items");
    rs.Edit();
    rs.m_strName = u"gone";
    EXPECT_THROW(rs.Update(), CDBException);
}

TEST_P(RecordsetTest, TooLongTextIsRefused)
{
    CQryItems rs(&m_db);
    rs.SetFilterID(-1);
    rs.Open();
    rs.AddNew();
    rs.m_strName = CString(u'n', 11);
    try {
        rs.Update();
        FAIL() << "an 11-character text went into a 10-character column";
    } catch (const CDBException& e) {
        EXPECT_EQ(e.m_strSQLState, CString(u"22001")) << e.m_strError;
        EXPECT_FALSE(e.m_strError.IsEmpty());
    }
    CDBStatement s(m_db);
    // A count of zero shows the refused INSERT left no row.
    s.Execute(u"SELECT COUNT(*) FROM Items");
    ASSERT_TRUE(s.Fetch());
    EXPECT_EQ(s.GetValue(0).AsLong(), 0);
    // Exactly the width is fine.
    EXPECT_NE(Add(CString(u'n', 10)), 0);
}

TEST_P(RecordsetTest, MissingTableOrColumnRaisesOnOpen)
{
    Exec(u"DROP TABLE Items");
    // Same table name but only two of the six bound columns, so Open fails on the missing ones.
    Exec(u"CREATE TABLE Items (ItemID integer, ItemName varchar(10))");
    CQryItems rs(&m_db);
    EXPECT_THROW(rs.Open(), CDBException);
    Exec(u"DROP TABLE Items");
    // With no table at all, Open also raises.
    EXPECT_THROW(rs.Open(), CDBException);
}

TEST_P(RecordsetTest, RowsOfOneRecordsetStayWhileAnotherChangesTheTable)
{
    for (int i = 0; i < 20; ++i)
        Add(u"r");
    CQryItems outer(&m_db);
    outer.Open();
    int rows = 0;
    CQryItems inner(&m_db);
    for (; !outer.IsEOF(); outer.MoveNext(), ++rows) {
        // inner is reopened and closed for each row while outer stays open. outer must still reach
        // all 20 rows despite the UPDATEs.
        inner.SetFilterID(outer.m_nItemID);
        inner.Open();
        ASSERT_FALSE(inner.IsEOF());
        inner.Edit();
        inner.m_nExtra = 500 + rows;
        inner.Update();
        inner.Close();
    }
    EXPECT_EQ(rows, 20);
}

INSTANTIATE_DATABASE_TEST(RecordsetTest);

// Keys and values beyond 32 bits, in a table whose columns hold 64 bits on every engine.
class WideRecordsetTest : public RecordsetTest {
protected:
    void SetUp() override
    {
        RecordsetTest::SetUp();
        if (IsSkipped())
            return;
        // Recreated with 64-bit key and number columns so values past the 32-bit LONG fields can
        // be stored.
        Exec(u"DROP TABLE Items");
        Exec(CString(u"CREATE TABLE Items (ItemID ")
            + (Engine() == TestEngine::SQLite ? u"INTEGER PRIMARY KEY AUTOINCREMENT"
                                              : u"bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")
            + u", ItemName varchar(10), Flag bigint, Extra bigint NOT NULL DEFAULT 7, Note text, Stamp "
            + (Engine() == TestEngine::SQLite ? u"datetime" : u"timestamp") + u")");
    }

    long Rows()
    {
        CDBStatement s(m_db);
        s.Execute(u"SELECT COUNT(*) FROM Items");
        // Gives -1 when COUNT(*) yields no row.
        return s.Fetch() ? s.GetValue(0).AsLong() : -1;
    }
};

TEST_P(WideRecordsetTest, AKeyOrValueBeyond32BitsIsAnErrorNamingItsColumn)
{
    struct Case {
        const char16_t* insert;
        const char16_t* column; // empty: the row loads
    };
    // 4294967297 is 2^32 + 1 and -2147483649 is one below the 32-bit minimum. Both must raise
    // 22003 naming their column. The third row holds the exact 32-bit extremes and loads.
    const Case cases[] = {
        { u"INSERT INTO Items (ItemID, ItemName) VALUES (4294967297, 'wraps to 1')", u"[ItemID]" },
        { u"INSERT INTO Items (ItemID, Extra) VALUES (5, -2147483649)", u"[Extra]" },
        { u"INSERT INTO Items (ItemID, Extra) VALUES (2147483647, -2147483648)", u"" },
        // A flag is true or false whatever its width.
        { u"INSERT INTO Items (ItemID, Flag) VALUES (6, 4294967296)", u"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.insert).ToUtf8());
        Exec(u"DELETE FROM Items");
        Exec(c.insert);
        CQryItems rs(&m_db);
        // An empty column name marks a case whose row must load.
        if (!*c.column) {
            ASSERT_NO_THROW(rs.Open());
            EXPECT_FALSE(rs.IsEOF());
            continue;
        }
        try {
            rs.Open();
            ADD_FAILURE() << "loaded as " << rs.m_nItemID;
        } catch (const CDBException& e) {
            EXPECT_EQ(e.m_strSQLState, CString(u"22003"));
            EXPECT_NE(e.m_strError.Find(c.column), -1) << e.m_strError;
        }
    }
    // The last case's row is still in the table: a flag of 2^32, whose low 32 bits are zero, still
    // reads as TRUE.
    CQryItems rs(&m_db);
    rs.Open();
    EXPECT_EQ(rs.m_bFlag, TRUE);
}

TEST_P(WideRecordsetTest, ANewKeyBeyond32BitsIsRefusedAndNoRowIsKept)
{
    // The last key within 32 bits is taken: the database numbers the next row beyond it.
    if (Engine() == TestEngine::SQLite)
        Exec(u"INSERT INTO Items (ItemID, ItemName) VALUES (2147483647, 'last')");
    else
        Exec(u"ALTER TABLE Items ALTER COLUMN ItemID RESTART WITH 2147483648");
    // Compared after the failed Update to show that no row beyond 32 bits was kept.
    const long before = Rows();
    CQryItems rs(&m_db);
    rs.SetFilterID(-1);
    rs.Open();
    rs.AddNew();
    rs.m_strName = u"beyond";
    try {
        rs.Update();
        ADD_FAILURE() << "stored under " << rs.m_nItemID;
    } catch (const CDBException& e) {
        EXPECT_EQ(e.m_strSQLState, CString(u"22003"));
    }
    EXPECT_EQ(Rows(), before);
}

INSTANTIATE_DATABASE_TEST(WideRecordsetTest);

class CQryMiscounted : public CQryItems {
public:
    explicit CQryMiscounted(CDatabase* p)
        : CQryItems(p)
    {
        // Six columns are bound while five are declared.
        m_nFields = 5;
    }
};

TEST(RecordsetDeclaration, ColumnCountMustMatchTheBindings)
{
    // The count check runs on SQLite alone, outside the per-engine fixture.
    testsupport::TestDatabase tdb(TestEngine::SQLite);
    CDatabase db;
    db.OpenEx(tdb.ConnectString());
    CQryMiscounted rs(&db);
    EXPECT_THROW(rs.Open(), CDBException);
}

} // namespace

// The declarations read from the schema script: the embedded script's schema and data, and how the
// reader treats statements it must skip or refuse.
#include "store/SchemaDeclarations.h"
#include "res/SchemaScript.h"

#include <gtest/gtest.h>

namespace {

// Parses the text from LoadSchemaScript and reports a failed parse, with the parser's message, as
// a test failure. It returns the declarations either way, so each caller goes on to its own
// checks.
CSchemaDeclarations ParseEmbedded()
{
    CSchemaDeclarations decl;
    CString error;
    EXPECT_TRUE(decl.Parse(LoadSchemaScript(), error)) << error;
    return decl;
}

// Counts the columns declared for a table by exact CString comparison, which is case-sensitive.
// Adding the bool result of == adds 1 for each match.
int CountColumns(const CSchemaDeclarations& decl, const char16_t* table)
{
    int n = 0;
    for (INT_PTR i = 0; i < decl.m_arrColumns.GetSize(); ++i)
        n += decl.m_arrColumns[i].m_strTableName == table;
    return n;
}

// Returns a pointer into m_arrColumns, valid only while decl is unchanged, or nullptr when the
// table has no such column.
const CSchemaColumn* FindColumn(const CSchemaDeclarations& decl, const char16_t* table, const char16_t* column)
{
    for (INT_PTR i = 0; i < decl.m_arrColumns.GetSize(); ++i)
        if (decl.m_arrColumns[i].m_strTableName == table && decl.m_arrColumns[i].m_strColumnName == column)
            return &decl.m_arrColumns[i];
    return nullptr;
}

} // namespace

// GetTableNames must list the tables in the script's order. The counts per table add up to 92
// (22+9+5+4+3+3+4+6+5+5+5+8+4+4+5). The embedded script declares no indexes and sets @ChangeColumn
// to 0.
TEST(SchemaDeclarationsTest, EmbeddedScriptDeclaresFifteenTablesInOrder)
{
    CSchemaDeclarations decl = ParseEmbedded();
    struct {
        const char16_t* table;
        int columns;
    } const expected[] = {
        { u"Locations", 22 },
        { u"TAVs", 9 },
        { u"DIDs", 5 },
        { u"ExternalNumberLength", 4 },
        { u"HandledEMails", 3 },
        { u"InternalNumbers", 3 },
        { u"Mailboxes", 4 },
        { u"LocationRestrictions", 6 },
        { u"UnHandledCallMeRequests", 5 },
        { u"ForBiddenDestinations", 5 },
        { u"GeneralSettings", 5 },
        { u"ExternalDiallers", 8 },
        { u"WebBoxes", 4 },
        { u"WebBoxVarDIDs", 4 },
        { u"QuorvexGeneralSettings", 5 },
    };
    CStringArray tables = decl.GetTableNames();
    ASSERT_EQ(tables.GetSize(), 15);
    EXPECT_EQ(decl.m_arrColumns.GetSize(), 92);
    for (INT_PTR i = 0; i < tables.GetSize(); ++i) {
        EXPECT_EQ(tables[i], expected[i].table);
        EXPECT_EQ(CountColumns(decl, expected[i].table), expected[i].columns) << CString(expected[i].table);
    }
    EXPECT_TRUE(decl.m_arrIndexes.IsEmpty());
    EXPECT_EQ(decl.m_nChangeColumn, 0);
}

// Relies on the columns of one table lying next to each other in m_arrColumns. A change of table
// name marks that table's first column, which must be its only key column.
TEST(SchemaDeclarationsTest, EveryTableHasItsFirstColumnAsSingleKey)
{
    CSchemaDeclarations decl = ParseEmbedded();
    CString previous;
    for (INT_PTR i = 0; i < decl.m_arrColumns.GetSize(); ++i) {
        const CSchemaColumn& column = decl.m_arrColumns[i];
        bool bFirst = column.m_strTableName != previous;
        EXPECT_EQ(column.m_nColumnPrimaryKey, bFirst ? 1 : 0) << column.m_strTableName << "." << column.m_strColumnName;
        previous = column.m_strTableName;
        // A NOT NULL column needs a default or an identity, or it is a key given by the inserter.
        if (column.m_nColumnNullAllowed == 0 && !bFirst) {
            EXPECT_FALSE(column.m_strColumnDefault.IsEmpty()) << column.m_strColumnName;
        }
    }
}

// Spot checks of single columns. Types given no length here read back 0, and the null, identity
// and key flags are 0 or 1. Defaults are kept as script text, so a default of two quotes stays ''
// and getdate() stays call text. The keys of HandledEMails and UnHandledCallMeRequests are not
// identities, which matches the rule in the previous test about keys given by the inserter.
TEST(SchemaDeclarationsTest, ColumnDetailsAsDeclared)
{
    CSchemaDeclarations decl = ParseEmbedded();
    struct {
        const char16_t* table;
        const char16_t* column;
        const char16_t* type;
        LONG length, nullAllowed;
        const char16_t* defaultText;
        LONG identity, key;
    } const rows[] = {
        { u"Locations", u"LocationID", u"int", 0, 0, u"", 1, 1 },
        { u"Locations", u"NumberOfRings", u"int", 0, 0, u"6", 0, 0 },
        { u"Locations", u"CLI", u"nvarchar", 20, 1, u"", 0, 0 },
        { u"Locations", u"CatiUse", u"bit", 0, 0, u"1", 0, 0 },
        { u"TAVs", u"DSN", u"nvarchar", 255, 1, u"", 0, 0 },
        { u"TAVs", u"LCRTable", u"int", 0, 1, u"1", 0, 0 },
        { u"HandledEMails", u"EMailID", u"varchar", 150, 0, u"", 0, 1 },
        { u"HandledEMails", u"TimeStamp", u"datetime", 0, 0, u"getdate()", 0, 0 },
        { u"UnHandledCallMeRequests", u"CallID", u"int", 0, 0, u"", 0, 1 },
        { u"UnHandledCallMeRequests", u"ParameterList", u"nvarchar", 1000, 1, u"", 0, 0 },
        { u"ForBiddenDestinations", u"RestrictionID", u"int", 0, 0, u"0", 0, 0 },
        { u"GeneralSettings", u"ID", u"int", 0, 0, u"0", 0, 1 },
        { u"GeneralSettings", u"StringValue", u"ntext", 0, 1, u"", 0, 0 },
        { u"ExternalDiallers", u"User", u"nvarchar", 50, 1, u"", 0, 0 },
        { u"WebBoxes", u"Subject", u"varchar", 50, 0, u"''", 0, 0 },
        { u"QuorvexGeneralSettings", u"DateTimeValue", u"datetime", 0, 1, u"", 0, 0 },
    };
    for (const auto& row : rows) {
        const CSchemaColumn* column = FindColumn(decl, row.table, row.column);
        ASSERT_NE(column, nullptr) << CString(row.column);
        EXPECT_EQ(column->m_strColumnType, row.type) << CString(row.column);
        EXPECT_EQ(column->m_nColumnLength, row.length) << CString(row.column);
        EXPECT_EQ(column->m_nColumnNullAllowed, row.nullAllowed) << CString(row.column);
        EXPECT_EQ(column->m_strColumnDefault, row.defaultText) << CString(row.column);
        EXPECT_EQ(column->m_nColumnIdentity, row.identity) << CString(row.column);
        EXPECT_EQ(column->m_nColumnPrimaryKey, row.key) << CString(row.column);
    }
}

// Twenty default rows: the nine listed here first, then eleven ExternalNumberLength rows. Every
// row is of type SDT_DEFAULT and names its own table as the related table. Fields and Values hold
// the column list and the SQL value list exactly as the script wrote them, quotes included.
TEST(SchemaDeclarationsTest, EmbeddedScriptDeclaresTheTwentyDefaultRows)
{
    CSchemaDeclarations decl = ParseEmbedded();
    struct {
        const char16_t* table;
        LONG id;
        const char16_t* fields;
        const char16_t* values;
    } const rows[] = {
        { u"TAVs", 1, u"TAVName,DSN,MaxLoggedIn,ApplicationID", u"'TAV','halvorn_TAV',100,18" },
        { u"LocationRestrictions", 1, u"RestrictionName,InternalCalls,ExternalCalls,InternationalCalls,Deleted",
            u"'Internal Only',1,0,0,0" },
        { u"LocationRestrictions", 2, u"RestrictionName,InternalCalls,ExternalCalls,InternationalCalls,Deleted",
            u"'All',1,1,1,0" },
        { u"InternalNumbers", 1, u"InternalNumber,TAVID", u"'*',1" },
        { u"DIDs", 1, u"DID,TAVID,IsMaxDID,MaxDID", u"'*',1,0,0" },
        { u"GeneralSettings", 1, u"ID,Description,Value", u"1,'Default Location Restriction',1" },
        { u"GeneralSettings", 2, u"ID,Description,Value", u"2,'Default TAV',1" },
        { u"Locations", 1,
            u"LocationName,LocationType,RestrictionsID,TAVIDToStoreStats,TAVs,CatiSoftPhone,SupervisorSoftPhone,TAVIDs",
            u"'Agent VOIP',4,1,1,0,1,0,'1'" },
        { u"Locations", 2,
            u"LocationName,LocationType,RestrictionsID,TAVIDToStoreStats,TAVs,CatiSoftPhone,SupervisorSoftPhone,TAVIDs",
            u"'Supervisor VOIP',4,2,1,0,0,1,'1'" },
    };
    ASSERT_EQ(decl.m_arrData.GetSize(), 20);
    for (INT_PTR i = 0; i < decl.m_arrData.GetSize(); ++i) {
        const CSchemaData& data = decl.m_arrData[i];
        EXPECT_EQ(data.m_nDataType, SDT_DEFAULT);
        EXPECT_EQ(data.m_strRelatedTableName, data.m_strTableName);
        if (i < 9) {
            EXPECT_EQ(data.m_strTableName, rows[i].table);
            EXPECT_EQ(data.m_nDataId, rows[i].id);
            EXPECT_EQ(data.m_strFields, rows[i].fields);
            EXPECT_EQ(data.m_strValues, rows[i].values);
        } else {
            // The external number lengths: prefixes 0 to 10, DataId = prefix + 1.
            LONG prefix = static_cast<LONG>(i - 9);
            CString values;
            // For i = 9 the prefix is 0, giving the values '0',9,16 with DataId 1. The last row, i
            // = 19, has prefix 10 and DataId 11.
            values.Format(u"'%d',9,16", prefix);
            EXPECT_EQ(data.m_strTableName, u"ExternalNumberLength");
            EXPECT_EQ(data.m_nDataId, prefix + 1);
            EXPECT_EQ(data.m_strFields, u"FirstDigits,ExtensionMinLength,ExtensionMaxLength");
            EXPECT_EQ(data.m_strValues, values);
        }
    }
}

// AddDataColumns appends one DataId column for each table whose data rows here have type 2 or 3 (B
// and C). B gets only one column even though it has two rows, and A, with type 1, gets none. The
// added column is a nullable int with default 0. A second call finds the columns present and adds
// nothing.
TEST(SchemaDeclarationsTest, DataColumnOnlyForConfigAndConstantData)
{
    CSchemaDeclarations decl;
    CString error;
    // The closing DECLARE and SET lines form the generic part that Parse requires; the last test
    // shows that a script without it is refused.
    ASSERT_TRUE(decl.Parse(
        u"INSERT INTO #ColumnArray (TableName, ColumnName, ColumnType) VALUES ('A', 'X', 'int')\r\n"
        u"INSERT INTO #ColumnArray (TableName, ColumnName, ColumnType) VALUES ('B', 'X', 'int')\r\n"
        u"INSERT INTO #ColumnArray (TableName, ColumnName, ColumnType) VALUES ('C', 'X', 'int')\r\n"
        u"INSERT INTO #DataArray (TableName, DataId, DataType, Fields, [Values]) VALUES ('A', 1, 1, 'X', '1')\r\n"
        u"INSERT INTO #DataArray (TableName, DataId, DataType, Fields, [Values]) VALUES ('B', 1, 2, 'X', '1')\r\n"
        u"INSERT INTO #DataArray (TableName, DataId, DataType, Fields, [Values]) VALUES ('B', 2, 2, 'X', '2')\r\n"
        u"INSERT INTO #DataArray (TableName, DataId, DataType, Fields, [Values]) VALUES ('C', 1, 3, 'X', '5')\r\n"
        u"DECLARE @ChangeColumn int\r\nSET @ChangeColumn = 0\r\n",
        error))
        << error;
    decl.AddDataColumns();
    ASSERT_EQ(decl.m_arrColumns.GetSize(), 5);
    EXPECT_EQ(decl.m_arrColumns[3].m_strTableName, u"B");
    EXPECT_EQ(decl.m_arrColumns[4].m_strTableName, u"C");
    for (INT_PTR i = 3; i < 5; ++i) {
        EXPECT_EQ(decl.m_arrColumns[i].m_strColumnName, u"DataId");
        EXPECT_EQ(decl.m_arrColumns[i].m_strColumnType, u"int");
        EXPECT_EQ(decl.m_arrColumns[i].m_nColumnNullAllowed, 1);
        EXPECT_EQ(decl.m_arrColumns[i].m_strColumnDefault, u"0");
    }
    // A second call adds nothing.
    decl.AddDataColumns();
    EXPECT_EQ(decl.m_arrColumns.GetSize(), 5);
}

// Everything after DECLARE @ChangeColumn is ignored except the value that SET gives it, so the
// insert using @T is never read. Before that point, comments, CREATE TABLE and an INSERT ...
// SELECT add nothing and raise no error.
TEST(SchemaDeclarationsTest, ReadsOnlyDeclarationsBeforeTheGenericPart)
{
    CSchemaDeclarations decl;
    CString error;
    ASSERT_TRUE(decl.Parse(
        u"-- INSERT INTO #ColumnArray (TableName) VALUES ('Comment')\r\n"
        u"/* INSERT INTO #ColumnArray (TableName) VALUES ('Block') */\r\n"
        u"CREATE TABLE #ColumnArray (TableName varchar(64), ColumnLength int DEFAULT 0)\r\n"
        u"insert #ColumnArray (TableName, ColumnName, ColumnType, ColumnLength, ColumnDefault) "
        u"values (N'T''s', 'C', 'nvarchar', -1, '''''')\r\n"
        u"INSERT INTO #IndexArray (TableName, IndexName, ColumnName, Property) VALUES ('T''s', 'IX', NULL, 3)\r\n"
        u"INSERT INTO #IndexArray (TableName, IndexName, ColumnName, Property) VALUES ('T''s', 'IX', 'C', 1)\r\n"
        u"INSERT INTO #ColumnArray (TableName, ColumnName) SELECT TableName, 'DataId' FROM #DataArray\r\n"
        u"DECLARE @ChangeColumn int\r\n"
        u"SET @ChangeColumn = 2\r\n"
        u"INSERT INTO #ColumnArray (TableName, ColumnName, ColumnType) VALUES (@T, 'X', 'int')\r\n",
        error))
        << error;
    // The one accepted insert shows what the reader takes: lowercase insert without INTO, an N
    // prefix, doubled quotes ('T''s' gives T's, '''''' gives ''), and a negative number.
    // ColumnNullAllowed is left out of that insert and reads as 1.
    ASSERT_EQ(decl.m_arrColumns.GetSize(), 1);
    const CSchemaColumn& column = decl.m_arrColumns[0];
    EXPECT_EQ(column.m_strTableName, u"T's");
    EXPECT_EQ(column.m_nColumnLength, -1);
    EXPECT_EQ(column.m_strColumnDefault, u"''");
    EXPECT_EQ(column.m_nColumnNullAllowed, 1); // the table's default
    // A NULL ColumnName gives an index entry with m_bHasColumn false instead of an empty name, and
    // the property (3) is still read.
    ASSERT_EQ(decl.m_arrIndexes.GetSize(), 2);
    EXPECT_FALSE(decl.m_arrIndexes[0].m_bHasColumn);
    EXPECT_EQ(decl.m_arrIndexes[0].m_nProperty, 3);
    EXPECT_TRUE(decl.m_arrIndexes[1].m_bHasColumn);
    EXPECT_EQ(decl.m_arrIndexes[1].m_strColumnName, u"C");
    EXPECT_EQ(decl.m_nChangeColumn, 2);
}

TEST(SchemaDeclarationsTest, RefusesWhatItCannotRead)
{
    const char16_t* const generic = u"\r\nDECLARE @ChangeColumn int\r\nSET @ChangeColumn = 0\r\n";
    struct {
        const char16_t* script;
        const char16_t* error;
    } const cases[] = {
        { u"INSERT INTO #ColumnArray (TableName) VALUES ('open", u"Unterminated text in line 1" },
        { u"INSERT INTO #ColumnArray (TableName, ColumnName, ColumnType) VALUES ('T', 'C')",
            u"The numbers of columns and values differ in line 1" },
        { u"\r\nINSERT INTO #ColumnArray (TableName, ColumnName, ColumnType, Colour) VALUES ('T', 'C', 'int', 1)",
            u"A declaration names an unknown column or has a value of the wrong kind in line 2" },
        { u"INSERT INTO #ColumnArray (TableName, ColumnName, ColumnType, ColumnLength) VALUES ('T', 'C', 'int', '5')",
            u"A declaration names an unknown column or has a value of the wrong kind in line 1" },
        { u"INSERT INTO #ColumnArray (TableName, ColumnName, ColumnType, ColumnLength) VALUES ('T', 'C', 'int', "
          u"99999999999)",
            u"A declaration names an unknown column or has a value of the wrong kind in line 1" },
        { u"INSERT INTO #ColumnArray (TableName, ColumnName) VALUES ('T', 'C')",
            u"A column declaration lacks its table, name or type in line 1" },
        { u"INSERT INTO #DataArray (TableName, DataType, Fields, [Values]) VALUES ('T', 4, 'X', '1')",
            u"A data declaration has an unknown data type in line 1" },
        { u"INSERT INTO #Other (TableName) VALUES ('T')", u"Rows for an unknown declaration table in line 1" },
        { u"INSERT INTO #ColumnArray (TableName) VALUES (GETDATE())",
            u"A declared value is not a text, a number or NULL in line 1" },
        { u"/* never closed", u"Unterminated comment in line 1" },
    };
    for (const auto& c : cases) {
        CSchemaDeclarations decl;
        CString error;
        EXPECT_FALSE(decl.Parse(CString(c.script) + generic, error)) << CString(c.script);
        EXPECT_EQ(error, c.error) << CString(c.script);
    }
    // A script with no DECLARE @ChangeColumn at all is refused as a whole, even though its one
    // statement would otherwise be skipped.
    CSchemaDeclarations decl;
    CString error;
    EXPECT_FALSE(decl.Parse(u"SET NOCOUNT ON\r\n", error));
    EXPECT_EQ(error, u"The script has no generic part (DECLARE @ChangeColumn)");
}

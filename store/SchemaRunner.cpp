/*
 * Brings a database in line with the schema script. On SQL Server the script itself is run; on
 * other databases the declarations are parsed and applied step by step through the connection's
 * CSchemaDialect: tables and columns, primary keys, config data, default data, constant data and
 * indexes, in that order. The steps share m_decl, m_pDialect, m_arrCreated (filled by CreateTable,
 * read by AddDefaultData) and m_arrMessages, into which every report goes through Print.
 * Differences the code does not repair are reported as TO CHECK blocks.
 */
#include "store/SchemaRunner.h"

#include "platform/db/Database.h"
#include "platform/db/DBException.h"
#include "platform/db/DBStatement.h"
#include "res/SchemaScript.h"
#include "store/SchemaDialect.h"

#include <algorithm>
#include <optional>
#include <set>

namespace {

// A rule of 70 dashes framing each TO CHECK report.
const CString s_strLine(u'-', 70);
const CString s_strTab2 = u"\t\t";

CString LengthText(LONG nLength)
{
    CString text;
    // -1 prints as max, matching its meaning in the declarations; 50 prints as 50.
    if (nLength == -1)
        text = u"max";
    else
        text.Format(u"%d", nLength);
    return text;
}

CString NumberText(LONG n)
{
    CString text;
    text.Format(u"%d", n);
    return text;
}

bool SameName(const CString& a, const CString& b)
{
    return a.CompareNoCase(b) == 0;
}

} // namespace

CSchemaRunner::CSchemaRunner(CDatabase& db)
    : m_db(db)
{
}

CSchemaRunner::~CSchemaRunner() = default;

void CSchemaRunner::Run()
{
    // Uses the text that LoadSchemaScript returns.
    Run(LoadSchemaScript());
}

void CSchemaRunner::Run(const CString& strScript)
{
    CString strText = strScript;
    // A leading byte-order mark is removed before the text goes down either path.
    if (!strText.IsEmpty() && strText[0] == u'\xFEFF')
        strText.Delete(0);
    // SQL Server runs the whole script, generic part included, so nothing is parsed for it;
    // m_arrMessages is handed to ExecuteSQL.
    if (m_db.GetDialect() == DBDialect::SQLServer) {
        m_db.ExecuteSQL(strText, m_arrMessages);
        return;
    }
    m_pDialect = CSchemaDialect::Create(m_db);
    if (!m_pDialect)
        throw CDBException(CString(), u"The schema cannot be checked on this database (" + m_db.GetDBMSName() + u")");
    CString strError;
    if (!m_decl.Parse(strText, strError))
        throw CDBException(CString(), u"The schema script cannot be read: " + strError);
    // Cleared so that a second Run on the same object knows only the tables it creates itself.
    m_arrCreated.RemoveAll();
    // On a database without any of the tables the whole run is one transaction: a run broken off
    // half-way leaves nothing behind, and the next start creates it all again, default rows too.
    bool bEmpty = true;
    CStringArray tables = m_decl.GetTableNames();
    // The probe stops at the first declared table that exists; one existing table is enough to
    // apply without the outer transaction.
    for (INT_PTR t = 0; t < tables.GetSize() && bEmpty; ++t)
        bEmpty = !m_pDialect->TableExists(tables[t]);
    if (!bEmpty) {
        Apply();
        return;
    }
    CDBTransaction transaction(m_db);
    Apply();
    // Reached only when Apply finished without an exception.
    transaction.Commit();
}

void CSchemaRunner::Apply()
{
    // The change mode (@ChangeColumn other than 0) alters columns in SQL Server's terms only; here a
    // differing column is always reported and left as it is.
    m_decl.AddDataColumns();
    CheckTables();
    CheckKeys();
    AddConfigData();
    AddDefaultData();
    SetConstantData();
    CheckIndexes();
    Print(u"*******************************************");
    Print(u"*          Merivane tables checked          *");
    Print(u"*******************************************");
}

void CSchemaRunner::CheckTables()
{
    CStringArray tables = m_decl.GetTableNames();
    for (INT_PTR t = 0; t < tables.GetSize(); ++t) {
        const CString& strTable = tables[t];
        CArray<CSchemaColumn> columns;
        for (INT_PTR c = 0; c < m_decl.m_arrColumns.GetSize(); ++c)
            if (SameName(m_decl.m_arrColumns[c].m_strTableName, strTable))
                columns.Add(m_decl.m_arrColumns[c]);

        // A missing table is created whole and its columns are not checked further. In an existing
        // table each declared column is looked up by name without regard to case; columns the
        // database has beyond the declarations are left alone.
        if (!m_pDialect->TableExists(strTable)) {
            CreateTable(strTable, columns);
            continue;
        }
        CArray<CSchemaCurrentColumn> current = m_pDialect->ReadColumns(strTable);
        for (INT_PTR c = 0; c < columns.GetSize(); ++c) {
            const CSchemaColumn& column = columns[c];
            const CSchemaCurrentColumn* pCurrent = nullptr;
            for (INT_PTR i = 0; i < current.GetSize() && !pCurrent; ++i)
                if (SameName(current[i].m_strColumnName, column.m_strColumnName))
                    pCurrent = &current[i];
            if (!pCurrent) {
                Execute(m_pDialect->GetAddColumn(strTable, column));
                Print(u"ADDED: Column " + column.m_strColumnName + u" created in table " + strTable + u".");
            } else {
                CheckColumn(strTable, column, *pCurrent);
            }
        }
    }
}

void CSchemaRunner::CreateTable(const CString& strTable, const CArray<CSchemaColumn>& columns)
{
    // The whole table in one statement: some dialects cannot add every kind of column later (SQLite
    // refuses a key column or a non-constant default in ALTER TABLE).
    CString strSQL = u"CREATE TABLE " + m_pDialect->QuoteName(strTable) + u" (";
    // Only composite-key columns (11, 12 ...) are collected here; a column marked 1 gets its key
    // from GetColumnDefinition. Example: A marked 12 and B marked 11 sort by their last digits
    // into PRIMARY KEY (B, A); the stable sort keeps equal positions in declaration order.
    CArray<CSchemaColumn> keys;
    for (INT_PTR c = 0; c < columns.GetSize(); ++c) {
        strSQL += (c ? u", " : u"") + m_pDialect->GetColumnDefinition(columns[c]);
        if (columns[c].m_nColumnPrimaryKey > 1)
            keys.Add(columns[c]);
    }
    if (!keys.IsEmpty()) {
        std::stable_sort(&keys[0], &keys[0] + keys.GetSize(),
            [](const CSchemaColumn& a, const CSchemaColumn& b) { return a.GetKeyPosition() < b.GetKeyPosition(); });
        strSQL += u", PRIMARY KEY (";
        for (INT_PTR k = 0; k < keys.GetSize(); ++k)
            strSQL += (k ? u", " : u"") + m_pDialect->QuoteName(keys[k].m_strColumnName);
        strSQL += u")";
    }
    strSQL += u")";
    Execute(strSQL);
    // Recorded so that AddDefaultData fills this table.
    m_arrCreated.Add(strTable);
    Print(u"ADDED: Table " + strTable + u" created.");
    for (INT_PTR c = 0; c < columns.GetSize(); ++c)
        Print(u"ADDED: Column " + columns[c].m_strColumnName + u" created in table " + strTable + u".");
}

void CSchemaRunner::CheckColumn(
    const CString& strTable, const CSchemaColumn& column, const CSchemaCurrentColumn& current)
{
    const CString strType = m_pDialect->GetTypeName(column);
    const CString strDefault = m_pDialect->GetDefaultText(column);
    const LONG nLength = column.m_nColumnLength;
    // The declared type is first turned into the name the catalogue would report, so the
    // comparison is in the dialect's own terms.
    const bool bType = current.m_strType.CompareNoCase(strType) != 0;
    // A wider column is correct; an unlimited one holds any length.
    const bool bLength = !(nLength == 0 || current.m_nLength == -1 || (nLength > 0 && current.m_nLength >= nLength));
    // Any non-zero value counts as allowing nulls, so 1 and 5 compare the same.
    const bool bNull = (current.m_bNullAllowed ? 1 : 0) != (column.m_nColumnNullAllowed ? 1 : 0);
    // With no declared default, any default in the database is a difference; otherwise the texts
    // compare without regard to case.
    const bool bDefault
        = strDefault.IsEmpty() ? !current.m_strDefault.IsEmpty() : current.m_strDefault.CompareNoCase(strDefault) != 0;
    const bool bIdentity = (current.m_bIdentity ? 1 : 0) != (column.m_nColumnIdentity ? 1 : 0);
    // Only columns declared in the key have their position checked; a column that is in the
    // current key but should not be is caught by CheckKeys, where the key lengths differ.
    const bool bKey = column.m_nColumnPrimaryKey != 0 && current.m_nKeyPosition != column.GetKeyPosition();
    // A matching column prints nothing; a differing one gets a TO CHECK block listing only the
    // differing fields, and nothing is altered.
    if (!(bType || bLength || bNull || bDefault || bIdentity || bKey))
        return;

    Print(s_strLine);
    Print(u"TO CHECK: Column " + column.m_strColumnName + u" from table " + strTable);
    Print(u"  Problems: ");
    if (bType)
        Print(s_strTab2 + u"Column type:    " + current.m_strType + u"     (Should be: " + strType + u" )");
    if (bLength)
        Print(s_strTab2 + u"Column length:  " + LengthText(current.m_nLength) + u"     (Should be: "
            + LengthText(nLength) + u" )");
    if (bNull)
        Print(s_strTab2 + u"Nulls allowed:  " + NumberText(current.m_bNullAllowed ? 1 : 0) + u"     (Should be: "
            + NumberText(column.m_nColumnNullAllowed ? 1 : 0) + u" )");
    if (bDefault)
        Print(s_strTab2 + u"Default value:  '" + current.m_strDefault + u"'     (Should be: '" + strDefault + u"' )");
    if (bIdentity)
        Print(s_strTab2 + (column.m_nColumnIdentity ? u"Identity needed" : u"Identity not needed"));
    if (bKey)
        Print(s_strTab2 + u"Primary key:    "
            + (current.m_nKeyPosition ? NumberText(current.m_nKeyPosition) : CString(u"-")) + u"     (Should be: "
            + NumberText(column.GetKeyPosition()) + u" )");
    Print(s_strLine);
}

void CSchemaRunner::CheckKeys()
{
    CStringArray tables = m_decl.GetTableNames();
    for (INT_PTR t = 0; t < tables.GetSize(); ++t) {
        const CString& strTable = tables[t];
        CArray<CSchemaColumn> keys;
        for (INT_PTR c = 0; c < m_decl.m_arrColumns.GetSize(); ++c)
            if (SameName(m_decl.m_arrColumns[c].m_strTableName, strTable) && m_decl.m_arrColumns[c].m_nColumnPrimaryKey)
                keys.Add(m_decl.m_arrColumns[c]);
        // Tables without declared key columns are skipped, even when the database gives them a
        // key.
        if (keys.IsEmpty())
            continue;
        std::stable_sort(&keys[0], &keys[0] + keys.GetSize(),
            [](const CSchemaColumn& a, const CSchemaColumn& b) { return a.GetKeyPosition() < b.GetKeyPosition(); });

        CArray<CSchemaCurrentColumn> current = m_pDialect->ReadColumns(strTable);
        CStringArray currentKey;
        // The current key is rebuilt by asking for positions 1, 2, 3 ... until one is missing, so
        // it comes out in key order; a gap ends the list early.
        for (LONG nPosition = 1;; ++nPosition) {
            INT_PTR found = -1;
            for (INT_PTR i = 0; i < current.GetSize() && found < 0; ++i)
                if (current[i].m_nKeyPosition == nPosition)
                    found = i;
            if (found < 0)
                break;
            currentKey.Add(current[found].m_strColumnName);
        }
        // The same columns in the same order, compared without regard to case, leave the key as it
        // is.
        bool bSame = currentKey.GetSize() == keys.GetSize();
        for (INT_PTR k = 0; k < keys.GetSize() && bSame; ++k)
            bSame = SameName(currentKey[k], keys[k].m_strColumnName);
        if (bSame)
            continue;

        // strColumns is the bracketed form used only in messages, such as [B],[A]; names goes to
        // the dialect unquoted.
        CString strColumns;
        CStringArray names;
        for (INT_PTR k = 0; k < keys.GetSize(); ++k) {
            strColumns += (k ? u",[" : u"[") + keys[k].m_strColumnName + u"]";
            names.Add(keys[k].m_strColumnName);
        }
        bool bDone = false;
        CString strKeyName = m_pDialect->GetKeyName(strTable);
        CStringArray statements = m_pDialect->GetReplaceKey(strTable, strKeyName, names);
        // An empty statement list means the dialect cannot change this key, which leads to the TO
        // CHECK report below.
        if (!statements.IsEmpty()) {
            try {
                // Inside a transaction a refused key takes back its own statements only.
                std::optional<CDBTransaction> part;
                if (m_db.InTransaction())
                    part.emplace(m_db);
                for (INT_PTR s = 0; s < statements.GetSize(); ++s) {
                    // The first statement is echoed into the messages only when there was a
                    // current key to replace.
                    if (s == 0 && !strKeyName.IsEmpty())
                        Print(statements[s]);
                    Execute(statements[s]);
                }
                if (part)
                    part->Commit();
                bDone = true;
            } catch (const CDBException&) {
                // Reported below, as a key that still needs looking at.
            }
        }
        // bDone is set only when every statement ran without a CDBException; other exception types
        // are not caught here and leave the method.
        if (bDone) {
            Print(u"ADDED: primary key constraint created for table " + strTable + u": " + strColumns + u".");
        } else {
            Print(s_strLine);
            Print(u"TO CHECK: Check primary key for table " + strTable + u".");
            Print(u"  Expected values are: ");
            Print(u" " + s_strTab2 + u"Constraint primary key on " + strColumns + u".");
        }
    }
}

void CSchemaRunner::AddConfigData()
{
    CStringArray tables = m_decl.GetTableNames();
    for (INT_PTR t = 0; t < tables.GetSize(); ++t) {
        const CString& strTable = tables[t];
        // Config rows are added only where the table has no row with their DataId; rows whose
        // DataId is present are never updated.
        if (!m_decl.HasData(strTable, SDT_CONFIG))
            continue;
        const CString strDataId = m_pDialect->QuoteName(u"DataId");
        std::set<LONG> present;
        {
            // The braces end the reading statement before any insert runs on the connection.
            CDBStatement statement(m_db);
            // Rows with a NULL DataId are left out, so they never hide a declared ID.
            statement.Execute(u"SELECT " + strDataId + u" FROM " + m_pDialect->QuoteName(strTable) + u" WHERE "
                + strDataId + u" IS NOT NULL");
            while (statement.Fetch())
                present.insert(statement.GetValue(0).AsLong());
        }
        CArray<CSchemaData> rows;
        for (INT_PTR d = 0; d < m_decl.m_arrData.GetSize(); ++d)
            if (m_decl.m_arrData[d].m_nDataType == SDT_CONFIG && SameName(m_decl.m_arrData[d].m_strTableName, strTable)
                && !present.count(m_decl.m_arrData[d].m_nDataId))
                rows.Add(m_decl.m_arrData[d]);
        if (rows.IsEmpty())
            continue;
        // Example: declared IDs 3, 1 and 2 with 2 already present insert 1, then 3.
        std::stable_sort(&rows[0], &rows[0] + rows.GetSize(),
            [](const CSchemaData& a, const CSchemaData& b) { return a.m_nDataId < b.m_nDataId; });
        for (INT_PTR r = 0; r < rows.GetSize(); ++r) {
            // DataId is appended to the declared field and value lists: fields Name, values 'x'
            // and ID 7 give INSERT INTO <T> (<Name>,<DataId>) VALUES ('x',7).
            Execute(u"INSERT INTO " + m_pDialect->QuoteName(strTable) + u" (" + QuoteFields(rows[r].m_strFields) + u","
                + strDataId + u") VALUES (" + rows[r].m_strValues + u"," + NumberText(rows[r].m_nDataId) + u")");
            Print(
                u"ADDED DATA: Config data with ID " + NumberText(rows[r].m_nDataId) + u" in table " + strTable + u".");
        }
    }
}

void CSchemaRunner::AddDefaultData()
{
    // Each (table, related table) pair once, in the order of the declarations.
    CStringArray pairs;
    for (INT_PTR d = 0; d < m_decl.m_arrData.GetSize(); ++d) {
        const CSchemaData& data = m_decl.m_arrData[d];
        // A default row is inserted only when both its table and its related table were created in
        // this run; an empty related table name, or one that existed before, means the row is
        // skipped.
        if (data.m_nDataType != SDT_DEFAULT || !WasCreated(data.m_strTableName)
            || !WasCreated(data.m_strRelatedTableName))
            continue;
        // Only the first row of each pair starts a group; later rows of that pair were inserted
        // along with it.
        bool bSeen = false;
        for (INT_PTR p = 0; p < d && !bSeen; ++p)
            bSeen = m_decl.m_arrData[p].m_nDataType == SDT_DEFAULT
                && SameName(m_decl.m_arrData[p].m_strTableName, data.m_strTableName)
                && SameName(m_decl.m_arrData[p].m_strRelatedTableName, data.m_strRelatedTableName);
        if (bSeen)
            continue;
        CArray<CSchemaData> rows;
        for (INT_PTR r = 0; r < m_decl.m_arrData.GetSize(); ++r)
            if (m_decl.m_arrData[r].m_nDataType == SDT_DEFAULT
                && SameName(m_decl.m_arrData[r].m_strTableName, data.m_strTableName)
                && SameName(m_decl.m_arrData[r].m_strRelatedTableName, data.m_strRelatedTableName))
                rows.Add(m_decl.m_arrData[r]);
        // rows holds at least the current row, so &rows[0] is valid here.
        std::stable_sort(&rows[0], &rows[0] + rows.GetSize(),
            [](const CSchemaData& a, const CSchemaData& b) { return a.m_nDataId < b.m_nDataId; });
        for (INT_PTR r = 0; r < rows.GetSize(); ++r) {
            // Fields and values go in as declared; unlike config data, no DataId is appended.
            Execute(u"INSERT INTO " + m_pDialect->QuoteName(rows[r].m_strTableName) + u" ("
                + QuoteFields(rows[r].m_strFields) + u") VALUES (" + rows[r].m_strValues + u")");
            Print(u"ADDED DATA: Default data with ID " + NumberText(rows[r].m_nDataId) + u" in table "
                + rows[r].m_strTableName + u".");
        }
    }
}

void CSchemaRunner::SetConstantData()
{
    for (INT_PTR d = 0; d < m_decl.m_arrData.GetSize(); ++d) {
        const CSchemaData& data = m_decl.m_arrData[d];
        // Runs on every call and without WHERE, so every row gets the value: one field Flag with
        // value 1 gives UPDATE <T> SET <Flag>=1.
        if (data.m_nDataType == SDT_CONSTANT)
            Execute(u"UPDATE " + m_pDialect->QuoteName(data.m_strTableName) + u" SET " + QuoteFields(data.m_strFields)
                + u"=" + data.m_strValues);
    }
}

void CSchemaRunner::CheckIndexes()
{
    // An index that exists is left as it is; only a missing one is created.
    for (INT_PTR i = 0; i < m_decl.m_arrIndexes.GetSize(); ++i) {
        const CSchemaIndex& first = m_decl.m_arrIndexes[i];
        bool bSeen = false;
        // Only the first row of each (table, index) pair starts a group; the rest are gathered
        // below.
        for (INT_PTR p = 0; p < i && !bSeen; ++p)
            bSeen = SameName(m_decl.m_arrIndexes[p].m_strTableName, first.m_strTableName)
                && SameName(m_decl.m_arrIndexes[p].m_strIndexName, first.m_strIndexName);
        if (bSeen)
            continue;
        // Example: rows (T, IX, NULL, 1), (T, IX, A, 0) and (T, IX, B, 5) give CREATE UNIQUE INDEX
        // on T (A ASC, B DESC).
        LONG nProperty = 0;
        CString strColumns;
        CString strQuoted;
        // Every later row of the same pair counts: the row without a column sets the properties,
        // and each column row adds one key column in declaration order.
        for (INT_PTR k = i; k < m_decl.m_arrIndexes.GetSize(); ++k) {
            const CSchemaIndex& row = m_decl.m_arrIndexes[k];
            if (!SameName(row.m_strTableName, first.m_strTableName)
                || !SameName(row.m_strIndexName, first.m_strIndexName))
                continue;
            if (!row.m_bHasColumn) {
                nProperty = row.m_nProperty;
                continue;
            }
            // Property 0 means ascending, any other value descending.
            const char16_t* order = row.m_nProperty == 0 ? u" ASC" : u" DESC";
            strColumns += (strColumns.IsEmpty() ? u"[" : u",[") + row.m_strColumnName + u"]" + order;
            strQuoted += (strQuoted.IsEmpty() ? u"" : u", ") + m_pDialect->QuoteName(row.m_strColumnName) + order;
        }
        // A group without column rows produces no statement.
        if (strQuoted.IsEmpty() || m_pDialect->IndexExists(first.m_strTableName, first.m_strIndexName))
            continue;
        // Clustering is SQL Server's own; elsewhere only uniqueness carries over.
        Execute(CString(nProperty == 1 || nProperty == 3 ? u"CREATE UNIQUE INDEX " : u"CREATE INDEX ")
            + m_pDialect->QuoteName(first.m_strIndexName) + u" ON " + m_pDialect->QuoteName(first.m_strTableName)
            + u" (" + strQuoted + u")");
        Print(u"CREATED INDEX: " + first.m_strIndexName + u" for table " + first.m_strTableName + u": (" + strColumns
            + u").");
    }
}

bool CSchemaRunner::WasCreated(const CString& strTable) const
{
    // A linear, case-insensitive search of the tables CreateTable made in this run.
    for (INT_PTR t = 0; t < m_arrCreated.GetSize(); ++t)
        if (SameName(m_arrCreated[t], strTable))
            return true;
    return false;
}

CString CSchemaRunner::QuoteFields(const CString& strFields) const
{
    CString strQuoted;
    int start = 0;
    // Splits on every comma, trims each part and quotes it: "Name, Value" gives the two quoted
    // names joined by a comma with no space.
    for (;;) {
        int comma = strFields.Find(u',', start);
        CString strField = comma < 0 ? strFields.Mid(start) : strFields.Mid(start, comma - start);
        strField.Trim();
        strQuoted += (strQuoted.IsEmpty() ? u"" : u",") + m_pDialect->QuoteName(strField);
        if (comma < 0)
            break;
        start = comma + 1;
    }
    return strQuoted;
}

void CSchemaRunner::Execute(const CString& strSQL)
{
    // ExecuteSQL gets no message array here, so in the stepwise path only Print adds to
    // m_arrMessages.
    m_db.ExecuteSQL(strSQL);
}

void CSchemaRunner::Print(const CString& strLine)
{
    // Messages are only collected; nothing is written out here.
    m_arrMessages.Add(strLine);
}

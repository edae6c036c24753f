/*
 * Maps the columns of one table onto members of a recordset object, and reads, inserts, updates
 * and deletes its rows through CDBStatement. Each RFX_ function records a column's name, kind and
 * flags, and three functions that load a fetched value into the member, make a parameter from it
 * and reset it. Bind collects these once from DoFieldExchange. Open selects every bound column of
 * the table, optionally filtered on one key column, and FetchRow loads each row. AddNew or Edit
 * marks the columns that Update writes, and Update builds the INSERT or UPDATE for the dialect and
 * reads a new identity key back.
 */
#include "platform/db/Recordset.h"

#include "platform/db/Database.h"
#include "platform/db/DBException.h"
#include "platform/db/DBStatement.h"

// The field keeps the address of value, so the member must outlive every use of the bound fields.
void RFX_Long(CFieldExchange* pFX, const char16_t* szName, LONG& value, DWORD flags)
{
    CFieldInfo f;
    f.m_strName = szName;
    f.m_kind = CDBValue::Long;
    f.m_dwFlags = flags;
    f.m_pValue = &value;
    f.m_pfnLoad = [](void* p, CDBValue& v) { *static_cast<LONG*>(p) = v.AsLong(); };
    f.m_pfnStore = [](const void* p) { return CDBValue(*static_cast<const LONG*>(p)); };
    f.m_pfnReset = [](void* p) { *static_cast<LONG*>(p) = 0; };
    pFX->AddField(std::move(f));
}

void RFX_Text(CFieldExchange* pFX, const char16_t* szName, CString& value, int nMaxLength, DWORD flags)
{
    CFieldInfo f;
    f.m_strName = szName;
    f.m_kind = CDBValue::Text;
    f.m_dwFlags = flags;
    f.m_nMaxLength = nMaxLength;
    f.m_pValue = &value;
    f.m_pfnLoad = [](void* p, CDBValue& v) { *static_cast<CString*>(p) = v.TakeText(); };
    // An empty text is written as an empty text, not NULL: some columns take no NULL.
    f.m_pfnStore = [](const void* p) { return CDBValue(*static_cast<const CString*>(p)); };
    f.m_pfnReset = [](void* p) { static_cast<CString*>(p)->Empty(); };
    pFX->AddField(std::move(f));
}

void RFX_Bool(CFieldExchange* pFX, const char16_t* szName, BOOL& value, DWORD flags)
{
    CFieldInfo f;
    f.m_strName = szName;
    f.m_kind = CDBValue::Long;
    f.m_dwFlags = flags;
    f.m_pValue = &value;
    // Any nonzero stored number loads as TRUE. Store writes 1 or 0 as a Long, so a BOOL holding -1
    // is written as 1.
    f.m_pfnLoad = [](void* p, CDBValue& v) { *static_cast<BOOL*>(p) = v.AsInt64() != 0 ? TRUE : FALSE; };
    f.m_pfnStore = [](const void* p) { return CDBValue(static_cast<LONG>(*static_cast<const BOOL*>(p) != 0 ? 1 : 0)); };
    f.m_pfnReset = [](void* p) { *static_cast<BOOL*>(p) = FALSE; };
    pFX->AddField(std::move(f));
}

void RFX_Date(CFieldExchange* pFX, const char16_t* szName, DBTIMESTAMP& value, DWORD flags)
{
    CFieldInfo f;
    f.m_strName = szName;
    f.m_kind = CDBValue::Timestamp;
    f.m_dwFlags = flags;
    f.m_pValue = &value;
    f.m_pfnLoad = [](void* p, CDBValue& v) { *static_cast<DBTIMESTAMP*>(p) = v.AsTimestamp(); };
    f.m_pfnStore = [](const void* p) { return CDBValue(*static_cast<const DBTIMESTAMP*>(p)); };
    f.m_pfnReset = [](void* p) { *static_cast<DBTIMESTAMP*>(p) = DBTIMESTAMP(); };
    pFX->AddField(std::move(f));
}

void RFX_Date(CFieldExchange* pFX, const char16_t* szName, COleDateTime& value, DWORD flags)
{
    CFieldInfo f;
    f.m_strName = szName;
    f.m_kind = CDBValue::Timestamp;
    f.m_dwFlags = flags;
    f.m_pValue = &value;
    f.m_pfnLoad = [](void* p, CDBValue& v) {
        COleDateTime& dt = *static_cast<COleDateTime*>(p);
        DBTIMESTAMP t = v.AsTimestamp();
        // A null timestamp loads as a COleDateTime with null status. A non-null one loads to the
        // second, and any fraction is not carried over.
        if (t.IsNull()) {
            dt = COleDateTime();
            dt.SetStatus(COleDateTime::null);
        } else {
            dt.SetDateTime(t.year, t.month, t.day, t.hour, t.minute, t.second);
        }
    };
    f.m_pfnStore = [](const void* p) {
        const COleDateTime& dt = *static_cast<const COleDateTime*>(p);
        DBTIMESTAMP t;
        // A date whose status is not valid (null or invalid) is written as a DBTIMESTAMP left at
        // its default values.
        if (dt.GetStatus() == COleDateTime::valid) {
            t.year = static_cast<SHORT>(dt.GetYear());
            t.month = static_cast<USHORT>(dt.GetMonth());
            t.day = static_cast<USHORT>(dt.GetDay());
            t.hour = static_cast<USHORT>(dt.GetHour());
            t.minute = static_cast<USHORT>(dt.GetMinute());
            t.second = static_cast<USHORT>(dt.GetSecond());
        }
        return CDBValue(t);
    };
    // Reset gives a default COleDateTime. It does not set null status.
    f.m_pfnReset = [](void* p) { *static_cast<COleDateTime*>(p) = COleDateTime(); };
    pFX->AddField(std::move(f));
}

CRecordset::CRecordset(CDatabase* pDatabase)
    : m_pDatabase(pDatabase)
{
}

CRecordset::~CRecordset() = default;

void CRecordset::Bind()
{
    // Binding happens once per object: the fields, dirty flags and key index found the first time
    // serve every later Open.
    if (!m_fields.empty())
        return;
    CFieldExchange fx;
    DoFieldExchange(&fx);
    // m_nFields must equal the number of RFX_ calls made by DoFieldExchange. A mismatch raises
    // before anything is bound.
    if (fx.Fields().size() != m_nFields)
        throw CDBException(CString(), u"The recordset binds a different number of columns than it declares");
    m_fields = std::move(fx.Fields());
    m_dirty.assign(m_fields.size(), false);
    CFieldInfo* key = KeyField();
    // The position of the first FX_KEY field, or -1 when there is none. FetchRow uses it to keep
    // the current row's key.
    m_nKeyIndex = key ? static_cast<int>(key - m_fields.data()) : -1;
}

BOOL CRecordset::Open(UINT nOpenType, const char16_t* lpszSQL, DWORD dwOptions)
{
    if (!m_pDatabase || !m_pDatabase->IsOpen())
        throw CDBException(CString(), u"The database is not open");
    // Reopening closes the previous cursor first. The statement object is kept and reused by later
    // opens.
    Close();
    Bind();
    // The argument names a table, not a query: Select quotes it as one name after FROM.
    m_strTable = lpszSQL ? CString(lpszSQL) : GetDefaultSQL();
    if (!m_pStatement)
        m_pStatement = std::make_unique<CDBStatement>(*m_pDatabase);
    Select();
    m_bOpen = TRUE;
    return TRUE;
}

void CRecordset::Select()
{
    // For fields ID and Name on table TAVs, filtered with SetKeyFilter(u"ID", 5), this builds
    // SELECT [ID], [Name] FROM [TAVs] WHERE [ID] = ? with 5 as the parameter. The names are quoted
    // for the dialect.
    CString sql = u"SELECT ";
    std::vector<CDBValue::Kind> kinds;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (i)
            sql += u", ";
        sql += m_pDatabase->QuoteName(m_fields[i].m_strName);
        kinds.push_back(m_fields[i].m_kind);
    }
    sql += u" FROM " + m_pDatabase->QuoteName(m_strTable);
    std::vector<CDBValue> params;
    if (!m_strFilterColumn.IsEmpty()) {
        sql += u" WHERE " + m_pDatabase->QuoteName(m_strFilterColumn) + u" = ?";
        params.push_back(CDBValue(m_nFilterValue));
    }
    // Tells the statement the kind of each result column, in select order, before it runs.
    m_pStatement->SetColumnKinds(std::move(kinds));
    m_pStatement->Execute(sql, params);
    m_nEditMode = noMode;
    m_bEOF = FALSE;
    FetchRow();
    // On an empty result the first fetch sets EOF, so BOF and EOF are then both TRUE.
    m_bBOF = m_bEOF;
}

void CRecordset::FetchRow()
{
    // After any fetch the current row is the fetched one, not a row added before it.
    m_bAddedRowCurrent = false;
    if (!m_pStatement->Fetch()) {
        m_bEOF = TRUE;
        // Past the last row no key is kept.
        m_currentKey = CDBValue();
        return;
    }
    for (size_t i = 0; i < m_fields.size(); ++i) {
        CDBValue& v = m_pStatement->GetValue(static_cast<int>(i));
        // The key's fetched value is copied before the load. Update and Delete find the row by
        // this copy, not by the member.
        if (static_cast<int>(i) == m_nKeyIndex)
            m_currentKey = v;
        try {
            m_fields[i].m_pfnLoad(m_fields[i].m_pValue, v);
        } catch (const CDBException& e) {
            // A number too wide for its member: the row is refused, never loaded cut to fit.
            throw CDBException(
                e.m_strSQLState, e.m_strError + u" (column " + m_fields[i].m_strName + u" of " + m_strTable + u")");
        }
    }
}

void CRecordset::Close()
{
    if (m_pStatement)
        m_pStatement->Close();
    // The fields stay bound, so a later Open skips binding.
    m_bOpen = FALSE;
    m_bEOF = TRUE;
    m_bBOF = TRUE;
    m_bAddedRowCurrent = false;
    m_nEditMode = noMode;
}

void CRecordset::MoveNext()
{
    // Moving at EOF raises instead of doing nothing.
    if (!m_bOpen || m_bEOF)
        throw CDBException(CString(), u"Attempt to move past the last row");
    m_nEditMode = noMode;
    FetchRow();
    // BOF is cleared after any move, even one that reaches EOF.
    m_bBOF = FALSE;
}

BOOL CRecordset::Requery()
{
    if (!m_bOpen)
        throw CDBException(CString(), u"The recordset is not open");
    // Runs the same select again, with the current filter, and lands on the first row.
    Select();
    return TRUE;
}

void CRecordset::SetKeyFilter(const char16_t* column, LONG value)
{
    m_strFilterColumn = column;
    m_nFilterValue = value;
    // This text is not used by the shown select: Select passes m_nFilterValue as a parameter.
    m_strFilter.Format(u"%s = %d", column, value);
}

void CRecordset::ClearFilter()
{
    m_strFilterColumn.Empty();
    // m_nFilterValue is left as it is, but Select ignores it once the column is empty.
    m_strFilter.Empty();
}

CFieldInfo* CRecordset::KeyField()
{
    // Only the first FX_KEY field counts. A later one is ignored.
    for (CFieldInfo& f : m_fields)
        if (f.m_dwFlags & FX_KEY)
            return &f;
    return nullptr;
}

CFieldInfo* CRecordset::FindField(void* pv)
{
    // A field is found by the address of its member, the reference passed to its RFX_ call.
    for (CFieldInfo& f : m_fields)
        if (f.m_pValue == pv)
            return &f;
    return nullptr;
}

void CRecordset::AddNew()
{
    if (!m_bOpen)
        throw CDBException(CString(), u"The recordset is not open");
    // Every member is reset, and every column except the identity columns is marked dirty. An
    // INSERT therefore writes reset members as 0, an empty text or a default timestamp.
    for (size_t i = 0; i < m_fields.size(); ++i) {
        m_fields[i].m_pfnReset(m_fields[i].m_pValue);
        m_dirty[i] = !(m_fields[i].m_dwFlags & FX_IDENTITY);
    }
    m_nEditMode = addnew;
}

void CRecordset::AddNewWithKey(LONG nKey)
{
    // Writing nKey into each identity member and marking it dirty makes Update take the
    // explicit-key path.
    AddNew();
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].m_dwFlags & FX_IDENTITY) {
            *static_cast<LONG*>(m_fields[i].m_pValue) = nKey;
            m_dirty[i] = true;
        }
    }
}

void CRecordset::Edit()
{
    // Edit is allowed at EOF just after Update added a row, because that row's key is then
    // current.
    if (!m_bOpen || (m_bEOF && !m_bAddedRowCurrent))
        throw CDBException(CString(), u"There is no current row to edit");
    if (!KeyField())
        throw CDBException(CString(), u"The table has no key to edit a row by");
    for (size_t i = 0; i < m_fields.size(); ++i)
        m_dirty[i] = !(m_fields[i].m_dwFlags & (FX_KEY | FX_IDENTITY));
    m_nEditMode = edit;
}

void CRecordset::SetFieldDirty(void* pv, BOOL bDirty)
{
    // A null pv sets every field, including key and identity columns.
    if (!pv) {
        for (size_t i = 0; i < m_fields.size(); ++i)
            m_dirty[i] = bDirty != FALSE;
        return;
    }
    CFieldInfo* f = FindField(pv);
    if (!f)
        throw CDBException(CString(), u"The member is not a bound column");
    m_dirty[static_cast<size_t>(f - m_fields.data())] = bDirty != FALSE;
}

void CRecordset::CancelUpdate()
{
    // The members keep the values they now hold: only the mode ends.
    m_nEditMode = noMode;
}

void CRecordset::CheckWidths()
{
    // The SQLite engine keeps any length in any column; the other servers refuse a text wider
    // than its column, and so does this layer on SQLite, with the same SQLSTATE.
    if (m_pDatabase->GetDialect() != DBDialect::SQLite)
        return;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const CFieldInfo& f = m_fields[i];
        // Only dirty text columns with a positive maximum are checked. Putting 11 characters in a
        // column of 10 raises 22001 before any SQL runs.
        if (!m_dirty[i] || f.m_kind != CDBValue::Text || f.m_nMaxLength <= 0)
            continue;
        if (static_cast<const CString*>(f.m_pValue)->GetLength() > f.m_nMaxLength) {
            CString text;
            text.Format(u"String data, right truncation: the column %s takes at most %d characters", f.m_strName,
                f.m_nMaxLength);
            throw CDBException(u"22001", text);
        }
    }
}

BOOL CRecordset::Update()
{
    if (m_nEditMode == noMode)
        throw CDBException(CString(), u"Update without AddNew or Edit");
    // The check comes before any statement, so a text that is too wide writes nothing.
    CheckWidths();
    const CString table = m_pDatabase->QuoteName(m_strTable);
    std::vector<CDBValue> params;
    CString sql;
    if (m_nEditMode == addnew) {
        CFieldInfo* identity = nullptr;
        bool bExplicitKey = false;
        CString columns, markers;
        for (size_t i = 0; i < m_fields.size(); ++i) {
            if (m_fields[i].m_dwFlags & FX_IDENTITY) {
                identity = &m_fields[i];
                // Dirty only after AddNewWithKey or SetFieldDirty, since AddNew leaves identity
                // columns clean.
                bExplicitKey = m_dirty[i];
            }
            if (!m_dirty[i])
                continue;
            if (!columns.IsEmpty()) {
                columns += u", ";
                markers += u", ";
            }
            columns += m_pDatabase->QuoteName(m_fields[i].m_strName);
            markers += u"?";
            params.push_back(m_fields[i].m_pfnStore(m_fields[i].m_pValue));
        }
        const DBDialect dialect = m_pDatabase->GetDialect();
        if (bExplicitKey) {
            // The row keeps its key: nothing to read back. SQL Server takes an explicit value
            // in an identity column only while IDENTITY_INSERT is on for the table.
            CDBStatement insert(*m_pDatabase);
            // IDENTITY_INSERT is switched off again when the insert fails, and the insert's error
            // is then raised again.
            if (dialect == DBDialect::SQLServer)
                insert.Execute(u"SET IDENTITY_INSERT " + table + u" ON");
            try {
                insert.Execute(u"INSERT INTO " + table + u" (" + columns + u") VALUES (" + markers + u")", params);
            } catch (...) {
                if (dialect == DBDialect::SQLServer)
                    insert.Execute(u"SET IDENTITY_INSERT " + table + u" OFF");
                throw;
            }
            if (dialect == DBDialect::SQLServer)
                insert.Execute(u"SET IDENTITY_INSERT " + table + u" OFF");
            // This path does not make the new row current, so Edit at EOF is refused after it.
            m_nEditMode = noMode;
            return TRUE;
        }
        // Refused before inserting, since there is no way to read the new key back.
        if (identity && dialect == DBDialect::Unknown)
            throw CDBException(CString(), u"The key of a new row cannot be read back on this database");
        sql = u"INSERT INTO " + table;
        if (!columns.IsEmpty())
            sql += u" (" + columns + u")";
        CString identityName = identity ? m_pDatabase->QuoteName(identity->m_strName) : CString();
        // SQL Server names the new key between the columns and the values.
        if (identity && dialect == DBDialect::SQLServer)
            sql += u" OUTPUT INSERTED." + identityName;
        // With no dirty column the statement is INSERT INTO table DEFAULT VALUES.
        sql += columns.IsEmpty() ? CString(u" DEFAULT VALUES") : u" VALUES (" + markers + u")";
        if (identity && dialect == DBDialect::PostgreSQL)
            sql += u" RETURNING " + identityName;
        CDBStatement insert(*m_pDatabase);
        // The one result column, the new key where there is one, is read as a Long.
        insert.SetColumnKinds({ CDBValue::Long });
        insert.Execute(sql, params);
        if (identity) {
            if (dialect == DBDialect::SQLite) {
                // The same connection's last insert: never the greatest key, which another
                // program's insert may have taken in between.
                insert.Execute(u"SELECT last_insert_rowid()");
            }
            if (!insert.Fetch())
                throw CDBException(CString(), u"The database did not report the key of the new row");
            const CDBValue newKey = insert.GetValue(0);
            insert.Close();
            // On SQLite a new key of 2147483648 is deleted again, and 22003 is raised with the key
            // in the text.
            if (!newKey.FitsLong()) {
                // The table has no key left within 32 bits (SQLite numbers on past them without
                // an error): the row is taken back, so that nothing is stored that no record can
                // name.
                insert.Execute(u"DELETE FROM " + table + u" WHERE " + identityName + u" = ?", { newKey });
                CString text;
                text.Format(u"Numeric value out of range: the new row of %s would get the key %lld, beyond 32 bits",
                    m_strTable, newKey.AsInt64());
                throw CDBException(u"22003", text);
            }
            *static_cast<LONG*>(identity->m_pValue) = newKey.AsLong();
            // Only an identity that is also FX_KEY becomes current, which lets Edit follow the
            // insert even at EOF.
            if (identity->m_dwFlags & FX_KEY) {
                m_currentKey = newKey;
                m_bAddedRowCurrent = true;
            }
        }
    } else {
        // Edit mode is entered only by Edit, which refuses a table without a key, so key is set
        // here.
        CFieldInfo* key = KeyField();
        CString assignments;
        for (size_t i = 0; i < m_fields.size(); ++i) {
            if (!m_dirty[i])
                continue;
            if (!assignments.IsEmpty())
                assignments += u", ";
            assignments += m_pDatabase->QuoteName(m_fields[i].m_strName) + u" = ?";
            params.push_back(m_fields[i].m_pfnStore(m_fields[i].m_pValue));
        }
        // With no dirty column, no statement is run.
        if (assignments.IsEmpty()) {
            m_nEditMode = noMode;
            return TRUE;
        }
        // The key goes last, matching the trailing ?. It is the fetched key, so changing the key
        // member does not redirect the update.
        params.push_back(m_currentKey);
        sql = u"UPDATE " + table + u" SET " + assignments + u" WHERE " + m_pDatabase->QuoteName(key->m_strName)
            + u" = ?";
        CDBStatement update(*m_pDatabase);
        update.Execute(sql, params);
        // No row matched the current key.
        if (update.GetRowsAffected() == 0)
            throw CDBException(CString(), u"No row was updated: the row is no longer in the table");
    }
    m_nEditMode = noMode;
    return TRUE;
}

void CRecordset::Delete()
{
    if (!m_bOpen || m_bEOF)
        throw CDBException(CString(), u"There is no current row to delete");
    CFieldInfo* key = KeyField();
    if (!key)
        throw CDBException(CString(), u"The table has no key to delete a row by");
    CDBStatement del(*m_pDatabase);
    // The cursor does not move: the members still hold the deleted row until MoveNext.
    del.Execute(u"DELETE FROM " + m_pDatabase->QuoteName(m_strTable) + u" WHERE "
            + m_pDatabase->QuoteName(key->m_strName) + u" = ?",
        { m_currentKey });
    m_nEditMode = noMode;
}

// CRecordset: the rows of one table, bound column by column to the members of a subclass (its
// DoFieldExchange names the columns in order). Opening selects exactly the bound columns, with an
// optional filter on one column whose value is a bound parameter; rows are read forward. Changes
// are parameterised INSERT, UPDATE and DELETE statements on the key column, and the key that the
// database gives a new row is read back in the dialect's own way. Every failure raises
// CDBException.
#pragma once

#include "platform/base/OleDateTime.h"
#include "platform/db/DBValue.h"

#include <memory>
#include <vector>

class CDatabase;
class CDBStatement;
class CFieldExchange;

// Flags of a bound column.
// FX_KEY: the column that Edit and Delete find the row by.
constexpr DWORD FX_KEY = 0x0001;
// FX_IDENTITY: the database numbers new rows in this column: never written, read back by Update.
constexpr DWORD FX_IDENTITY = 0x0002;

// The binding of one column: its name, how it is read and written, and the member behind it.
struct CFieldInfo {
    CString m_strName;
    CDBValue::Kind m_kind = CDBValue::Text;
    DWORD m_dwFlags = 0;
    // The widest text the column takes (0: no limit).
    int m_nMaxLength = 0;
    void* m_pValue = nullptr;
    // Copies a fetched value into the member (NULL: 0, an empty text, the null date).
    void (*m_pfnLoad)(void* member, CDBValue& value) = nullptr;
    // The member as a parameter; resets the member for AddNew.
    CDBValue (*m_pfnStore)(const void* member) = nullptr;
    void (*m_pfnReset)(void* member) = nullptr;
};

// Collects the bindings that DoFieldExchange names.
class CFieldExchange {
public:
    void AddField(CFieldInfo field) { m_fields.push_back(std::move(field)); }
    std::vector<CFieldInfo>& Fields() { return m_fields; }

private:
    std::vector<CFieldInfo> m_fields;
};

// The bindings: a 32-bit integer (a row whose number does not fit raises CDBException 22003,
// naming the column, when it is read), a text of at most nMaxLength characters (0: any length),
// a flag read as 0 or 1 (any non-zero number is 1) and written as 0 or 1, a date-time.
void RFX_Long(CFieldExchange* pFX, const char16_t* szName, LONG& value, DWORD flags = 0);
void RFX_Text(CFieldExchange* pFX, const char16_t* szName, CString& value, int nMaxLength = 0, DWORD flags = 0);
void RFX_Bool(CFieldExchange* pFX, const char16_t* szName, BOOL& value, DWORD flags = 0);
void RFX_Date(CFieldExchange* pFX, const char16_t* szName, DBTIMESTAMP& value, DWORD flags = 0);
// A date-time into the program's date type: NULL loads as a null date, a date that is not valid
// is written as NULL. Whole seconds.
void RFX_Date(CFieldExchange* pFX, const char16_t* szName, COleDateTime& value, DWORD flags = 0);

class CRecordset {
public:
    // Open types of the original class. Every type reads forward here.
    enum OpenType { dynaset = 0, snapshot = 1, dynamic = 2, forwardOnly = 3 };
    static constexpr UINT AFX_DB_USE_DEFAULT_TYPE = 0xFFFFFFFFu;

    explicit CRecordset(CDatabase* pDatabase);
    virtual ~CRecordset();
    CRecordset(const CRecordset&) = delete;
    CRecordset& operator=(const CRecordset&) = delete;

    // Selects the bound columns of the table (lpszSQL: another table name, else GetDefaultSQL),
    // filtered by the current filter, and moves to the first row. Returns TRUE.
    virtual BOOL Open(UINT nOpenType = AFX_DB_USE_DEFAULT_TYPE, const char16_t* lpszSQL = nullptr, DWORD dwOptions = 0);
    virtual void Close();
    BOOL IsOpen() const { return m_bOpen; }
    // Past the last row (or no row at all).
    BOOL IsEOF() const { return m_bEOF; }
    BOOL IsBOF() const { return m_bBOF; }
    // The next row into the members. Raises CDBException past the end.
    void MoveNext();
    // Runs the selection again with the current filter. Returns TRUE.
    BOOL Requery();

    // Starts a new row: every member reset, every column but the identity to be written.
    void AddNew();
    // Starts a new row that keeps a key it had before (a record that comes back, under its own
    // id): as AddNew, with the identity column written as nKey instead of numbered anew.
    void AddNewWithKey(LONG nKey);
    // Starts changing the current row: every column but the key to be written. The row just
    // added by AddNew and Update (its key read back) counts as the current row for this.
    void Edit();
    // Leaves a column out of (or puts it back into) the pending INSERT or UPDATE; pv is the
    // bound member, or null for every column.
    void SetFieldDirty(void* pv, BOOL bDirty = TRUE);
    // Writes the pending change. After AddNew the identity's member holds the new row's key; a
    // key beyond 32 bits is refused (CDBException 22003) and its row taken back. An UPDATE whose
    // row has gone raises CDBException. Returns TRUE.
    BOOL Update();
    void CancelUpdate();
    // Deletes the current row by its key.
    void Delete();

    // The current filter as text ("[MailboxID] = 12"), empty without one.
    const CString& GetFilter() const { return m_strFilter; }

    virtual CString GetDefaultConnect() { return u"ODBC;"; }
    // The bracketed table name ("[TAVs]").
    virtual CString GetDefaultSQL() = 0;
    // Names the bound columns in order with RFX_ calls.
    virtual void DoFieldExchange(CFieldExchange* pFX) = 0;

    // The number of bound columns; Open checks it against DoFieldExchange.
    UINT m_nFields = 0;
    UINT m_nDefaultType = dynaset;

protected:
    // Filters on column = value, the value bound as a parameter. Used by SetFilterID.
    void SetKeyFilter(const char16_t* column, LONG value);
    void ClearFilter();

    CDatabase* m_pDatabase;

private:
    enum EditMode { noMode, edit, addnew };
    void Bind();
    void Select();
    void FetchRow();
    CFieldInfo* KeyField();
    CFieldInfo* FindField(void* pv);
    void CheckWidths();

    std::vector<CFieldInfo> m_fields;
    // The position of the FX_KEY column in m_fields (-1: none).
    int m_nKeyIndex = -1;
    std::vector<bool> m_dirty;
    std::unique_ptr<CDBStatement> m_pStatement;
    CString m_strTable;
    CString m_strFilter;
    CString m_strFilterColumn;
    LONG m_nFilterValue = 0;
    CDBValue m_currentKey;
    // The row added last (its key in m_currentKey) can be edited although the set is past its end.
    bool m_bAddedRowCurrent = false;
    EditMode m_nEditMode = noMode;
    BOOL m_bOpen = FALSE;
    BOOL m_bEOF = TRUE;
    BOOL m_bBOF = TRUE;
};

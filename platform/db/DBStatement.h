// CDBStatement: one SQL statement on a CDatabase, with ? parameters bound from values (never
// spliced into the text) and its result read forward, row by row, every column in full (bound
// and fetched in blocks of rows where the driver allows it).
// Rows not yet read are moved into memory when another statement needs the connection, so
// statements may be interleaved freely. Every failure raises CDBException.
#pragma once

#include "platform/db/DBValue.h"

#include <deque>
#include <memory>
#include <vector>

class CDatabase;
class CResultReader;

class CDBStatement {
public:
    explicit CDBStatement(CDatabase& db);
    ~CDBStatement();
    CDBStatement(const CDBStatement&) = delete;
    CDBStatement& operator=(const CDBStatement&) = delete;

    // How the columns of the next result are read, by position. Columns without a kind here
    // are read by the type the driver describes (integers as Long, date-times as Timestamp,
    // everything else as Text).
    void SetColumnKinds(std::vector<CDBValue::Kind> kinds) { m_kinds = std::move(kinds); }

    // Runs sql with its ? markers taken from params in order. An earlier result of this
    // statement is dropped. Raises CDBException when the server refuses. On SQLite the prepared
    // statement is kept: running the same text again, here or in another statement of the
    // connection, skips its preparation.
    void Execute(const CString& sql, const std::vector<CDBValue>& params = {});

    // Moves to the next row of the result; FALSE (and the result closed) after the last.
    BOOL Fetch();
    // The current row's column (0-based). Valid after Fetch returned TRUE.
    CDBValue& GetValue(int column) { return m_row.at(static_cast<size_t>(column)); }
    int GetColumnCount() const { return static_cast<int>(m_names.size()); }
    // The column's name as the driver reports it.
    const CString& GetColumnName(int column) const { return m_names.at(static_cast<size_t>(column)); }
    // Rows changed by the last INSERT, UPDATE or DELETE; -1 when the driver does not know.
    LONG GetRowsAffected() const { return m_nRowsAffected; }

    // Drops the result; the statement can run again.
    void Close();

private:
    friend class CDatabase;
    // Reads every remaining row into memory and frees the connection.
    void BufferRemaining();
    void CloseCursor();
    // The connection is going away: free the handle.
    void DetachFromDatabase();
    // The handle goes back to the connection when it is prepared (and bKeep), else it is freed.
    void ReleaseHandle(bool bKeep = true);

    CDatabase* m_pDatabase;
    void* m_hstmt = nullptr;
    // The text m_hstmt is prepared with (empty: not prepared).
    CString m_strPrepared;
    bool m_bCursorOpen = false;
    std::vector<CDBValue::Kind> m_kinds;
    std::vector<CString> m_names;
    std::vector<CDBValue> m_row;
    std::deque<std::vector<CDBValue>> m_buffered;
    // Reads the open result (its bindings and block of rows live there).
    std::unique_ptr<CResultReader> m_pReader;
    LONG m_nRowsAffected = -1;
};

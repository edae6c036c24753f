// CResultReader: reads the rows of one open result of a statement handle into values, in the
// fastest way the driver allows. A driver that can read a column of any row of a block again
// (SQLGetData after SQLSetPos) gets bound column arrays fetched a block of rows a call; one that can
// read a bound column again gets bound columns fetched a row a call; any other is read column by
// column. A value longer than its bound buffer is read again whole, never cut. Private to
// platform/db (it speaks ODBC); failures raise CDBException.
#pragma once

#include "platform/db/DBValue.h"
#include "platform/db/OdbcCheck.h"

#include <memory>
#include <optional>
#include <vector>

class CResultReader {
public:
    struct Column {
        CDBValue::Kind kind = CDBValue::Text;
        // The width the driver declares, in characters for texts (0: unknown).
        SQLULEN size = 0;
    };
    // What the driver allows: its SQL_GETDATA_EXTENSIONS, and whether texts are better read as
    // UTF-8 (a driver that keeps them as UTF-8 and converts every wide read).
    struct Driver {
        SQLUINTEGER getDataExtensions = 0;
        bool bUtf8Texts = false;
    };
    enum class Mode { PerColumn, BoundRows, BoundBlocks };

    // Starts reading the result open on hstmt. The handle's rowset attributes and bindings are
    // ours until Close.
    void Open(SQLHSTMT hstmt, const std::vector<Column>& columns, const Driver& driver);
    // The next row into row; false after the last.
    bool Next(std::vector<CDBValue>& row);
    // Unbinds and puts the rowset attributes back (the cursor itself is the caller's to close),
    // so that the handle can serve another statement. Safe when nothing is open.
    void Close();

    Mode GetMode() const { return m_mode; }
    // Rows a fetch asks for (1 unless the mode is BoundBlocks).
    SQLULEN GetBlockRows() const { return m_nBlock; }

private:
    struct Binding {
        SQLSMALLINT cType = 0;
        // Bytes of one element.
        SQLLEN width = 0;
        std::unique_ptr<unsigned char[]> data;
        std::unique_ptr<SQLLEN[]> indicators;
    };

    // The C type and element width of each column.
    void PlanBindings(bool bUtf8Texts);
    // Asks for blocks of rows (1: single rows); m_nBlock is what the driver granted.
    void SetBlockRows(SQLULEN rows);
    // Allocates the arrays for m_nBlock rows and binds them; false when the driver refuses one.
    bool BindAll();
    bool FetchBlock();
    void ConvertRow(SQLULEN r, std::vector<CDBValue>& row);
    // Column c of row r of the block with SQLGetData, positioned on the row first.
    void ReadAgain(SQLULEN r, size_t c, CDBValue& value);
    // Column c of the current row with SQLGetData.
    void ReadColumn(size_t c, CDBValue& value);
    void ReadText(SQLUSMALLINT col, CDBValue& value);

    SQLHSTMT m_hstmt = SQL_NULL_HSTMT;
    Mode m_mode = Mode::PerColumn;
    std::vector<Column> m_columns;
    std::vector<Binding> m_bindings;
    SQLULEN m_nBlock = 1;
    SQLULEN m_nFetched = 0;
    SQLULEN m_nNext = 0;
    // The row of the current block positioned for SQLGetData (0: none yet).
    SQLULEN m_nPositioned = 0;
    std::unique_ptr<SQLUSMALLINT[]> m_status;
    // The first row of the block that the driver could not fetch, with its diagnostics (they are
    // gone after the next call on the handle).
    SQLULEN m_nErrorRow = 0;
    std::optional<CDBException> m_rowError;
    std::vector<char16_t> m_textBuffer;
};

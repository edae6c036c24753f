/*
 * Reads every value of each query's result through ODBC in two ways and returns how many values
 * were read, nulls included: one SQLGetData call per column of each row, or block fetches into
 * arrays bound to the columns. Each call opens one connection and one statement per query, sorts
 * each column by its SQL type into integer, timestamp or text, and copies every value into a Value
 * kept per column, as a reader of a result would. A failing ODBC call throws std::runtime_error
 * carrying the state and text of the first diagnostic record.
 */
#include "bench/db/BareOdbcFetch.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace bareodbc {

namespace {

    // Throws for every return code other than success, success with information and SQL_NO_DATA;
    // SQL_NO_DATA passes so that the fetch loops can end on it.
    void Check(SQLRETURN rc, SQLSMALLINT type, SQLHANDLE h, const char* what)
    {
        if (SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA)
            return;
        // The state is five characters and a terminator.
        SQLCHAR state[6] = {}, text[512] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        SQLGetDiagRec(type, h, 1, state, &native, text, sizeof(text), &length);
        throw std::runtime_error(
            std::string(what) + ": [" + reinterpret_cast<char*>(state) + "] " + reinterpret_cast<char*>(text));
    }

    enum class Kind { Long, Text, Timestamp };

    // The integer types, bit included, read as 64-bit integers; dates and timestamps as timestamp
    // structs; every other type, decimals and floats among them, reads as text.
    Kind KindOf(SQLSMALLINT type)
    {
        switch (type) {
        case SQL_INTEGER:
        case SQL_SMALLINT:
        case SQL_TINYINT:
        case SQL_BIT:
        case SQL_BIGINT:
            return Kind::Long;
        case SQL_TYPE_TIMESTAMP:
        case SQL_TYPE_DATE:
        case SQL_DATETIME:
            return Kind::Timestamp;
        default:
            return Kind::Text;
        }
    }

    // One column of a fetched row, kept as the reader of a result keeps it: a text in a string of
    // its own.
    struct Value {
        bool null = false;
        SQLBIGINT number = 0;
        SQL_TIMESTAMP_STRUCT stamp = {};
        std::u16string text;
    };

    struct Connection {
        SQLHENV env = SQL_NULL_HENV;
        SQLHDBC dbc = SQL_NULL_HDBC;
        explicit Connection(const std::string& connect)
        {
            // ODBC 3 behaviour is set on the environment before the connection handle is allocated
            // from it.
            SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
            SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
            SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
            // SQL_DRIVER_NOPROMPT keeps the driver from asking for anything the connection string
            // lacks.
            Check(SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(const_cast<char*>(connect.c_str())),
                      SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT),
                SQL_HANDLE_DBC, dbc, "connect");
        }
        // Frees in reverse order: disconnect, then the connection handle, then the environment it
        // came from.
        ~Connection()
        {
            SQLDisconnect(dbc);
            SQLFreeHandle(SQL_HANDLE_DBC, dbc);
            SQLFreeHandle(SQL_HANDLE_ENV, env);
        }
    };

    struct Statement {
        SQLHSTMT h = SQL_NULL_HSTMT;
        explicit Statement(SQLHDBC dbc)
        {
            Check(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &h), SQL_HANDLE_DBC, dbc, "alloc");
        }
        ~Statement() { SQLFreeHandle(SQL_HANDLE_STMT, h); }
        void Run(const std::string& sql)
        {
            Check(SQLExecDirect(h, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS),
                SQL_HANDLE_STMT, h, "execute");
        }
        // Kind and column size of each result column in order; the size only shapes the text
        // buffers of the block fetch.
        std::vector<std::pair<Kind, SQLULEN>> Columns()
        {
            SQLSMALLINT n = 0;
            Check(SQLNumResultCols(h, &n), SQL_HANDLE_STMT, h, "columns");
            std::vector<std::pair<Kind, SQLULEN>> columns;
            for (SQLUSMALLINT c = 1; c <= n; ++c) {
                SQLCHAR name[256];
                SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
                SQLULEN size = 0;
                Check(SQLDescribeCol(h, c, name, sizeof(name), &nameLength, &type, &size, &digits, &nullable),
                    SQL_HANDLE_STMT, h, "describe");
                columns.emplace_back(KindOf(type), size);
            }
            return columns;
        }
    };

} // namespace

long PerColumnFetch(const std::string& connect, const std::vector<std::string>& queries)
{
    Connection db(connect);
    long values = 0;
    // 1024 wide characters of text and the terminator the driver writes after them.
    SQLWCHAR piece[1025];
    std::vector<Value> row;
    for (const std::string& q : queries) {
        Statement s(db.dbc);
        s.Run(q);
        const auto columns = s.Columns();
        // One Value per column, reused for every row, so each fetch overwrites the last row.
        row.resize(columns.size());
        for (;;) {
            SQLRETURN rc = SQLFetch(s.h);
            Check(rc, SQL_HANDLE_STMT, s.h, "fetch");
            if (rc == SQL_NO_DATA)
                break;
            for (size_t c = 0; c < columns.size(); ++c) {
                const SQLUSMALLINT col = static_cast<SQLUSMALLINT>(c + 1);
                SQLLEN ind = 0;
                Value& v = row[c];
                switch (columns[c].first) {
                case Kind::Long:
                    Check(SQLGetData(s.h, col, SQL_C_SBIGINT, &v.number, 0, &ind), SQL_HANDLE_STMT, s.h, "get");
                    break;
                case Kind::Timestamp:
                    Check(SQLGetData(s.h, col, SQL_C_TYPE_TIMESTAMP, &v.stamp, sizeof(v.stamp), &ind), SQL_HANDLE_STMT,
                        s.h, "get");
                    break;
                case Kind::Text: {
                    std::u16string text;
                    for (;;) {
                        // A long text comes in pieces: ind is the bytes still to come, so a piece
                        // is full when ind is SQL_NO_TOTAL or at least 2050. For 3000 characters:
                        // ind 6000, append 1024; ind 3952, append 1024; ind 1904, append 952 and
                        // SQL_SUCCESS ends it, 3000 in all.
                        rc = SQLGetData(s.h, col, SQL_C_WCHAR, piece, sizeof(piece), &ind);
                        Check(rc, SQL_HANDLE_STMT, s.h, "get");
                        if (rc == SQL_NO_DATA || ind == SQL_NULL_DATA)
                            break;
                        const bool full = ind == SQL_NO_TOTAL || ind >= static_cast<SQLLEN>(sizeof(piece));
                        text.append(reinterpret_cast<const char16_t*>(piece),
                            full ? 1024 : static_cast<size_t>(ind) / sizeof(SQLWCHAR));
                        if (rc == SQL_SUCCESS || !full)
                            break;
                    }
                    v.text = std::move(text);
                    break;
                }
                }
                // For text this is the indicator of the last SQLGetData call, SQL_NULL_DATA when
                // the column is null.
                v.null = ind == SQL_NULL_DATA;
                // Counts each column of each row, null or not.
                ++values;
            }
        }
    }
    return values;
}

long BoundBlockFetch(const std::string& connect, const std::vector<std::string>& queries, int nBlock)
{
    Connection db(connect);
    long values = 0;
    const SQLULEN block = static_cast<SQLULEN>(nBlock);
    for (const std::string& q : queries) {
        Statement s(db.dbc);
        SQLULEN fetched = 0;
        // The row count, status array and array size are set before the query runs, so the result
        // is fetched in blocks of nBlock rows; fetched and status must outlive every SQLFetch of
        // this statement.
        std::vector<SQLUSMALLINT> status(block);
        Check(SQLSetStmtAttr(s.h, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(block), 0), SQL_HANDLE_STMT,
            s.h, "array size");
        Check(SQLSetStmtAttr(s.h, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0), SQL_HANDLE_STMT, s.h, "fetched");
        Check(SQLSetStmtAttr(s.h, SQL_ATTR_ROW_STATUS_PTR, status.data(), 0), SQL_HANDLE_STMT, s.h, "status");
        s.Run(q);
        const auto columns = s.Columns();
        struct Buffer {
            std::vector<unsigned char> data;
            std::vector<SQLLEN> ind;
            size_t width = 0;
        };
        std::vector<Buffer> buffers(columns.size());
        for (size_t c = 0; c < columns.size(); ++c) {
            SQLSMALLINT type;
            SQLLEN width;
            switch (columns[c].first) {
            case Kind::Long:
                type = SQL_C_SBIGINT;
                width = sizeof(SQLBIGINT);
                break;
            case Kind::Timestamp:
                type = SQL_C_TYPE_TIMESTAMP;
                width = sizeof(SQL_TIMESTAMP_STRUCT);
                break;
            default:
                type = SQL_C_WCHAR;
                // Room for the column's size in characters, held to 1 to 1024, plus the
                // terminator, in bytes: a size of 0 gives 4 bytes, a size of 5000 gives 2050.
                width = static_cast<SQLLEN>((std::clamp<SQLULEN>(columns[c].second, 1, 1024) + 1) * sizeof(SQLWCHAR));
                break;
            }
            buffers[c].width = static_cast<size_t>(width);
            // Column-wise binding: each column's buffer holds one value per row of the block, the
            // value of row r at width times r, with one indicator per row.
            buffers[c].data.resize(static_cast<size_t>(width) * block);
            buffers[c].ind.resize(block);
            Check(SQLBindCol(s.h, static_cast<SQLUSMALLINT>(c + 1), type, buffers[c].data.data(), width,
                      buffers[c].ind.data()),
                SQL_HANDLE_STMT, s.h, "bind");
        }
        std::vector<Value> row(columns.size());
        for (;;) {
            SQLRETURN rc = SQLFetch(s.h);
            Check(rc, SQL_HANDLE_STMT, s.h, "fetch");
            if (rc == SQL_NO_DATA)
                break;
            // fetched tells how many rows the last block holds, fewer than the block at the end of
            // the result.
            for (SQLULEN r = 0; r < fetched; ++r) {
                for (size_t c = 0; c < columns.size(); ++c) {
                    const Buffer& b = buffers[c];
                    const SQLLEN ind = b.ind[r];
                    const unsigned char* data = b.data.data() + b.width * r;
                    Value& v = row[c];
                    v.null = ind == SQL_NULL_DATA;
                    if (!v.null) {
                        switch (columns[c].first) {
                        case Kind::Long:
                            std::memcpy(&v.number, data, sizeof(v.number));
                            break;
                        case Kind::Timestamp:
                            std::memcpy(&v.stamp, data, sizeof(v.stamp));
                            break;
                        case Kind::Text: {
                            // A text cut to its buffer counts as read.
                            const size_t room = b.width - sizeof(SQLWCHAR);
                            // ind is the whole text's length in bytes, or negative when unknown,
                            // so beyond the room only the room is taken: with a width of 2050 that
                            // is 2048 bytes, 1024 characters.
                            const size_t bytes
                                = ind < 0 || static_cast<size_t>(ind) > room ? room : static_cast<size_t>(ind);
                            v.text = std::u16string(reinterpret_cast<const char16_t*>(data), bytes / sizeof(SQLWCHAR));
                            break;
                        }
                        }
                    }
                    // Nulls count as read values here too, as in the column-by-column fetch.
                    ++values;
                }
            }
        }
    }
    return values;
}

} // namespace bareodbc

#include "platform/db/ResultReader.h"

#include <algorithm>
#include <cstring>

using odbc::Check;

namespace {

// Rows of one block, and the most memory a block's buffers may take.
constexpr SQLULEN kBlockRows = 256;
constexpr size_t kBlockBytes = 512 * 1024;
// Texts declared wider than this (or of no declared width) get a buffer of kLongTextBound
// characters; longer values are read again whole.
constexpr SQLULEN kWidestBound = 1024;
constexpr SQLULEN kLongTextBound = 256;
// Texts are read with SQLGetData in pieces of this many characters; longer values take several calls.
constexpr size_t kTextPiece = 1024;

// The UTF-16 form of well-formed UTF-8; false for anything else (overlong forms, surrogates,
// values beyond U+10FFFF, cut sequences), which the driver converts in a way of its own.
bool DecodeUtf8(const unsigned char* s, size_t n, std::u16string& out)
{
    // Never more UTF-16 units than bytes.
    out.resize(n);
    char16_t* d = out.data();
    size_t i = 0;
    while (i < n) {
        const unsigned c = s[i];
        if (c < 0x80) {
            *d++ = static_cast<char16_t>(c);
            ++i;
            continue;
        }
        auto more = [&](size_t k) { return i + k < n && (s[i + k] & 0xC0) == 0x80; };
        if (c >= 0xC2 && c <= 0xDF && more(1)) {
            *d++ = static_cast<char16_t>(((c & 0x1F) << 6) | (s[i + 1] & 0x3F));
            i += 2;
        } else if (c >= 0xE0 && c <= 0xEF && more(1) && more(2)) {
            const unsigned c1 = s[i + 1];
            if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 >= 0xA0))
                return false;
            *d++ = static_cast<char16_t>(((c & 0x0F) << 12) | ((c1 & 0x3F) << 6) | (s[i + 2] & 0x3F));
            i += 3;
        } else if (c >= 0xF0 && c <= 0xF4 && more(1) && more(2) && more(3)) {
            const unsigned c1 = s[i + 1];
            if ((c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 >= 0x90))
                return false;
            const unsigned v
                = (((c & 0x07) << 18) | ((c1 & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F)) - 0x10000;
            *d++ = static_cast<char16_t>(0xD800 | (v >> 10));
            *d++ = static_cast<char16_t>(0xDC00 | (v & 0x3FF));
            i += 4;
        } else {
            return false;
        }
    }
    out.resize(static_cast<size_t>(d - out.data()));
    return true;
}

CDBValue::Kind NullOf(CDBValue::Kind kind)
{
    switch (kind) {
    case CDBValue::Long:
    case CDBValue::NullLong:
        return CDBValue::NullLong;
    case CDBValue::Timestamp:
    case CDBValue::NullTimestamp:
        return CDBValue::NullTimestamp;
    default:
        return CDBValue::NullText;
    }
}

DBTIMESTAMP FromOdbc(const SQL_TIMESTAMP_STRUCT& s)
{
    DBTIMESTAMP t;
    t.year = s.year;
    t.month = s.month;
    t.day = s.day;
    t.hour = s.hour;
    t.minute = s.minute;
    t.second = s.second;
    t.fraction = s.fraction;
    return t;
}

} // namespace

void CResultReader::Open(SQLHSTMT hstmt, const std::vector<Column>& columns, const Driver& driver)
{
    Close();
    m_hstmt = hstmt;
    m_columns = columns;
    // A bound column can be read again only where the driver allows SQLGetData on it; a column of
    // another row of a block only where it allows that too.
    if (!(driver.getDataExtensions & SQL_GD_BOUND))
        return;
    PlanBindings(driver.bUtf8Texts);
    if (driver.getDataExtensions & SQL_GD_BLOCK) {
        size_t rowBytes = 0;
        for (const Binding& b : m_bindings)
            rowBytes += static_cast<size_t>(b.width) + sizeof(SQLLEN);
        SetBlockRows(std::clamp<SQLULEN>(kBlockBytes / std::max<size_t>(rowBytes, 1), 1, kBlockRows));
    }
    if (!BindAll()) {
        // A type the driver will not bind: the whole result is read column by column.
        SQLFreeStmt(m_hstmt, SQL_UNBIND);
        m_bindings.clear();
        if (m_nBlock > 1)
            SetBlockRows(1);
        return;
    }
    m_mode = m_nBlock > 1 ? Mode::BoundBlocks : Mode::BoundRows;
}

void CResultReader::SetBlockRows(SQLULEN rows)
{
    if (rows <= 1) {
        SQLSetStmtAttr(m_hstmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(SQLULEN(1)), 0);
        SQLSetStmtAttr(m_hstmt, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
        SQLSetStmtAttr(m_hstmt, SQL_ATTR_ROW_STATUS_PTR, nullptr, 0);
        m_nBlock = 1;
        m_status.reset();
        return;
    }
    // A driver may grant fewer rows than asked (01S02) or refuse.
    SQLULEN granted = 0;
    if (!SQL_SUCCEEDED(SQLSetStmtAttr(m_hstmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(rows), 0))
        || !SQL_SUCCEEDED(SQLGetStmtAttr(m_hstmt, SQL_ATTR_ROW_ARRAY_SIZE, &granted, 0, nullptr)) || granted <= 1
        || granted > rows) {
        SetBlockRows(1);
        return;
    }
    m_status = std::make_unique<SQLUSMALLINT[]>(granted);
    if (!SQL_SUCCEEDED(SQLSetStmtAttr(m_hstmt, SQL_ATTR_ROWS_FETCHED_PTR, &m_nFetched, 0))
        || !SQL_SUCCEEDED(SQLSetStmtAttr(m_hstmt, SQL_ATTR_ROW_STATUS_PTR, m_status.get(), 0))) {
        SetBlockRows(1);
        return;
    }
    m_nBlock = granted;
}

void CResultReader::PlanBindings(bool bUtf8Texts)
{
    m_bindings.clear();
    m_bindings.resize(m_columns.size());
    for (size_t c = 0; c < m_columns.size(); ++c) {
        Binding& b = m_bindings[c];
        switch (m_columns[c].kind) {
        case CDBValue::Long:
        case CDBValue::NullLong:
            // 64 bits wide: the SQLite driver cuts a wider integer to 32 bits without an error,
            // which would load key 4294967297 as key 1.
            b.cType = SQL_C_SBIGINT;
            b.width = sizeof(SQLBIGINT);
            break;
        case CDBValue::Timestamp:
        case CDBValue::NullTimestamp:
            b.cType = SQL_C_TYPE_TIMESTAMP;
            b.width = sizeof(SQL_TIMESTAMP_STRUCT);
            break;
        case CDBValue::Text:
        case CDBValue::NullText: {
            const SQLULEN size = m_columns[c].size;
            const SQLULEN chars = size < 1 || size > kWidestBound ? kLongTextBound : size;
            b.cType = bUtf8Texts ? SQL_C_CHAR : SQL_C_WCHAR;
            // A declared width counts characters: up to three UTF-8 bytes each within the Basic
            // Multilingual Plane, and room for the terminating zero.
            b.width = static_cast<SQLLEN>(bUtf8Texts ? chars * 3 + 1 : (chars + 1) * sizeof(SQLWCHAR));
            break;
        }
        }
    }
}

bool CResultReader::BindAll()
{
    for (size_t c = 0; c < m_bindings.size(); ++c) {
        Binding& b = m_bindings[c];
        b.data.reset(new unsigned char[static_cast<size_t>(b.width) * m_nBlock]);
        b.indicators.reset(new SQLLEN[m_nBlock]);
        if (!SQL_SUCCEEDED(SQLBindCol(
                m_hstmt, static_cast<SQLUSMALLINT>(c + 1), b.cType, b.data.get(), b.width, b.indicators.get())))
            return false;
    }
    return true;
}

void CResultReader::Close()
{
    if (m_hstmt) {
        if (!m_bindings.empty())
            SQLFreeStmt(m_hstmt, SQL_UNBIND);
        if (m_nBlock > 1)
            SetBlockRows(1);
    }
    m_bindings.clear();
    m_status.reset();
    m_nBlock = 1;
    m_nFetched = m_nNext = m_nPositioned = 0;
    m_rowError.reset();
    m_mode = Mode::PerColumn;
    m_hstmt = SQL_NULL_HSTMT;
}

bool CResultReader::FetchBlock()
{
    m_nFetched = m_nNext = m_nPositioned = 0;
    m_rowError.reset();
    const SQLRETURN rc = Check(SQLFetch(m_hstmt), SQL_HANDLE_STMT, m_hstmt);
    if (rc == SQL_NO_DATA)
        return false;
    if (m_nBlock == 1) {
        m_nFetched = 1;
        return true;
    }
    // A row the driver could not read fails when it is reached, as it did when rows were read
    // one by one; the rows before it are read as usual.
    for (SQLULEN r = 0; r < m_nFetched; ++r) {
        if (m_status[r] == SQL_ROW_ERROR) {
            m_nErrorRow = r;
            m_rowError = odbc::MakeException(SQL_HANDLE_STMT, m_hstmt, u"A row could not be read");
            break;
        }
    }
    return m_nFetched > 0;
}

bool CResultReader::Next(std::vector<CDBValue>& row)
{
    if (m_mode == Mode::PerColumn) {
        if (Check(SQLFetch(m_hstmt), SQL_HANDLE_STMT, m_hstmt) == SQL_NO_DATA)
            return false;
        row.resize(m_columns.size());
        for (size_t c = 0; c < m_columns.size(); ++c)
            ReadColumn(c, row[c]);
        return true;
    }
    if (m_nNext >= m_nFetched && !FetchBlock())
        return false;
    const SQLULEN r = m_nNext++;
    if (m_rowError && r == m_nErrorRow)
        throw *m_rowError;
    ConvertRow(r, row);
    return true;
}

void CResultReader::ConvertRow(SQLULEN r, std::vector<CDBValue>& row)
{
    row.resize(m_columns.size());
    for (size_t c = 0; c < m_columns.size(); ++c) {
        const Binding& b = m_bindings[c];
        CDBValue& value = row[c];
        const SQLLEN ind = b.indicators[r];
        const CDBValue::Kind kind = m_columns[c].kind;
        if (ind == SQL_NULL_DATA) {
            value.SetNull(NullOf(kind));
            continue;
        }
        const unsigned char* data = b.data.get() + static_cast<size_t>(b.width) * r;
        switch (b.cType) {
        case SQL_C_SBIGINT: {
            SQLBIGINT v;
            std::memcpy(&v, data, sizeof(v));
            value.SetInt64(v);
            break;
        }
        case SQL_C_TYPE_TIMESTAMP: {
            SQL_TIMESTAMP_STRUCT t;
            std::memcpy(&t, data, sizeof(t));
            value.SetTimestamp(FromOdbc(t));
            break;
        }
        case SQL_C_WCHAR:
            // Cut to the buffer (or of a length the driver does not say): read again whole.
            if (ind < 0 || ind >= b.width)
                ReadAgain(r, c, value);
            else
                value.SetText(std::u16string(
                    reinterpret_cast<const char16_t*>(data), static_cast<size_t>(ind) / sizeof(SQLWCHAR)));
            break;
        default: {
            // The driver's UTF-8. What is cut or not well-formed is read again through the
            // driver's own wide conversion, as it always was.
            std::u16string text;
            if (ind >= 0 && ind < b.width && DecodeUtf8(data, static_cast<size_t>(ind), text))
                value.SetText(std::move(text));
            else
                ReadAgain(r, c, value);
            break;
        }
        }
    }
}

void CResultReader::ReadAgain(SQLULEN r, size_t c, CDBValue& value)
{
    if (m_nBlock > 1 && m_nPositioned != r + 1) {
        Check(SQLSetPos(m_hstmt, static_cast<SQLSETPOSIROW>(r + 1), SQL_POSITION, SQL_LOCK_NO_CHANGE), SQL_HANDLE_STMT,
            m_hstmt);
        m_nPositioned = r + 1;
    }
    ReadColumn(c, value);
}

void CResultReader::ReadColumn(size_t c, CDBValue& value)
{
    const SQLUSMALLINT col = static_cast<SQLUSMALLINT>(c + 1);
    SQLLEN ind = 0;
    switch (m_columns[c].kind) {
    case CDBValue::Long:
    case CDBValue::NullLong: {
        // Read 64 bits wide, as when bound.
        SQLBIGINT v = 0;
        Check(SQLGetData(m_hstmt, col, SQL_C_SBIGINT, &v, 0, &ind), SQL_HANDLE_STMT, m_hstmt);
        if (ind == SQL_NULL_DATA)
            value.SetNull(CDBValue::NullLong);
        else
            value.SetInt64(v);
        break;
    }
    case CDBValue::Timestamp:
    case CDBValue::NullTimestamp: {
        SQL_TIMESTAMP_STRUCT t = {};
        Check(SQLGetData(m_hstmt, col, SQL_C_TYPE_TIMESTAMP, &t, sizeof(t), &ind), SQL_HANDLE_STMT, m_hstmt);
        if (ind == SQL_NULL_DATA)
            value.SetNull(CDBValue::NullTimestamp);
        else
            value.SetTimestamp(FromOdbc(t));
        break;
    }
    case CDBValue::Text:
    case CDBValue::NullText:
        ReadText(col, value);
        break;
    }
}

void CResultReader::ReadText(SQLUSMALLINT col, CDBValue& value)
{
    // Read in pieces until the driver has no more: a long text is never cut.
    if (m_textBuffer.size() < kTextPiece + 1)
        m_textBuffer.resize(kTextPiece + 1);
    const SQLLEN bufferBytes = static_cast<SQLLEN>(m_textBuffer.size() * sizeof(SQLWCHAR));
    std::u16string text;
    for (;;) {
        SQLLEN ind = 0;
        SQLRETURN rc = Check(
            SQLGetData(m_hstmt, col, SQL_C_WCHAR, m_textBuffer.data(), bufferBytes, &ind), SQL_HANDLE_STMT, m_hstmt);
        if (rc == SQL_NO_DATA)
            break;
        if (ind == SQL_NULL_DATA) {
            value.SetNull(CDBValue::NullText);
            return;
        }
        const bool full = ind == SQL_NO_TOTAL || ind >= bufferBytes;
        // A full piece, less the terminating zero.
        text.append(m_textBuffer.data(), full ? m_textBuffer.size() - 1 : static_cast<size_t>(ind) / sizeof(SQLWCHAR));
        // SQL_SUCCESS_WITH_INFO with 01004: more of the value is left to read. A driver that
        // reports a full piece without truncation has nothing more.
        if (rc == SQL_SUCCESS || !full)
            break;
    }
    value.SetText(std::move(text));
}

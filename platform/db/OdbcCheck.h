// Private to platform/db: the ODBC headers, text conversion for SQLWCHAR and the one helper that
// turns a failing ODBC call into CDBException. Never included by a public header.
#pragma once

#include "platform/base/Array.h"
#include "platform/db/DBException.h"

// The driver manager's headers define Windows type names of their own (TCHAR as char, WCHAR as
// unsigned short, ULONG as 64-bit): rename theirs while they are read, so that ours stand.
#define TCHAR ODBC_TCHAR
#define WCHAR ODBC_WCHAR
#define ULONG ODBC_ULONG
#define LPWSTR ODBC_LPWSTR
#define LPCWSTR ODBC_LPCWSTR
#define LPTSTR ODBC_LPTSTR
#define LPCTSTR ODBC_LPCTSTR
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>
#undef TCHAR
#undef WCHAR
#undef ULONG
#undef LPWSTR
#undef LPCWSTR
#undef LPTSTR
#undef LPCTSTR

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "unixODBC's SQLWCHAR is 16-bit: texts pass unchanged");

namespace odbc {

inline SQLWCHAR* W(const CString& s)
{
    return reinterpret_cast<SQLWCHAR*>(const_cast<char16_t*>(s.GetString()));
}

inline CString FromW(const SQLWCHAR* s, size_t length)
{
    return CString(std::u16string(reinterpret_cast<const char16_t*>(s), length));
}

// The diagnostic records of handle as one exception (SQLSTATE of the first record, every text
// one a line). fallback is the text when the driver left no record.
CDBException MakeException(SQLSMALLINT handleType, SQLHANDLE handle, const char16_t* fallback);

// Appends the text of every diagnostic record of handle to messages, without the driver's
// "[vendor][component]" prefixes.
void CollectMessages(SQLSMALLINT handleType, SQLHANDLE handle, CStringArray& messages);

// The checking helper: SQL_ERROR and SQL_INVALID_HANDLE raise CDBException; with messages,
// the records of SQL_SUCCESS_WITH_INFO are collected. Returns rc otherwise (SQL_SUCCESS,
// SQL_SUCCESS_WITH_INFO, SQL_NO_DATA, SQL_NEED_DATA).
inline SQLRETURN Check(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle, CStringArray* messages = nullptr)
{
    if (rc == SQL_ERROR || rc == SQL_INVALID_HANDLE)
        throw MakeException(
            handleType, handle, rc == SQL_INVALID_HANDLE ? u"Invalid ODBC handle" : u"ODBC call failed");
    if (rc == SQL_SUCCESS_WITH_INFO && messages)
        CollectMessages(handleType, handle, *messages);
    return rc;
}

} // namespace odbc

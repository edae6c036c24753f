/*
 * Stores the diagnostics and builds what() in UTF-8 as "SQLSTATE: text", or as the text alone when
 * no SQLSTATE is given.
 */
#include "platform/db/DBException.h"

CDBException::CDBException(const CString& sqlState, const CString& error, int nativeError)
    : m_strSQLState(sqlState)
    , m_strError(error)
    , m_nNativeError(nativeError)
    , m_strWhat((sqlState.IsEmpty() ? CString(error) : sqlState + u": " + error).ToUtf8())
{
}

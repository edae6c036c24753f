// CDBException: the one error of the database layer, carrying the driver's SQLSTATE and text.
// Every failing ODBC call, and every refusal of the layer itself, raises it.
#pragma once

#include "platform/base/String.h"

#include <exception>
#include <string>

class CDBException : public std::exception {
public:
    // sqlState: the five-character SQLSTATE ("22001"), or empty when the driver gave none.
    // error: the driver's text, as message 150 shows it.
    CDBException(const CString& sqlState, const CString& error, int nativeError = 0);

    const char* what() const noexcept override { return m_strWhat.c_str(); }

    // The SQLSTATE of the first diagnostic record.
    CString m_strSQLState;
    // The texts of every diagnostic record, one a line.
    CString m_strError;
    // The driver's native error number of the first record.
    int m_nNativeError = 0;
    // The connection to the database was lost in the failing call.
    bool m_bConnectionLost = false;
    // A commit whose answer was lost, and the server could not tell afterwards whether it
    // committed: what the transaction wrote may or may not be stored.
    bool m_bOutcomeUnknown = false;

private:
    std::string m_strWhat;
};

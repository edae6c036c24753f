/*
 * Lists the driver manager's data sources through a private ODBC environment and keeps the one
 * process-wide data-source prompt. GetDataSources allocates an environment, sets ODBC 3, and calls
 * Fetch once for user sources and once for system sources, appending in that order. The handle is
 * freed on every path. The prompt lives in a function-local static that SetDataSourcePrompt swaps
 * and GetDataSourcePrompt reads.
 */
#include "platform/db/DataSources.h"

#include "platform/db/OdbcCheck.h"

namespace {

DataSourcePrompt& Prompt()
{
    // Made on first use, so it exists before any caller installs a prompt.
    static DataSourcePrompt prompt;
    return prompt;
}

void Fetch(SQLHENV henv, SQLUSMALLINT first, bool bSystem, std::vector<CDataSourceInfo>& out)
{
    // The first call uses the FIRST_USER or FIRST_SYSTEM direction; later calls use NEXT, which
    // continues that list.
    SQLUSMALLINT direction = first;
    for (;;) {
        // Names may be longer than the standard's 32 characters in the driver manager's files.
        SQLWCHAR name[256] = {};
        SQLWCHAR driver[512] = {};
        SQLSMALLINT nameLength = 0, driverLength = 0;
        SQLRETURN rc = SQLDataSourcesW(henv, direction, name, static_cast<SQLSMALLINT>(sizeof(name) / sizeof(name[0])),
            &nameLength, driver, static_cast<SQLSMALLINT>(sizeof(driver) / sizeof(driver[0])), &driverLength);
        // SQL_NO_DATA at the end of the list, or any error, ends the listing; the entries already
        // read stay.
        if (!SQL_SUCCEEDED(rc))
            break;
        direction = SQL_FETCH_NEXT;
        CDataSourceInfo info;
        // Capping the returned length at 255 keeps the read inside the buffer when the name was
        // cut, leaving room for the terminator.
        info.strName = odbc::FromW(name, std::min<size_t>(static_cast<size_t>(nameLength), 255));
        info.strDriver = odbc::FromW(driver, std::min<size_t>(static_cast<size_t>(driverLength), 511));
        info.bSystem = bSystem;
        out.push_back(info);
    }
}

} // namespace

std::vector<CDataSourceInfo> GetDataSources()
{
    std::vector<CDataSourceInfo> out;
    SQLHENV henv = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &henv)))
        return out;
    // If the version cannot be set, both Fetch calls are skipped and the list stays empty.
    if (SQL_SUCCEEDED(SQLSetEnvAttr(henv, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0))) {
        Fetch(henv, SQL_FETCH_FIRST_USER, false, out);
        Fetch(henv, SQL_FETCH_FIRST_SYSTEM, true, out);
    }
    SQLFreeHandle(SQL_HANDLE_ENV, henv);
    return out;
}

DataSourcePrompt SetDataSourcePrompt(DataSourcePrompt prompt)
{
    // The current prompt is moved out before the new one goes in, so the caller can restore it
    // later.
    DataSourcePrompt previous = std::move(Prompt());
    Prompt() = std::move(prompt);
    return previous;
}

const DataSourcePrompt& GetDataSourcePrompt()
{
    return Prompt();
}

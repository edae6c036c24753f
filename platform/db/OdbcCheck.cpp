/*
 * Reads the diagnostic records that an ODBC handle holds after a call and turns them into one
 * CDBException or into a list of informational messages. ReadDiagnostics walks the records from
 * number one until the driver returns no more. MakeException joins every text into the exception.
 * CollectMessages strips the bracketed vendor prefixes from each text and appends it.
 */
#include "platform/db/OdbcCheck.h"

#include <vector>

namespace odbc {

namespace {

    struct DiagRecord {
        CString state;
        CString text;
        SQLINTEGER native = 0;
    };

    std::vector<DiagRecord> ReadDiagnostics(SQLSMALLINT handleType, SQLHANDLE handle)
    {
        std::vector<DiagRecord> records;
        if (!handle)
            return records;
        // Records are numbered from 1. The loop stops at the first record the driver does not
        // return as a success, past the last or on an error, so a failure reading one record drops
        // the rest.
        for (SQLSMALLINT rec = 1;; ++rec) {
            SQLWCHAR state[6] = {};
            SQLINTEGER native = 0;
            std::vector<SQLWCHAR> text(512);
            SQLSMALLINT length = 0;
            SQLRETURN rc = SQLGetDiagRecW(
                handleType, handle, rec, state, &native, text.data(), static_cast<SQLSMALLINT>(text.size()), &length);
            // length counts the whole text without its terminator. A 700-character text in the 512
            // buffer comes back with length 700, so the buffer grows to 701 and the record is read
            // again.
            if (rc == SQL_SUCCESS_WITH_INFO && length >= static_cast<SQLSMALLINT>(text.size())) {
                // The text did not fit: ask again with room for all of it.
                text.resize(static_cast<size_t>(length) + 1);
                rc = SQLGetDiagRecW(handleType, handle, rec, state, &native, text.data(),
                    static_cast<SQLSMALLINT>(text.size()), &length);
            }
            if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO)
                break;
            DiagRecord r;
            // The SQLSTATE is always five characters: the sixth slot holds only the terminator.
            r.state = FromW(state, 5);
            // Taking at most size - 1 characters keeps the read inside what was copied if the text
            // was still cut short.
            r.text = FromW(text.data(), std::min<size_t>(static_cast<size_t>(length), text.size() - 1));
            r.text.TrimRight();
            r.native = native;
            records.push_back(std::move(r));
        }
        return records;
    }

    // "[unixODBC][FreeTDS][SQL Server]Changed database context" -> "Changed database context".
    CString StripVendorPrefix(const CString& text)
    {
        // Each leading "[...]" group is skipped in turn. A "[" without a closing bracket stops the
        // skipping, and that part stays in the text.
        int i = 0;
        while (i < text.GetLength() && text[i] == u'[') {
            int close = text.Find(u']', i);
            if (close < 0)
                break;
            i = close + 1;
        }
        return text.Mid(i);
    }

} // namespace

CDBException MakeException(SQLSMALLINT handleType, SQLHANDLE handle, const char16_t* fallback)
{
    std::vector<DiagRecord> records = ReadDiagnostics(handleType, handle);
    // With no record, the exception has an empty SQLSTATE and the fallback text.
    if (records.empty())
        return CDBException(CString(), fallback);
    CString text;
    for (const DiagRecord& r : records) {
        if (!text.IsEmpty())
            text += u'\n';
        text += r.text;
    }
    // The SQLSTATE and native code come from the first record only. The texts come from all
    // records, joined by newlines.
    return CDBException(records.front().state, text, records.front().native);
}

void CollectMessages(SQLSMALLINT handleType, SQLHANDLE handle, CStringArray& messages)
{
    for (const DiagRecord& r : ReadDiagnostics(handleType, handle))
        messages.Add(StripVendorPrefix(r.text));
}

} // namespace odbc

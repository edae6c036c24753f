// The schema script resource ("SQL" 1058): the Transact-SQL text that creates and checks the tables of the
// main database. Stored as UTF-16LE with a leading U+FEFF and CR LF line ends.
#pragma once

#include "platform/base/String.h"

#include <cstddef>

constexpr UINT IDR_SQL_CREATE_AND_CHECK = 1058;

// The resource's bytes exactly as stored (BOM included, no terminating null).
const unsigned char* GetSchemaScriptBytes();
std::size_t GetSchemaScriptSize();

// The script's text without the leading U+FEFF, as it is sent to the server.
CString LoadSchemaScript();

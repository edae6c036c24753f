// Readers of the program's configuration of older versions and of the main database's connect
// string. The registry key Software\Quendrel\Merivane\<section> of the original is the section
// of the configuration files (platform/sys/ConfigStore.h): the user's file, then the system's.
// Nothing is ever written.
#pragma once

#include "platform/base/String.h"
#include "platform/base/Types.h"

// Each gives FALSE and leaves out unchanged when no file sets the value.
// out = the value's number != 0.
BOOL ReadRegistryBool(LPCTSTR section, LPCTSTR name, bool& out);
// A decimal number.
BOOL ReadRegistryDword(LPCTSTR section, LPCTSTR name, DWORD& out);
BOOL ReadRegistryString(LPCTSTR section, LPCTSTR name, CString& out);

// [Settings] MainDatabase, or "DSN=Halvorn_Merivane" when it is not set.
CString GetMainDatabaseConnect();

// The path with a backslash appended when it is not empty, shorter than 259 characters and does
// not end with one already; other paths come back unchanged.
CString AddTrailingBackslash(CString path);

// The program's read-only configuration, in place of the registry: INI files with the registry's
// section and value names ([Settings] MainDatabase=..., [Views], [NQSocket]). A value is looked
// up in the user's file first ($XDG_CONFIG_HOME/Quendrel/Merivane.ini, default
// ~/.config/Quendrel/Merivane.ini), then in the system's (/etc/xdg/Quendrel/Merivane.ini).
// Nothing is ever written. A missing or unreadable file is no error: it has no values. Only
// regular files are read (links followed); one that exists but is not a regular file or cannot be
// read is named on standard error, once for as long as it stays so.
//
// File format: UTF-8 text; "[Section]" lines; "Name=Value" lines; lines starting with ';' or '#'
// are comments. Section and value names ignore case and surrounding blanks. A value loses its
// surrounding blanks; enclose it in double quotes to keep them. The first occurrence in a file
// wins. An empty value counts as not set.
#pragma once

#include "platform/base/String.h"
#include "platform/base/Types.h"

#include <string>
#include <vector>

class CConfigStore {
public:
    // The files searched, in order: the user's, then the system's, read from the environment at
    // each call unless SetSearchPaths replaced them.
    static std::vector<std::string> GetSearchPaths();
    // Replaces the files searched (tests, tools); an empty list goes back to the standard places.
    static void SetSearchPaths(const std::vector<std::string>& paths);

    // The text of [section] name from the first file that sets it; false (out untouched) when
    // no file does. pFile, when given, takes the path of that file.
    static bool ReadString(const CString& section, const CString& name, CString& out, std::string* pFile = nullptr);
    // A decimal number 0..4294967295 (blanks around it allowed). A file whose value is not such
    // a number does not set it, and the search goes on.
    static bool ReadDword(const CString& section, const CString& name, DWORD& out);
    // A number as for ReadDword: true for every number but 0.
    static bool ReadBool(const CString& section, const CString& name, bool& out);
};

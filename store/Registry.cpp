/*
 * Passes configuration reads through to CConfigStore, turning its bool results into BOOL, and
 * builds two helpers on top of them: the main database's connect string and paths ending in a
 * backslash.
 */
#include "store/Registry.h"

#include "platform/sys/ConfigStore.h"

BOOL ReadRegistryBool(LPCTSTR section, LPCTSTR name, bool& out)
{
    return CConfigStore::ReadBool(section, name, out) ? TRUE : FALSE;
}

BOOL ReadRegistryDword(LPCTSTR section, LPCTSTR name, DWORD& out)
{
    return CConfigStore::ReadDword(section, name, out) ? TRUE : FALSE;
}

BOOL ReadRegistryString(LPCTSTR section, LPCTSTR name, CString& out)
{
    return CConfigStore::ReadString(section, name, out) ? TRUE : FALSE;
}

CString GetMainDatabaseConnect()
{
    CString strConnect;
    if (ReadRegistryString(u"Settings", u"MainDatabase", strConnect))
        return strConnect;
    // Reached when no configuration file sets MainDatabase, so a fixed DSN is used instead.
    return u"DSN=Halvorn_Merivane";
}

CString AddTrailingBackslash(CString path)
{
    // The original appends in a buffer of 260 characters, leaving longer paths as they are.
    if (!path.IsEmpty() && path.GetLength() < 259 && path[path.GetLength() - 1] != u'\\')
        path += u'\\';
    return path;
}

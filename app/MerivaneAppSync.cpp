// The allowed-location sync: each Tav database learns which locations may work there.
#include "app/AllowedLocationSync.h"
#include "app/MerivaneApp.h"

namespace {

bool IsWordChar(char16_t ch)
{
    return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9') || ch == u'_';
}

} // namespace

CString CMerivaneApp::MakeTavConnectString(const CString& strDSN)
{
    // A DRIVER keyword only counts as the name of an attribute: at the start or after a ';'.
    CString upper(strDSN);
    upper.MakeUpper();
    for (int pos = upper.Find(u"DRIVER"); pos >= 0; pos = upper.Find(u"DRIVER", pos + 1)) {
        int before = pos - 1;
        while (before >= 0 && (upper[before] == u' ' || upper[before] == u'\t'))
            --before;
        if (before >= 0 && upper[before] != u';')
            continue;
        int after = pos + 6;
        if (after < upper.GetLength() && IsWordChar(upper[after]))
            continue;
        while (after < upper.GetLength() && (upper[after] == u' ' || upper[after] == u'\t'))
            ++after;
        if (after < upper.GetLength() && upper[after] == u'=')
            return strDSN;
    }
    CString connect;
    connect.Format(u"DSN=%s", strDSN);
    return connect;
}

void CMerivaneApp::SyncAllowedLocations(const CLocObject& location)
{
    CAllowedLocationSync sync;
    sync.Sync(location);
}

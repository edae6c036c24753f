/*
 * Uses two plain searches, so "UID=x;DSN=Sales" gives "Sales" because the text before "DSN=" is
 * dropped too.
 */
#include "app/records/DataSourceName.h"

CString DataSourceNameOf(const CString& strConnect)
{
    CString name = strConnect;
    const CString key(u"DSN=");
    if (int n = name.Find(key); n >= 0)
        name = name.Mid(n + key.GetLength());
    if (int n = name.Find(u';'); n >= 0)
        name = name.Left(n);
    return name;
}

/*
 * Builds a new location's name from its id with a caller's uniqueness test, and checks names
 * against the cached active locations.
 */
#include "app/LocationIDName.h"

#include "store/LocObject.h"

CString CLocationIDName::Make(const CString& name, LONG nID, const std::function<bool(const CString&)>& isUsed)
{
    CString id;
    id.Format(u"%ld", nID);
    CString result(name);
    result.Replace(u"[ID]", id);
    if (!isUsed(result))
        return result;
    // The loop has no bound; it ends at the first count that isUsed rejects.
    for (int nCount = 2;; ++nCount) {
        CString counted;
        counted.Format(u"%s (%d)", result, nCount);
        if (!isUsed(counted))
            return counted;
    }
}

bool CLocationIDName::IsActiveName(const CString& name)
{
    CLocObject::Loop loop;
    while (loop.m_pos)
        if (loop.NextPtr(true, true, INFINITE)->m_strName == name)
            return true;
    return false;
}

/*
 * Keeps the open name, empty for a null path; opening always succeeds.
 */
#include "app/BaseDoc.h"

BOOL CBaseDoc::OnOpenDocument(LPCTSTR lpszPathName)
{
    m_strOpenName = lpszPathName ? lpszPathName : u"";
    return TRUE;
}

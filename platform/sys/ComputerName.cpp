/*
 * Derives the computer name from the host name: its first dot-separated label, capped at
 * MAX_COMPUTERNAME_LENGTH characters and upper-cased.
 */
#include "platform/sys/ComputerName.h"

#include <unistd.h>

BOOL GetComputerName(CString& name)
{
    char host[256] = {};
    // Passing one byte less than the buffer keeps a final NUL even when the host name is cut
    // short.
    if (gethostname(host, sizeof host - 1) != 0)
        return FALSE;
    CString text = CString::FromUtf8(host);
    int dot = text.Find(u'.');
    if (dot >= 0)
        text = text.Left(dot);
    text = text.Left(MAX_COMPUTERNAME_LENGTH);
    text.MakeUpper();
    if (text.IsEmpty())
        return FALSE;
    name = text;
    return TRUE;
}

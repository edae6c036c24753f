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

namespace {

// The end of the field value starting at pos: the next ';' outside braces, or the end.
int ValueEnd(const CString& text, int pos)
{
    const int n = text.GetLength();
    int i = pos;
    while (i < n && text[i] == u' ')
        ++i;
    if (i < n && text[i] == u'{') {
        // "}}" stands for a brace inside the value.
        for (++i; i < n; ++i) {
            if (text[i] != u'}')
                continue;
            if (i + 1 < n && text[i + 1] == u'}')
                ++i;
            else
                break;
        }
    }
    while (i < n && text[i] != u';')
        ++i;
    return i;
}

} // namespace

CString HideConnectPassword(const CString& strConnect)
{
    CString out;
    const int n = strConnect.GetLength();
    int pos = 0;
    while (pos < n) {
        int eq = pos;
        while (eq < n && strConnect[eq] != u'=' && strConnect[eq] != u';')
            ++eq;
        if (eq == n || strConnect[eq] == u';') {
            // A part without a value ("ODBC;") stays as it is.
            out += strConnect.Mid(pos, eq + 1 - pos);
            pos = eq + 1;
            continue;
        }
        const int end = ValueEnd(strConnect, eq + 1);
        CString key = strConnect.Mid(pos, eq - pos);
        key.Trim();
        out += strConnect.Mid(pos, eq + 1 - pos);
        if (key.CompareNoCase(u"PWD") == 0 || key.CompareNoCase(u"Password") == 0)
            out += u"*****";
        else
            out += strConnect.Mid(eq + 1, end - eq - 1);
        if (end < n)
            out += u";";
        pos = end + 1;
    }
    return out;
}

#include "store/ConnectString.h"

#include <algorithm>

namespace {

// One KEY=value field: the key (blanks trimmed), where its value starts and ends (the ';' after
// it, or the end), and the text between braces as the driver reads it when the value is braced.
struct Field {
    CString key;
    int valueStart = 0;
    int valueEnd = 0;
    bool bBraced = false;
    CString braced;
};

// The end of the value starting at pos: the next ';' outside braces, or the end. A brace that is
// never closed takes the rest of the text.
int ValueEnd(const CString& text, int pos, Field& field)
{
    const int n = text.GetLength();
    int i = pos;
    while (i < n && text[i] == u' ')
        ++i;
    if (i < n && text[i] == u'{') {
        field.bBraced = true;
        for (++i; i < n; ++i) {
            if (text[i] != u'}') {
                field.braced += text[i];
                continue;
            }
            if (i + 1 < n && text[i + 1] == u'}') {
                field.braced += u'}';
                ++i;
            } else {
                break;
            }
        }
    }
    while (i < n && text[i] != u';')
        ++i;
    return i;
}

bool IsPasswordKey(const CString& key)
{
    return key.CompareNoCase(u"PWD") == 0 || key.CompareNoCase(u"Password") == 0;
}

// Calls onPart(start, end) for every stretch that is not a field value, and onField(field) for
// every field, in their order; together they cover the whole text.
template <class OnPart, class OnField> void Scan(const CString& text, OnPart&& onPart, OnField&& onField)
{
    const int n = text.GetLength();
    int pos = 0;
    while (pos < n) {
        int eq = pos;
        while (eq < n && text[eq] != u'=' && text[eq] != u';')
            ++eq;
        if (eq == n || text[eq] == u';') {
            // A part without a value ("ODBC;") stays as it is.
            onPart(pos, std::min(eq + 1, n));
            pos = eq + 1;
            continue;
        }
        Field field;
        field.key = text.Mid(pos, eq - pos);
        field.key.Trim();
        field.valueStart = eq + 1;
        field.valueEnd = ValueEnd(text, eq + 1, field);
        onPart(pos, eq + 1);
        onField(field);
        if (field.valueEnd < n)
            onPart(field.valueEnd, field.valueEnd + 1);
        pos = field.valueEnd + 1;
    }
}

} // namespace

CString CConnectString::HidePasswords(const CString& strConnect)
{
    CString out;
    Scan(
        strConnect, [&](int start, int end) { out += strConnect.Mid(start, end - start); },
        [&](const Field& field) {
            if (IsPasswordKey(field.key))
                out += u"*****";
            else
                out += strConnect.Mid(field.valueStart, field.valueEnd - field.valueStart);
        });
    return out;
}

std::vector<CString> CConnectString::Passwords(const CString& strConnect)
{
    std::vector<CString> passwords;
    Scan(
        strConnect, [](int, int) {},
        [&](const Field& field) {
            if (!IsPasswordKey(field.key))
                return;
            CString written = strConnect.Mid(field.valueStart, field.valueEnd - field.valueStart);
            if (!written.IsEmpty())
                passwords.push_back(written);
            if (field.bBraced && !field.braced.IsEmpty())
                passwords.push_back(field.braced);
        });
    return passwords;
}

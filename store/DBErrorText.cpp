#include "store/DBErrorText.h"

namespace {

// Where the servers start quoting a row: the text from there on is dropped. A value may hold
// anything, line ends and quotes included, so nothing after the marker is kept.
const char16_t* const kRowDetails[] = {
    u"DETAIL:", // PostgreSQL: the failing row, the key and its value
    u"Failing row contains",
    u"The duplicate key value is", // SQL Server
    u"Truncated value:",
};

CString DropRowDetails(const CString& strError)
{
    int cut = strError.GetLength();
    for (const char16_t* marker : kRowDetails) {
        const int at = strError.Find(marker);
        if (at >= 0 && at < cut)
            cut = at;
    }
    CString text = strError.Left(cut);
    text.TrimRight();
    return text;
}

// A letter or digit of the ASCII range; 0 (the end of the text) is none.
bool IsWordCharacter(char16_t ch)
{
    return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9');
}

bool IsQuote(char16_t ch)
{
    return ch == u'\'' || ch == u'"' || ch == u'`';
}

// Hides the occurrences of secret that the text holds as a value: between a pair of the same
// quotes, or after '=' up to where the word ends. A driver may quote a connect string whose
// password comes last and follow it with anything: a full stop, a quote, its error number.
CString HideValue(const CString& text, const CString& secret)
{
    CString out;
    const int n = text.GetLength();
    const int len = secret.GetLength();
    int copied = 0;
    for (int at = text.Find(secret.GetString()); at >= 0; at = text.Find(secret.GetString(), at + 1)) {
        if (at < copied)
            continue;
        const int end = at + len;
        const char16_t before = at > 0 ? text[at - 1] : 0;
        const char16_t after = end < n ? text[end] : 0;
        const bool quoted = IsQuote(before) && after == before;
        const bool assigned = before == u'=' && !IsWordCharacter(after);
        if (!quoted && !assigned)
            continue;
        out += text.Mid(copied, at - copied);
        out += u"*****";
        copied = end;
    }
    out += text.Mid(copied);
    return out;
}

} // namespace

CString CDBErrorText::Hide(const CString& strError, std::initializer_list<const CString*> secrets)
{
    std::vector<CString> list;
    for (const CString* secret : secrets)
        if (secret)
            list.push_back(*secret);
    return Hide(strError, list);
}

CString CDBErrorText::Hide(const CString& strError, const std::vector<CString>& secrets)
{
    CString text = DropRowDetails(strError);
    for (const CString& secret : secrets)
        if (!secret.IsEmpty())
            text = HideValue(text, secret);
    return text;
}

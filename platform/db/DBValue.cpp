#include "platform/db/DBValue.h"

LONG CDBValue::AsLong() const
{
    switch (m_kind) {
    case Long:
        return m_nValue;
    case Text: {
        // Drivers that deliver flags as characters ("1", "0") come this way.
        const std::u16string& s = m_strValue.Str();
        size_t i = 0;
        while (i < s.size() && (s[i] == u' ' || s[i] == u'\t'))
            ++i;
        bool negative = false;
        if (i < s.size() && (s[i] == u'-' || s[i] == u'+'))
            negative = s[i++] == u'-';
        long long v = 0;
        for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) {
            v = v * 10 + (s[i] - u'0');
            if (v > 0x80000000LL)
                break;
        }
        if (negative)
            v = -v;
        if (v > INT32_MAX || v < INT32_MIN)
            return 0;
        return static_cast<LONG>(v);
    }
    default:
        return 0;
    }
}

CString CDBValue::AsText() const
{
    switch (m_kind) {
    case Text:
        return m_strValue;
    case Long: {
        CString s;
        s.Format(u"%d", m_nValue);
        return s;
    }
    case Timestamp: {
        CString s;
        s.Format(u"%04d-%02d-%02d %02d:%02d:%02d", m_tsValue.year, m_tsValue.month, m_tsValue.day, m_tsValue.hour,
            m_tsValue.minute, m_tsValue.second);
        return s;
    }
    default:
        return CString();
    }
}

DBTIMESTAMP CDBValue::AsTimestamp() const
{
    return m_kind == Timestamp ? m_tsValue : DBTIMESTAMP();
}

CString CDBValue::TakeText()
{
    if (m_kind == Text)
        return std::move(m_strValue);
    return AsText();
}

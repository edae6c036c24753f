// The values that travel between the program and the database: integers (read whole, 64 bits
// wide, and handed to the program as 32-bit only where they fit), texts of any length,
// date-times and NULL, as statement parameters and as the columns of a fetched row.
#pragma once

#include "platform/base/String.h"
#include "platform/base/Types.h"

// A date and time as the database stores it (no time zone). All fields zero is the null date.
struct DBTIMESTAMP {
    SHORT year = 0;
    USHORT month = 0;
    USHORT day = 0;
    USHORT hour = 0;
    USHORT minute = 0;
    USHORT second = 0;
    // Billionths of a second.
    UINT fraction = 0;

    bool IsNull() const
    {
        return year == 0 && month == 0 && day == 0 && hour == 0 && minute == 0 && second == 0 && fraction == 0;
    }
    friend bool operator==(const DBTIMESTAMP&, const DBTIMESTAMP&) = default;
};

class CDBValue {
public:
    // Null* kinds are NULL of a given type: some drivers type their parameters, so a NULL says
    // which column type it stands for.
    enum Kind { NullText, NullLong, NullTimestamp, Long, Text, Timestamp };

    CDBValue()
        : m_kind(NullText)
    {
    }
    CDBValue(LONG value)
        : m_kind(Long)
        , m_nValue(value)
    {
    }
    CDBValue(const CString& value)
        : m_kind(Text)
        , m_strValue(value)
    {
    }
    static CDBValue FromInt64(LONGLONG value)
    {
        CDBValue v;
        v.m_kind = Long;
        v.m_nValue = value;
        return v;
    }
    CDBValue(CString&& value)
        : m_kind(Text)
        , m_strValue(std::move(value))
    {
    }
    CDBValue(const char16_t* value)
        : m_kind(Text)
        , m_strValue(value)
    {
    }
    // A null date becomes a NULL of the timestamp type.
    CDBValue(const DBTIMESTAMP& value)
        : m_kind(value.IsNull() ? NullTimestamp : Timestamp)
        , m_tsValue(value)
    {
    }

    static CDBValue Null(Kind typeOfNull)
    {
        CDBValue v;
        v.m_kind = typeOfNull;
        return v;
    }

    // The same values set in place, for the columns of a fetched row (no temporary value).
    void SetNull(Kind typeOfNull)
    {
        m_kind = typeOfNull;
        m_nValue = 0;
        m_strValue.Empty();
        m_tsValue = DBTIMESTAMP();
    }
    void SetInt64(LONGLONG value)
    {
        m_kind = Long;
        m_nValue = value;
        m_strValue.Empty();
    }
    void SetText(std::u16string&& value)
    {
        m_kind = Text;
        m_nValue = 0;
        m_strValue.Str() = std::move(value);
    }
    void SetTimestamp(const DBTIMESTAMP& value)
    {
        SetNull(value.IsNull() ? NullTimestamp : Timestamp);
        m_tsValue = value;
    }

    Kind GetKind() const { return m_kind; }
    bool IsNull() const { return m_kind == NullText || m_kind == NullLong || m_kind == NullTimestamp; }

    // The value in the asked form: NULL reads as 0, an empty text or the null date; a text that
    // holds no number reads as 0. AsLong raises CDBException (SQLSTATE 22003) for a number
    // that does not fit in 32 bits: it is never cut to fit.
    LONG AsLong() const;
    LONGLONG AsInt64() const;
    // The number fits in 32 bits (always true for texts without a number, dates and NULL).
    bool FitsLong() const;
    CString AsText() const;
    DBTIMESTAMP AsTimestamp() const;
    // The stored text itself (empty unless the kind is Text).
    const CString& GetText() const { return m_strValue; }
    // Moves the text out (a fetched row is read once).
    CString TakeText();

private:
    Kind m_kind;
    LONGLONG m_nValue = 0;
    CString m_strValue;
    DBTIMESTAMP m_tsValue;
};

// COleDateTime and COleDateTimeSpan: the date type of the program. A date is a number of days
// since 1899-12-30 00:00 (the integer part the day, the fraction the time of day); before that
// day the integer part counts back and the fraction still counts forward from midnight, so
// -1.25 is 1899-12-29 06:00. Values read back are rounded to the nearest millisecond.
#pragma once

#include "platform/base/String.h"
#include "platform/base/SystemTime.h"
#include "platform/base/Types.h"

using DATE = double;

class COleDateTimeSpan;

class COleDateTime {
public:
    enum DateTimeStatus { error = -1, valid = 0, invalid = 1, null = 2 };

    // The current local time in whole seconds.
    static COleDateTime GetCurrentTime();

    // 1899-12-30 00:00, valid.
    COleDateTime() = default;
    // Valid when dtSrc is a date of the years 100 to 9999, else invalid (the value is kept).
    COleDateTime(DATE dtSrc);
    COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec);
    // Every field including the milliseconds; wDayOfWeek is not read.
    explicit COleDateTime(const SYSTEMTIME& st);

    COleDateTime& operator=(DATE dtSrc);

    DateTimeStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeStatus status) { m_status = status; }

    // Returns 0 and sets a valid value, or 1 and leaves the value 0.0 with status invalid when a
    // field is out of range (year 100..9999, month 1..12, a day of that month, hour 0..23,
    // minute and second 0..59). SetDate gives midnight, SetTime the day 1899-12-30.
    int SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec);
    int SetDate(int nYear, int nMonth, int nDay);
    int SetTime(int nHour, int nMin, int nSec);

    // The fields of a valid value (rounded to the millisecond first); -1 for a null or invalid
    // one. GetDayOfWeek: 1 = Sunday .. 7 = Saturday. GetDayOfYear: 1 = 1 January.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;
    int GetDayOfYear() const;

    // False for a null or invalid value (st untouched).
    bool GetAsSystemTime(SYSTEMTIME& st) const;

    // Equality compares status and value; the orderings compare the instants.
    bool operator==(const COleDateTime& other) const { return m_status == other.m_status && m_dt == other.m_dt; }
    bool operator!=(const COleDateTime& other) const { return !(*this == other); }
    bool operator<(const COleDateTime& other) const;
    bool operator>(const COleDateTime& other) const { return other < *this; }
    bool operator<=(const COleDateTime& other) const { return !(other < *this); }
    bool operator>=(const COleDateTime& other) const { return !(*this < other); }

    // A null operand gives null, an invalid one invalid.
    COleDateTime operator+(const COleDateTimeSpan& span) const;
    COleDateTime operator-(const COleDateTimeSpan& span) const;
    COleDateTime& operator+=(const COleDateTimeSpan& span) { return *this = *this + span; }
    COleDateTime& operator-=(const COleDateTimeSpan& span) { return *this = *this - span; }
    COleDateTimeSpan operator-(const COleDateTime& other) const;

    // Formats like strftime in the C locale: %a %A %b %B %c %d %H %I %j %m %M %p %S %w %x %X
    // %y %Y %%; "%#d" and the like drop leading zeros. Other codes are copied. A null value
    // gives an empty text, an invalid one "Invalid DateTime".
    CString Format(const char16_t* pFormat) const;

    DATE m_dt = 0.0;
    DateTimeStatus m_status = valid;

private:
    struct Parts;
    bool Decompose(Parts& parts) const;
};

class COleDateTimeSpan {
public:
    enum DateTimeSpanStatus { valid = 0, invalid = 1, null = 2 };

    // The longest span the type holds, in days either way.
    static constexpr double kMaxDays = 3615897.0;

    COleDateTimeSpan() = default;
    // Valid within kMaxDays either way, else invalid.
    COleDateTimeSpan(double dblSpanSrc);
    COleDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs);
    void SetDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs);

    DateTimeSpanStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeSpanStatus status) { m_status = status; }

    // Whole units of the span rounded to the nearest second, truncated toward zero.
    double GetTotalDays() const;
    double GetTotalHours() const;
    double GetTotalMinutes() const;
    double GetTotalSeconds() const;
    // The parts of the span rounded to the nearest second; each carries the span's sign.
    LONG GetDays() const;
    int GetHours() const;
    int GetMinutes() const;
    int GetSeconds() const;

    bool operator==(const COleDateTimeSpan& other) const
    {
        return m_status == other.m_status && m_span == other.m_span;
    }
    bool operator!=(const COleDateTimeSpan& other) const { return !(*this == other); }
    bool operator<(const COleDateTimeSpan& other) const { return m_span < other.m_span; }
    bool operator>(const COleDateTimeSpan& other) const { return m_span > other.m_span; }
    bool operator<=(const COleDateTimeSpan& other) const { return m_span <= other.m_span; }
    bool operator>=(const COleDateTimeSpan& other) const { return m_span >= other.m_span; }

    // A null operand gives null, an invalid one invalid; the result is range-checked.
    COleDateTimeSpan operator+(const COleDateTimeSpan& other) const;
    COleDateTimeSpan operator-(const COleDateTimeSpan& other) const;
    COleDateTimeSpan operator-() const;
    COleDateTimeSpan& operator+=(const COleDateTimeSpan& other) { return *this = *this + other; }
    COleDateTimeSpan& operator-=(const COleDateTimeSpan& other) { return *this = *this - other; }

    double m_span = 0.0;
    DateTimeSpanStatus m_status = valid;

private:
    LONGLONG RoundedSeconds() const;
    void CheckRange();
};

// The date value of an instant on the continuous day line (days since 1899-12-30, negative
// before), and back. Arithmetic on dates goes through these.
double OleDateToLinear(DATE dt);
DATE OleDateFromLinear(double linear);

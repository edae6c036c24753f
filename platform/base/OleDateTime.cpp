/*
 * Stores a date as a day count from the epoch day 1899-12-30, with the time of day as a fraction.
 * For negative values the fraction still counts forward from midnight, so -1.25 is 06:00 on the
 * day before the epoch. Compose turns fields into a value, and Decompose turns a value back into
 * fields; every getter and Format calls Decompose again. Arithmetic and ordering first map values
 * onto a linear scale with OleDateToLinear, then map results back with OleDateFromLinear. Each
 * date and span carries a status of valid, invalid or null, and a null operand gives a null
 * result.
 */
#include "platform/base/OleDateTime.h"

#include <cmath>
#include <ctime>

namespace {

constexpr double kMinDate = -657435.0; // exclusive: the day before 100-01-01
constexpr double kMaxDate = 2958466.0; // exclusive: 10000-01-01
constexpr LONGLONG kMsPerDay = 86400000;
// The epoch day counted from DaysFromCivil's origin; adding it turns a stored day into a day
// number that CivilFromDays accepts.
const LONGLONG kEpochDays = DaysFromCivil(1899, 12, 30); // relative to 1970-01-01

bool InDateRange(double dt)
{
    // Both bounds are exclusive, and NaN or an infinity is out of range.
    return std::isfinite(dt) && dt > kMinDate && dt < kMaxDate;
}

// The date value of a set of fields, or false when one is out of range.
bool Compose(int y, int mo, int d, int h, int mi, int s, int ms, DATE& dt)
{
    // Fields out of range are rejected rather than normalized, so February 29 of a common year, or
    // hour 24, fails.
    if (y < 100 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h < 0 || h > 23 || mi < 0
        || mi > 59 || s < 0 || s > 59 || ms < 0 || ms > 999)
        return false;
    const LONGLONG day = DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) - kEpochDays;
    const double frac = static_cast<double>(((h * 60LL + mi) * 60 + s) * 1000 + ms) / static_cast<double>(kMsPerDay);
    // Before the epoch the fraction is subtracted: 06:00 on day -2 is stored as -2.25, not -1.75.
    dt = day >= 0 ? static_cast<double>(day) + frac : static_cast<double>(day) - frac;
    return true;
}

const char16_t* const kDayNames[]
    = { u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday" };
const char16_t* const kMonthNames[] = { u"January", u"February", u"March", u"April", u"May", u"June", u"July",
    u"August", u"September", u"October", u"November", u"December" };

} // namespace

double OleDateToLinear(DATE dt)
{
    if (dt >= 0)
        return dt;
    const double day = std::trunc(dt);
    // Mirrors the fraction of a negative value onto an ordinary number line: -2.25 gives -2 -
    // (-0.25) = -1.75, which is a quarter day after day -2.
    return day - (dt - day);
}

DATE OleDateFromLinear(double linear)
{
    if (linear >= 0)
        return linear;
    const double day = std::floor(linear);
    const double frac = linear - day;
    // The inverse: -1.75 has floor -2 and fraction 0.25, which gives -2.25. A whole day such as -3
    // stays as it is.
    return frac == 0 ? day : day - frac;
}

struct COleDateTime::Parts {
    SYSTEMTIME st;
    int dayOfYear = 0;
};

COleDateTime COleDateTime::GetCurrentTime()
{
    // The same clock as every other time source (time() may lag it by a tick).
    struct timespec ts { };
    clock_gettime(CLOCK_REALTIME, &ts);
    const time_t now = ts.tv_sec;
    struct tm local { };
    localtime_r(&now, &local);
    // A leap second of 60 is clamped to 59 because Compose rejects it. Sub-second time is dropped.
    return COleDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
        local.tm_sec > 59 ? 59 : local.tm_sec);
}

COleDateTime::COleDateTime(DATE dtSrc)
    : m_dt(dtSrc)
    , m_status(InDateRange(dtSrc) ? valid : invalid)
{
}

COleDateTime::COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec)
{
    SetDateTime(nYear, nMonth, nDay, nHour, nMin, nSec);
}

COleDateTime::COleDateTime(const SYSTEMTIME& st)
{
    // Only the date and time fields are read; wDayOfWeek is ignored. Bad fields leave 0.0 with
    // status invalid.
    if (Compose(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, st.wMilliseconds, m_dt)) {
        m_status = valid;
    } else {
        m_dt = 0.0;
        m_status = invalid;
    }
}

COleDateTime& COleDateTime::operator=(DATE dtSrc)
{
    m_dt = dtSrc;
    m_status = InDateRange(dtSrc) ? valid : invalid;
    return *this;
}

int COleDateTime::SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec)
{
    if (Compose(nYear, nMonth, nDay, nHour, nMin, nSec, 0, m_dt)) {
        m_status = valid;
        return 0;
    }
    m_dt = 0.0;
    m_status = invalid;
    return 1;
}

int COleDateTime::SetDate(int nYear, int nMonth, int nDay)
{
    return SetDateTime(nYear, nMonth, nDay, 0, 0, 0);
}

int COleDateTime::SetTime(int nHour, int nMin, int nSec)
{
    // Places the time on the epoch day, so the value is the fraction alone: 12:00 gives 0.5.
    return SetDateTime(1899, 12, 30, nHour, nMin, nSec);
}

bool COleDateTime::Decompose(Parts& parts) const
{
    if (m_status != valid || !InDateRange(m_dt))
        return false;
    const double dayPart = std::trunc(m_dt);
    LONGLONG day = static_cast<LONGLONG>(dayPart);
    // The fraction is the time of day on either side of the epoch.
    LONGLONG ms = std::llround(std::fabs(m_dt - dayPart) * static_cast<double>(kMsPerDay));
    if (ms >= kMsPerDay) {
        ms -= kMsPerDay;
        ++day;
    }
    LONGLONG year;
    unsigned month, mday;
    CivilFromDays(day + kEpochDays, year, month, mday);
    // The day carried by rounding can move a value at the edge of the range outside years 100 to
    // 9999.
    if (year < 100 || year > 9999)
        return false;
    SYSTEMTIME& st = parts.st;
    st.wYear = static_cast<WORD>(year);
    st.wMonth = static_cast<WORD>(month);
    st.wDay = static_cast<WORD>(mday);
    // Day 0 is a Saturday, giving 6. The double modulo keeps negative days in 0..6, so day -1
    // gives 5, a Friday.
    st.wDayOfWeek = static_cast<WORD>(((day + 6) % 7 + 7) % 7); // 1899-12-30 was a Saturday
    st.wMilliseconds = static_cast<WORD>(ms % 1000);
    ms /= 1000;
    st.wSecond = static_cast<WORD>(ms % 60);
    ms /= 60;
    st.wMinute = static_cast<WORD>(ms % 60);
    st.wHour = static_cast<WORD>(ms / 60);
    // dayOfYear is 1-based: the first day of the year gives 1.
    parts.dayOfYear = static_cast<int>(day + kEpochDays - DaysFromCivil(year, 1, 1)) + 1;
    return true;
}

int COleDateTime::GetYear() const
{
    Parts p;
    return Decompose(p) ? p.st.wYear : -1;
}

int COleDateTime::GetMonth() const
{
    Parts p;
    return Decompose(p) ? p.st.wMonth : -1;
}

int COleDateTime::GetDay() const
{
    Parts p;
    return Decompose(p) ? p.st.wDay : -1;
}

int COleDateTime::GetHour() const
{
    Parts p;
    return Decompose(p) ? p.st.wHour : -1;
}

int COleDateTime::GetMinute() const
{
    Parts p;
    return Decompose(p) ? p.st.wMinute : -1;
}

int COleDateTime::GetSecond() const
{
    Parts p;
    return Decompose(p) ? p.st.wSecond : -1;
}

int COleDateTime::GetDayOfWeek() const
{
    Parts p;
    // This is 1-based with Sunday as 1, while %w in Format prints 0-based.
    return Decompose(p) ? p.st.wDayOfWeek + 1 : -1;
}

int COleDateTime::GetDayOfYear() const
{
    Parts p;
    return Decompose(p) ? p.dayOfYear : -1;
}

bool COleDateTime::GetAsSystemTime(SYSTEMTIME& st) const
{
    Parts p;
    if (!Decompose(p))
        return false;
    st = p.st;
    return true;
}

bool COleDateTime::operator<(const COleDateTime& other) const
{
    // Compares on the linear scale, where raw order is wrong within a negative day. Raw -1.5
    // (noon) is below -1.25 (06:00), but their linear values are -0.5 and -0.75, so 06:00 sorts
    // first. The status is not looked at.
    return OleDateToLinear(m_dt) < OleDateToLinear(other.m_dt);
}

COleDateTime COleDateTime::operator+(const COleDateTimeSpan& span) const
{
    COleDateTime result;
    // Null takes precedence over invalid.
    if (m_status == null || span.GetStatus() == COleDateTimeSpan::null) {
        result.m_status = null;
    } else if (m_status != valid || span.GetStatus() != COleDateTimeSpan::valid) {
        result.m_status = invalid;
    } else {
        // The sum goes back through the DATE constructor, so a result outside the date range comes
        // out invalid.
        result = COleDateTime(OleDateFromLinear(OleDateToLinear(m_dt) + span.m_span));
    }
    return result;
}

COleDateTime COleDateTime::operator-(const COleDateTimeSpan& span) const
{
    return *this + (-span);
}

COleDateTimeSpan COleDateTime::operator-(const COleDateTime& other) const
{
    COleDateTimeSpan result;
    if (m_status == null || other.m_status == null)
        result.SetStatus(COleDateTimeSpan::null);
    else if (m_status != valid || other.m_status != valid)
        result.SetStatus(COleDateTimeSpan::invalid);
    else
        result = COleDateTimeSpan(OleDateToLinear(m_dt) - OleDateToLinear(other.m_dt));
    return result;
}

CString COleDateTime::Format(const char16_t* pFormat) const
{
    if (m_status == null)
        return CString();
    Parts p;
    if (!Decompose(p))
        return CString(u"Invalid DateTime");
    const SYSTEMTIME& st = p.st;
    CString out;
    // A null format gives an empty text.
    const char16_t* f = pFormat ? pFormat : u"";
    while (*f) {
        if (*f != u'%') {
            out += *f++;
            continue;
        }
        const char16_t* start = f++;
        // '#' drops leading zeros from numeric fields and is passed on to the composite
        // conversions %c, %x and %X.
        const bool noZeros = *f == u'#';
        if (noZeros)
            ++f;
        auto number = [&](int value, int width) {
            CString s;
            if (noZeros)
                s.Format(u"%d", value);
            else
                s.Format(u"%0*d", width, value);
            out += s;
        };
        // Maps hours 0 and 12 to 12, so 13:00 prints as 01 with %I.
        const int hour12 = st.wHour % 12 == 0 ? 12 : st.wHour % 12;
        switch (*f) {
        case u'a':
            out += CString(kDayNames[st.wDayOfWeek]).Left(3);
            break;
        case u'A':
            out += kDayNames[st.wDayOfWeek];
            break;
        case u'b':
            out += CString(kMonthNames[st.wMonth - 1]).Left(3);
            break;
        case u'B':
            out += kMonthNames[st.wMonth - 1];
            break;
        case u'c':
            // Composite conversions call Format again on the same value, so they follow the same
            // rules.
            out += Format(noZeros ? u"%#m/%#d/%#y %#H:%#M:%#S" : u"%m/%d/%y %H:%M:%S");
            break;
        case u'd':
            number(st.wDay, 2);
            break;
        case u'H':
            number(st.wHour, 2);
            break;
        case u'I':
            number(hour12, 2);
            break;
        case u'j':
            number(p.dayOfYear, 3);
            break;
        case u'm':
            number(st.wMonth, 2);
            break;
        case u'M':
            number(st.wMinute, 2);
            break;
        case u'p':
            out += st.wHour < 12 ? u"AM" : u"PM";
            break;
        case u'S':
            number(st.wSecond, 2);
            break;
        case u'w':
            number(st.wDayOfWeek, 1);
            break;
        case u'x':
            out += Format(noZeros ? u"%#m/%#d/%#y" : u"%m/%d/%y");
            break;
        case u'X':
            out += Format(noZeros ? u"%#H:%#M:%#S" : u"%H:%M:%S");
            break;
        case u'y':
            number(st.wYear % 100, 2);
            break;
        case u'Y':
            number(st.wYear, 4);
            break;
        case u'%':
            out += u'%';
            break;
        // A '%' or '%#' at the end of the format is copied as it stands. continue skips the ++f
        // below, which would step past the terminator.
        case 0:
            out.Append(start, static_cast<int>(f - start));
            continue;
        default:
            // An unknown conversion is copied with its character, for example "%q" stays "%q".
            out.Append(start, static_cast<int>(f - start + 1));
            break;
        }
        ++f;
    }
    return out;
}

COleDateTimeSpan::COleDateTimeSpan(double dblSpanSrc)
    : m_span(dblSpanSrc)
{
    CheckRange();
}

COleDateTimeSpan::COleDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs)
{
    SetDateTimeSpan(lDays, nHours, nMins, nSecs);
}

void COleDateTimeSpan::SetDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs)
{
    // Fields may be negative or larger than their unit: 0 days and 36 hours gives 1.5.
    m_span = static_cast<double>(lDays) + ((static_cast<double>(nHours) * 60 + nMins) * 60 + nSecs) / 86400.0;
    m_status = valid;
    CheckRange();
}

void COleDateTimeSpan::CheckRange()
{
    // Recomputes the status from the value alone, so an out-of-range or non-finite span is invalid
    // and any other span is valid.
    if (!std::isfinite(m_span) || m_span < -kMaxDays || m_span > kMaxDays)
        m_status = invalid;
    else
        m_status = valid;
}

LONGLONG COleDateTimeSpan::RoundedSeconds() const
{
    // Every getter works from the span rounded to whole seconds, and invalid or null spans report
    // 0. Integer division truncates toward zero, so a span of -90 s gives -1 minute and -30
    // seconds.
    return m_status == valid ? std::llround(m_span * 86400.0) : 0;
}

double COleDateTimeSpan::GetTotalDays() const
{
    return static_cast<double>(RoundedSeconds() / 86400);
}
double COleDateTimeSpan::GetTotalHours() const
{
    return static_cast<double>(RoundedSeconds() / 3600);
}
double COleDateTimeSpan::GetTotalMinutes() const
{
    return static_cast<double>(RoundedSeconds() / 60);
}
double COleDateTimeSpan::GetTotalSeconds() const
{
    return static_cast<double>(RoundedSeconds());
}
LONG COleDateTimeSpan::GetDays() const
{
    return static_cast<LONG>(RoundedSeconds() / 86400);
}
int COleDateTimeSpan::GetHours() const
{
    return static_cast<int>(RoundedSeconds() / 3600 % 24);
}
int COleDateTimeSpan::GetMinutes() const
{
    return static_cast<int>(RoundedSeconds() / 60 % 60);
}
int COleDateTimeSpan::GetSeconds() const
{
    return static_cast<int>(RoundedSeconds() % 60);
}

COleDateTimeSpan COleDateTimeSpan::operator+(const COleDateTimeSpan& other) const
{
    // Uses the same status rule as adding a span to a date, and the result's range is checked
    // again by the constructor.
    COleDateTimeSpan result;
    if (m_status == null || other.m_status == null)
        result.m_status = null;
    else if (m_status != valid || other.m_status != valid)
        result.m_status = invalid;
    else
        result = COleDateTimeSpan(m_span + other.m_span);
    return result;
}

COleDateTimeSpan COleDateTimeSpan::operator-(const COleDateTimeSpan& other) const
{
    return *this + (-other);
}

COleDateTimeSpan COleDateTimeSpan::operator-() const
{
    // Negating keeps the status, so an invalid or null span stays so. Subtraction depends on this
    // when it adds the negated span.
    COleDateTimeSpan result = *this;
    result.m_span = -m_span;
    return result;
}

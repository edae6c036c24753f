/*
 * Formats a SYSTEMTIME by building a struct tm and passing it to strftime_l with the date and time
 * formats of a locale made from the environment's LC_TIME, or of the C locale when that fails. The
 * locale is created on each call and freed before returning.
 */
#include "platform/sys/UserDateFormat.h"

#include <langinfo.h>
#include <locale.h>
#include <string>
#include <time.h>

namespace {

std::string FormatWith(const char* format, const struct tm& t, locale_t loc)
{
    // strftime_l returns 0 when the text does not fit in 256 bytes, so such a text comes out
    // empty.
    char buffer[256];
    const size_t n = strftime_l(buffer, sizeof buffer, format, &t, loc);
    return std::string(buffer, n);
}

} // namespace

CString FormatUserDateTime(const SYSTEMTIME& st, bool bDate, bool bTime)
{
    locale_t loc = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
    if (!loc)
        loc = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(nullptr));
    // Without even the C locale, the result is an empty string.
    if (!loc)
        return CString();
    struct tm t { };
    t.tm_year = st.wYear - 1900;
    t.tm_mon = st.wMonth - 1;
    t.tm_mday = st.wDay;
    t.tm_wday = st.wDayOfWeek;
    t.tm_hour = st.wHour;
    t.tm_min = st.wMinute;
    t.tm_sec = st.wSecond;
    // Dates reach from 1400 to 9999: a two-digit year would be ambiguous.
    std::string dateFormat = nl_langinfo_l(D_FMT, loc);
    // Each %y is rewritten in place, e.g. "%m/%d/%y" becomes "%m/%d/%Y"; the search resumes two
    // characters past each hit.
    for (size_t at = dateFormat.find("%y"); at != std::string::npos; at = dateFormat.find("%y", at + 2))
        dateFormat[at + 1] = 'Y';
    const std::string timeFormat = nl_langinfo_l(T_FMT, loc);
    std::string text;
    if (bDate)
        text = FormatWith(dateFormat.c_str(), t, loc);
    if (bTime) {
        if (!text.empty())
            text += ' ';
        text += FormatWith(timeFormat.c_str(), t, loc);
    }
    freelocale(loc);
    return CString::FromUtf8(text);
}

/*
 * Converts date values between UTC and local time, cuts them to their date, and keeps the server's
 * synchronisation text in one mutex-guarded string that the three sync functions share. Both
 * conversions go through one helper, which either shifts by the current offset or converts through
 * the platform's system-time functions.
 */
#include "store/TimeTools.h"

#include "platform/sys/LocalTime.h"

#include <cmath>
#include <mutex>

namespace {

std::mutex g_syncLock;
CString g_syncData;

using ConvertFn = bool (*)(const SYSTEMTIME&, SYSTEMTIME&);

// A value that GetAsSystemTime cannot express, such as a null or invalid one, comes back
// unchanged. With the current offset the shift is counted in days: sign 1 and an offset of 120
// minutes add 120/1440, about 0.083 of a day.
COleDateTime Convert(const COleDateTime& dt, bool bCurrentOffset, ConvertFn convert, int sign)
{
    SYSTEMTIME in;
    if (!dt.GetAsSystemTime(in))
        return dt;
    if (bCurrentOffset)
        return dt + COleDateTimeSpan(sign * GetUtcOffsetMinutes() / 1440.0);
    SYSTEMTIME out;
    if (!convert(in, out)) {
        COleDateTime bad;
        bad.SetStatus(COleDateTime::invalid);
        return bad;
    }
    return COleDateTime(out);
}

} // namespace

COleDateTime CTimeTools::DateTimeUTCToLocal(const COleDateTime& dt, bool bCurrentOffset)
{
    return Convert(dt, bCurrentOffset, UtcToLocalSystemTime, 1);
}

COleDateTime CTimeTools::DateTimeLocalToUTC(const COleDateTime& dt, bool bCurrentOffset)
{
    return Convert(dt, bCurrentOffset, LocalToUtcSystemTime, -1);
}

COleDateTime CTimeTools::GetDatePart(const COleDateTime& dt)
{
    if (dt.GetStatus() != COleDateTime::valid)
        return dt;
    SYSTEMTIME st;
    if (!dt.GetAsSystemTime(st))
        return dt;
    return COleDateTime(st.wYear, st.wMonth, st.wDay, 0, 0, 0);
}

CString CTimeTools::GetSyncData()
{
    {
        std::lock_guard<std::mutex> hold(g_syncLock);
        if (!g_syncData.IsEmpty())
            return g_syncData;
    }
    // Only the read of the stored text holds the lock; the clock fallback is formatted after the
    // lock is released.
    SYSTEMTIME now;
    GetSystemTime(&now);
    CString text;
    text.Format(u"%04u%02u%02uT%02u%02u%02uZ", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond);
    return text;
}

void CTimeTools::ClearSyncData()
{
    std::lock_guard<std::mutex> hold(g_syncLock);
    g_syncData.Empty();
}

bool CTimeTools::SetSyncData(const CString& data)
{
    if (data.IsEmpty())
        return false;
    for (int i = 0; i < data.GetLength(); ++i) {
        const char16_t ch = data[i];
        // A code unit up to U+0020 or equal to U+007F refuses the text before the lock is taken.
        if (ch <= u' ' || ch == 0x7F)
            return false;
    }
    std::lock_guard<std::mutex> hold(g_syncLock);
    g_syncData = data;
    return true;
}

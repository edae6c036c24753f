// Conversions between the times an archive holds (DOS date and time in local time, 32-bit Unix
// times) and the system's times.
#pragma once

#include "platform/base/Types.h"
#include "utils/ZipTypes.h"

// The DOS date (high 16 bits) and time (low 16 bits) of the moment in the local time of that
// moment; moments outside 1980 to 2107 are held at those years' first or last second.
DWORD ZipDosTimeFromUnix(LONGLONG seconds);
// The moment a DOS date and time stand for when read as local time; false for an invalid one.
bool ZipDosTimeToUnix(DWORD dosTime, LONGLONG& seconds);
// A moment as a 32-bit Unix time: a year before 1970 becomes 1 January 1970 and one after 2037
// becomes 31 December 2037, both keeping the time of day.
LONG ZipUnixTime32(LONGLONG seconds);
FILETIME ZipFileTimeFromUnix(LONGLONG seconds);
LONGLONG ZipFileTimeToUnix(const FILETIME& time);

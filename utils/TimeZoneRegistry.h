// The time-zone registry: a process-wide table of time zones loaded from a zone database in the
// CSV format of boost's tz_database, with small ids in file order (from 1; -1 is no zone), a map
// from Windows zone names per territory to those ids, and conversions between the program's
// date (COleDateTime), boost's ptime and SYSTEMTIME. Every function may be called from any
// thread; the tables are guarded by one lock.
#pragma once

#include "platform/base/OleDateTime.h"
#include "platform/base/String.h"
#include "platform/base/SystemTime.h"
#include "platform/base/Types.h"

#include <boost/date_time/local_time/local_time_types.hpp>
#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <map>
#include <string>

// Loads the CSV zone database and numbers its zones from 1 in file order. On success the new
// zones replace every table: the old zones, their ids, the zone cache and the Windows mapping
// (whose ids belonged to the old numbering). False when the file is missing or malformed; the
// tables then stay as they were.
bool LoadTimeZoneDatabase(const std::string& path);

// Loads the tab-separated mapping file: lines of Windows zone name, territory and zone name
// (trailing CR, LF and blanks ignored; other lines skipped). The ids are looked up now, so the
// database must be loaded first (zones it lacks map to -1). On success the new mapping replaces
// the old one; false when the file cannot be opened or read, the old mapping then kept.
bool LoadWindowsZoneMapping(const std::string& path);

// The id of a zone name in any case, or -1.
LONG GetTimeZoneId(const std::string& name);
// The id for a Windows zone name in a territory, falling back to territory "001"; else -1.
LONG FindTimeZoneId(const std::string& windowsName, const std::string& territory);
// The zone name as written in the file, or an empty text.
std::string GetTimeZoneName(LONG id);
// True for an id of 1 or more that the database numbered.
bool IsValidTimeZoneId(LONG id);
// A copy of the id -> name table.
std::map<LONG, std::string> GetTimeZoneList();
// The zone of an id, or an empty pointer for an unknown id or a name the database lacks.
boost::local_time::time_zone_ptr GetTimeZone(LONG id);

// The instant of a date, rounded to the nearest millisecond. Raise boost's range errors
// (std::out_of_range) for a null or invalid date, a year outside 1400..9999 or a day its month
// lacks: the day is checked first, then the month, then the year. The SYSTEMTIME form reads no
// wDayOfWeek.
boost::posix_time::ptime ToPtime(const COleDateTime& dt);
boost::posix_time::ptime ToPtime(const SYSTEMTIME& st);

// The date of an instant rounded to the nearest millisecond; invalid for a special time
// (not_a_date_time, the infinities) or one the date cannot hold. Never raises.
COleDateTime ToOleDateTime(const boost::posix_time::ptime& time);
// The fields of an instant rounded to the nearest millisecond; wDayOfWeek is left as it was.
// False (st untouched) for a special time.
bool ToSystemTime(const boost::posix_time::ptime& time, SYSTEMTIME& st);

// The instant in the user's date and time formats (the date alone at midnight, the time alone
// on 1899-12-30); "Invalid DateTime" (string 0xD800 when the table has one) for an invalid one.
CString FormatDateTime(const boost::posix_time::ptime& time);

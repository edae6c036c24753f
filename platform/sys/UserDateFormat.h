// Dates and times as text in the user's own formats (the LC_TIME of the environment, or the C
// formats when that is not installed). Years are always written in full.
#pragma once

#include "platform/base/String.h"
#include "platform/base/SystemTime.h"

// The date and/or the time of st in the user's short-date and time formats, separated by a
// blank when both are asked for; wDayOfWeek is read for formats that name the day.
CString FormatUserDateTime(const SYSTEMTIME& st, bool bDate, bool bTime);

/*
 * Keeps one process-wide Registry behind a recursive lock. LoadTimeZoneDatabase fills the boost
 * database and the id and name maps, LoadWindowsZoneMapping resolves Windows names to those ids,
 * and GetTimeZone caches zones on demand. Both loaders build their tables in locals and swap them
 * in only on success. ToOleDateTime and ToSystemTime share SplitInstant and SystemTimeOf, which
 * turn a ptime into day and millisecond counts and then into SYSTEMTIME fields; ToPtime goes back
 * through boost's checked date types.
 */
#include "utils/TimeZoneRegistry.h"

#include "platform/sys/UserDateFormat.h"
#include "res/StringTable.h"

#include <boost/algorithm/string/trim.hpp>
#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/local_time/local_time.hpp>

#include <cctype>
#include <fstream>
#include <memory>
#include <mutex>
#include <vector>

namespace {

using boost::posix_time::ptime;

constexpr UINT IDS_INVALID_DATETIME = 0xD800;
constexpr LONGLONG kMsPerDay = 86400000;

// The registry's tables, built before main and gone after it.
struct Registry {
    // Recursive because LoadWindowsZoneMapping holds it while calling GetTimeZoneId, which locks
    // again; a plain mutex would deadlock there.
    std::recursive_mutex guard;
    std::unique_ptr<boost::local_time::tz_database> database = std::make_unique<boost::local_time::tz_database>();
    std::map<std::string, LONG> nameToId;
    std::map<LONG, std::string> idToName;
    // Filled lazily by GetTimeZone; an id whose name the database cannot resolve is cached as an
    // empty pointer.
    std::map<LONG, boost::local_time::time_zone_ptr> idToZone;
    std::map<std::string, std::map<std::string, LONG>> windowsMapping;
};

Registry g_registry;

std::string UpperCase(std::string text)
{
    for (char& ch : text)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return text;
}

// The first field of a database line: quoted up to the next quote, else up to the first comma.
bool FirstField(const std::string& line, std::string& field)
{
    if (!line.empty() && line[0] == '"') {
        const size_t close = line.find('"', 1);
        if (close == std::string::npos)
            return false;
        field = line.substr(1, close - 1);
        return true;
    }
    const size_t comma = line.find(',');
    if (comma == std::string::npos)
        return false;
    field = line.substr(0, comma);
    return true;
}

// Empty fields are kept: a, tab, tab, b gives three fields with an empty middle one, and a line
// without a tab gives one field.
std::vector<std::string> SplitAtTabs(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

// The date of day d, month m, year y, checked in that order with boost's own errors.
boost::gregorian::date CheckedDate(unsigned d, unsigned m, unsigned y)
{
    // Values above 0xFFFF become 0 so the narrowing cast cannot wrap them into a valid value
    // (65537 would become 1), and boost then rejects the 0. Building day, month and year in this
    // order decides which error is raised; the date constructor rejects a day the month lacks.
    const boost::gregorian::greg_day day(static_cast<unsigned short>(d > 0xFFFF ? 0 : d));
    const boost::gregorian::greg_month month(static_cast<unsigned short>(m > 0xFFFF ? 0 : m));
    const boost::gregorian::greg_year year(static_cast<unsigned short>(y > 0xFFFF ? 0 : y));
    return boost::gregorian::date(year, month, day);
}

// Days since 1970-01-01 and the milliseconds of the day of an instant, rounded to the nearest
// millisecond with the carry into the next day.
void SplitInstant(const ptime& time, LONGLONG& days, LONGLONG& ms)
{
    static const boost::gregorian::date epoch(1970, 1, 1);
    days = (time.date() - epoch).days();
    // Example: 23:59:59.9996 is 86399999600 microseconds; adding 500 and dividing by 1000 gives
    // 86400000 ms, a full day, so it becomes 0 ms of the next day.
    ms = (time.time_of_day().total_microseconds() + 500) / 1000;
    if (ms >= kMsPerDay) {
        ms -= kMsPerDay;
        ++days;
    }
}

SYSTEMTIME SystemTimeOf(LONGLONG days, LONGLONG ms)
{
    LONGLONG year;
    unsigned month, day;
    CivilFromDays(days, year, month, day);
    SYSTEMTIME st;
    st.wYear = static_cast<WORD>(year);
    st.wMonth = static_cast<WORD>(month);
    st.wDay = static_cast<WORD>(day);
    // The double modulo keeps negative day counts in 0..6 with Sunday as 0: day -1 gives (3 + 7) %
    // 7 = 3, a Wednesday, and day -5 gives (-1 + 7) % 7 = 6, a Saturday.
    st.wDayOfWeek = static_cast<WORD>(((days + 4) % 7 + 7) % 7); // 1970-01-01 was a Thursday
    st.wMilliseconds = static_cast<WORD>(ms % 1000);
    ms /= 1000;
    st.wSecond = static_cast<WORD>(ms % 60);
    ms /= 60;
    st.wMinute = static_cast<WORD>(ms % 60);
    st.wHour = static_cast<WORD>(ms / 60);
    return st;
}

} // namespace

bool LoadTimeZoneDatabase(const std::string& path)
{
    std::lock_guard<std::recursive_mutex> hold(g_registry.guard);
    // The registry is touched only at the end, after the whole file has been read without error.
    auto database = std::make_unique<boost::local_time::tz_database>();
    std::map<std::string, LONG> nameToId;
    std::map<LONG, std::string> idToName;
    try {
        // Boost parses the zone rules and throws on a missing or malformed file; the file is then
        // read again only to number the names.
        database->load_from_file(path);
        std::ifstream in(path);
        if (!in)
            return false;
        std::string line;
        std::getline(in, line); // the column header
        LONG id = 0;
        while (std::getline(in, line)) {
            boost::trim_right(line);
            std::string name;
            // Blank or unparsable lines take no id, and a name repeated in another case keeps the
            // later id in nameToId.
            if (line.empty() || !FirstField(line, name))
                continue;
            ++id;
            nameToId[UpperCase(name)] = id;
            idToName[id] = name;
        }
        // Only bad counts as failure: reaching the end sets eofbit and failbit, which is the
        // normal finish.
        if (in.bad())
            return false;
    } catch (const std::exception&) {
        return false;
    }
    g_registry.database = std::move(database);
    g_registry.nameToId = std::move(nameToId);
    g_registry.idToName = std::move(idToName);
    g_registry.idToZone.clear();
    g_registry.windowsMapping.clear();
    return true;
}

bool LoadWindowsZoneMapping(const std::string& path)
{
    std::lock_guard<std::recursive_mutex> hold(g_registry.guard);
    std::ifstream in(path);
    if (!in)
        return false;
    std::map<std::string, std::map<std::string, LONG>> mapping;
    std::string line;
    while (std::getline(in, line)) {
        boost::trim_right_if(line, [](char ch) { return ch == '\r' || ch == '\n' || ch == ' '; });
        if (line.empty())
            continue;
        const std::vector<std::string> fields = SplitAtTabs(line);
        // Lines with another field count are ignored, and a repeated name and territory pair keeps
        // the last line's id.
        if (fields.size() == 3)
            mapping[fields[0]][fields[1]] = GetTimeZoneId(fields[2]);
    }
    if (in.bad())
        return false;
    g_registry.windowsMapping = std::move(mapping);
    return true;
}

LONG GetTimeZoneId(const std::string& name)
{
    const std::string key = UpperCase(name);
    std::lock_guard<std::recursive_mutex> hold(g_registry.guard);
    const auto found = g_registry.nameToId.find(key);
    return found == g_registry.nameToId.end() ? -1 : found->second;
}

LONG FindTimeZoneId(const std::string& windowsName, const std::string& territory)
{
    std::lock_guard<std::recursive_mutex> hold(g_registry.guard);
    const auto zone = g_registry.windowsMapping.find(windowsName);
    if (zone == g_registry.windowsMapping.end())
        return -1;
    auto found = zone->second.find(territory);
    if (found == zone->second.end())
        found = zone->second.find("001");
    return found == zone->second.end() ? -1 : found->second;
}

std::string GetTimeZoneName(LONG id)
{
    std::lock_guard<std::recursive_mutex> hold(g_registry.guard);
    const auto found = g_registry.idToName.find(id);
    return found == g_registry.idToName.end() ? std::string() : found->second;
}

bool IsValidTimeZoneId(LONG id)
{
    std::lock_guard<std::recursive_mutex> hold(g_registry.guard);
    return id >= 1 && g_registry.idToName.count(id) > 0;
}

std::map<LONG, std::string> GetTimeZoneList()
{
    std::lock_guard<std::recursive_mutex> hold(g_registry.guard);
    return g_registry.idToName;
}

boost::local_time::time_zone_ptr GetTimeZone(LONG id)
{
    std::lock_guard<std::recursive_mutex> hold(g_registry.guard);
    const auto cached = g_registry.idToZone.find(id);
    if (cached != g_registry.idToZone.end())
        return cached->second;
    const auto name = g_registry.idToName.find(id);
    if (name == g_registry.idToName.end())
        return {};
    boost::local_time::time_zone_ptr zone = g_registry.database->time_zone_from_region(name->second);
    g_registry.idToZone[id] = zone;
    return zone;
}

ptime ToPtime(const COleDateTime& dt)
{
    SYSTEMTIME st;
    if (!dt.GetAsSystemTime(st)) {
        // A date that cannot become a SYSTEMTIME gets 0xFFFF for day, month and year; CheckedDate
        // keeps that value and boost rejects it as a bad day.
        st.wDay = st.wMonth = st.wYear = 0xFFFF;
        st.wHour = st.wMinute = st.wSecond = st.wMilliseconds = 0;
    }
    return ToPtime(st);
}

ptime ToPtime(const SYSTEMTIME& st)
{
    const boost::gregorian::date date = CheckedDate(st.wDay, st.wMonth, st.wYear);
    const LONGLONG us = ((static_cast<LONGLONG>(st.wHour) * 60 + st.wMinute) * 60 + st.wSecond) * 1000000LL
        + static_cast<LONGLONG>(st.wMilliseconds) * 1000;
    return ptime(date, boost::posix_time::microseconds(us));
}

COleDateTime ToOleDateTime(const ptime& time)
{
    COleDateTime result;
    result.SetStatus(COleDateTime::invalid);
    if (time.is_special())
        return result;
    LONGLONG days, ms;
    SplitInstant(time, days, ms);
    const SYSTEMTIME st = SystemTimeOf(days, ms);
    const COleDateTime dt(st);
    SYSTEMTIME back;
    // Converting back must give the same fields down to the second, else the date could not hold
    // the instant and the result stays invalid; milliseconds are not compared.
    if (dt.GetStatus() != COleDateTime::valid || !dt.GetAsSystemTime(back) || back.wYear != st.wYear
        || back.wMonth != st.wMonth || back.wDay != st.wDay || back.wHour != st.wHour || back.wMinute != st.wMinute
        || back.wSecond != st.wSecond)
        return result;
    return dt;
}

bool ToSystemTime(const ptime& time, SYSTEMTIME& st)
{
    if (time.is_special())
        return false;
    LONGLONG days, ms;
    SplitInstant(time, days, ms);
    const WORD dayOfWeek = st.wDayOfWeek;
    st = SystemTimeOf(days, ms);
    st.wDayOfWeek = dayOfWeek;
    return true;
}

CString FormatDateTime(const ptime& time)
{
    const COleDateTime dt = ToOleDateTime(time);
    SYSTEMTIME st;
    if (dt.GetStatus() != COleDateTime::valid || !dt.GetAsSystemTime(st))
        return HasResString(IDS_INVALID_DATETIME) ? LoadResString(IDS_INVALID_DATETIME) : CString(u"Invalid DateTime");
    // 1899-12-30 is day zero of the OLE date, so a value on it counts as time only. Midnight of
    // 1899-12-30 has neither, and hasDate || !hasTime still shows the date; 10:00 on that day
    // shows the time alone.
    const bool hasDate = !(st.wYear == 1899 && st.wMonth == 12 && st.wDay == 30);
    const bool hasTime = st.wHour != 0 || st.wMinute != 0 || st.wSecond != 0;
    return FormatUserDateTime(st, hasDate || !hasTime, hasTime);
}

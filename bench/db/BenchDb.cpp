// Loads every record type from SQLite (always) and PostgreSQL (when MERIVANE_TEST_PG names a
// server) and compares the time with two bare ODBC loops that read the same rows through the same
// driver into rows of values: one SQLGetData per column per row, and bound columns fetched a
// block of rows a call. Sizes: MERIVANE_BENCH_LOCATIONS (100000), MERIVANE_BENCH_DIDS (100000),
// MERIVANE_BENCH_RESTRICTIONS (10000), MERIVANE_BENCH_DESTINATIONS (10 per restriction),
// MERIVANE_BENCH_ROUNDS (7; medians are shown).
#include "bench/db/BareOdbcFetch.h"
#include "platform/db/Database.h"
#include "platform/db/DBException.h"
#include "store/DBase.h"
#include "store/DIDObject.h"
#include "store/ExternalDiallerObject.h"
#include "store/ExtLengthObject.h"
#include "store/GeneralSetting.h"
#include "store/IntNrObject.h"
#include "store/LocObject.h"
#include "store/LocResObject.h"
#include "store/MailboxObject.h"
#include "store/RecordCaches.h"
#include "store/TavObject.h"
#include "store/WebBoxObject.h"
#include "store/WebBoxVarDidObject.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The load of all types against the bare per-column fetch of the same rows.
constexpr double kGoal = 1.0;

// Reads a size from the named environment variable; an unset or empty variable gives the fallback,
// and text that atol cannot read as a number gives 0.
long Size(const char* name, long fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? std::atol(v) : fallback;
}

// Each member reads its variable when a Sizes is constructed, so main's one Sizes fixes the sizes
// for both engines.
struct Sizes {
    long locations = Size("MERIVANE_BENCH_LOCATIONS", 100000);
    long dids = Size("MERIVANE_BENCH_DIDS", 100000);
    long restrictions = Size("MERIVANE_BENCH_RESTRICTIONS", 10000);
    long destinations = Size("MERIVANE_BENCH_DESTINATIONS", 10);
};

// The tables the loads read, in the engine's types.
void CreateTables(CDatabase& db)
{
    // SQLite and PostgreSQL differ in how a generated key and a date-time column are declared;
    // these two strings carry the difference into the table texts.
    const bool lite = db.GetDialect() == DBDialect::SQLite;
    const CString id = lite ? u"INTEGER PRIMARY KEY AUTOINCREMENT" : u"SERIAL PRIMARY KEY";
    const CString stamp = lite ? u"datetime" : u"timestamp";
    const char16_t* tables[] = {
        u"TAVs (TAVID %s, TAVName varchar(50), Description varchar(50), DSN varchar(255), IPAddress varchar(50), "
        u"MaxLoggedIn integer, ApplicationID integer, LCRTable integer, Deleted smallint DEFAULT 0)",
        u"DIDs (ID %s, DID varchar(50), TAVID integer, IsMaxDID smallint DEFAULT 0, MaxDID integer)",
        u"ExternalNumberLength (ExtNrLengthID %s, FirstDigits varchar(50), ExtensionMinLength integer, "
        u"ExtensionMaxLength integer)",
        u"InternalNumbers (InternalNumberID %s, InternalNumber varchar(50), TAVID integer)",
        u"LocationRestrictions (RestrictionID %s, RestrictionName varchar(50), InternalCalls smallint DEFAULT 0, "
        u"ExternalCalls smallint DEFAULT 0, InternationalCalls smallint DEFAULT 0, Deleted smallint DEFAULT 0)",
        u"ForbiddenDestinations (ID %s, RestrictionID integer, Destination varchar(50), Description varchar(50), "
        u"Deleted smallint DEFAULT 0)",
        u"Locations (LocationID %s, LocationName varchar(50), ComputerName varchar(50), Description varchar(50), "
        u"LocationType integer, Number varchar(50), RestrictionsID integer, TAVs varchar(50), NumberOfRings integer, "
        u"CLI varchar(20), TAVIDToStoreStats integer, Record smallint DEFAULT 0, Deleted smallint DEFAULT 0, "
        u"CatiSoftPhone smallint DEFAULT 0, SupervisorSoftPhone smallint DEFAULT 0, BusyOnCalls integer, "
        u"CatiUse smallint DEFAULT 0, SupervisorUse smallint DEFAULT 0, TAVIDs varchar(50), "
        u"CatiDialsQuorvex smallint DEFAULT 0, SupervisorDialsQuorvex smallint DEFAULT 0, ExternalDiallerID integer)",
        u"Mailboxes (MailboxID %s, MailboxName varchar(50), MBPassword varchar(50), TAVID integer)",
        u"ExternalDiallers (ID %s, Name varchar(50), Server varchar(50), Port integer, Tenant varchar(50), "
        u"\"user\" varchar(50), Password varchar(50), Deleted smallint DEFAULT 0)",
        u"WebBoxes (WebBoxID %s, Subject varchar(50) NOT NULL, TAVID integer, Deleted smallint DEFAULT 0)",
        u"WebBoxVarDIDs (ID %s, ExternalDID varchar(50), InternalDID varchar(50), Deleted smallint DEFAULT 0)",
    };
    for (const char16_t* t : tables) {
        CString sql;
        sql.Format(t, id);
        db.ExecuteSQL(u"CREATE TABLE " + sql);
    }
    // GeneralSettings is made apart from the others because its ID is a plain integer key that the
    // insert sets itself, and its one %s takes the date-time type rather than the key declaration.
    CString settings;
    settings.Format(u"CREATE TABLE GeneralSettings (Description varchar(50), ID integer NOT NULL PRIMARY KEY, "
                    u"Value integer NOT NULL DEFAULT 0, StringValue text, DateTimeValue %s)",
        stamp);
    db.ExecuteSQL(settings);
}

// Rows 1..count of a number sequence as a FROM clause yielding column x.
CString Series(const CDatabase& db, long count)
{
    // Both forms name the column x so that the inserts in Fill can use the same expressions on
    // either engine: a recursive common table expression counting up from 1 on SQLite,
    // generate_series on PostgreSQL.
    CString s;
    if (db.GetDialect() == DBDialect::SQLite)
        s.Format(
            u"(WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %ld) SELECT x FROM c) AS c",
            count);
    else
        s.Format(u"generate_series(1, %ld) AS c(x)", count);
    return s;
}

void Fill(CDatabase& db, const Sizes& n)
{
    const bool lite = db.GetDialect() == DBDialect::SQLite;
    const CString cat = lite ? u" || " : u" || ";
    // Builds a text column value as a quoted prefix joined to the row number; x is cast to text on
    // PostgreSQL only. For example, text(u"Tav ") on row 3 stores "Tav 3".
    auto text = [&](const char16_t* prefix) {
        CString s = CString(u"'") + prefix + u"'" + cat + (lite ? u"x" : u"x::text");
        return s;
    };
    auto run = [&](const CString& sql) { db.ExecuteSQL(sql); };
    // Ten TAVs and five diallers, fixed; the larger tables follow the sizes in n.
    run(u"INSERT INTO TAVs (TAVName, Description, DSN, IPAddress, MaxLoggedIn, ApplicationID, LCRTable, Deleted) "
        u"SELECT "
        + text(u"Tav ") + u", 'd', 'DSN=tav', '10.0.0.1', 50, 1, 2, 0 FROM " + Series(db, 10));
    run(u"INSERT INTO ExternalDiallers (Name, Server, Port, Tenant, \"user\", Password, Deleted) SELECT " + text(u"D")
        + u", 's', 5060, 't', 'u', 'p', 0 FROM " + Series(db, 5));
    run(u"INSERT INTO LocationRestrictions (RestrictionName, InternalCalls, ExternalCalls, InternationalCalls, "
        u"Deleted) "
        u"SELECT "
        + text(u"Restriction ") + u", 1, 1, 0, 0 FROM " + Series(db, n.restrictions));
    CString dest;
    // Integer division spreads the rows evenly over the restrictions: with 10 destinations each, x
    // = 1..10 gives RestrictionID 1, x = 11..20 gives 2, and so on, for restrictions ×
    // destinations rows in all.
    dest.Format(u"INSERT INTO ForbiddenDestinations (RestrictionID, Destination, Description, Deleted) SELECT "
                u"(x - 1) / %ld + 1, %s, 'forbidden', 0 FROM %s",
        n.destinations, text(u"00"), Series(db, n.restrictions * n.destinations));
    run(dest);
    CString locs;
    // %% reaches the SQL as %, so RestrictionsID is x mod restrictions + 1 and always names an
    // existing restriction: with 10000 restrictions, x = 1 gives 2, x = 10000 gives 1, and x =
    // 10001 gives 2 again. Number is "3" followed by x, e.g. "35" for x = 5.
    locs.Format(
        u"INSERT INTO Locations (LocationName, ComputerName, Description, LocationType, Number, RestrictionsID, "
        u"TAVs, NumberOfRings, CLI, TAVIDToStoreStats, Record, Deleted, CatiSoftPhone, SupervisorSoftPhone, "
        u"BusyOnCalls, CatiUse, SupervisorUse, TAVIDs, CatiDialsQuorvex, SupervisorDialsQuorvex, "
        u"ExternalDiallerID) SELECT %s, %s, 'desk', 1, %s, x %% %ld + 1, '', 3, '0301234', 1, 1, 0, 1, 0, 2, 1, "
        u"0, '1,2,3', 0, 1, 2 FROM %s",
        text(u"Location "), text(u"PC-"), text(u"3"), n.restrictions, Series(db, n.locations));
    run(locs);
    run(u"INSERT INTO DIDs (DID, TAVID, IsMaxDID, MaxDID) SELECT " + text(u"+49301") + u", 3, 1, 5 FROM "
        + Series(db, n.dids));
    run(u"INSERT INTO ExternalNumberLength (FirstDigits, ExtensionMinLength, ExtensionMaxLength) SELECT " + text(u"0")
        + u", 3, 12 FROM " + Series(db, 11));
    run(u"INSERT INTO InternalNumbers (InternalNumber, TAVID) SELECT " + text(u"2") + u", 1 FROM " + Series(db, 100));
    run(u"INSERT INTO Mailboxes (MailboxName, MBPassword, TAVID) SELECT " + text(u"Box ") + u", 'pw', 1 FROM "
        + Series(db, 100));
    run(u"INSERT INTO WebBoxes (Subject, TAVID) SELECT " + text(u"Subject ") + u", 1 FROM " + Series(db, 100));
    run(u"INSERT INTO WebBoxVarDIDs (ExternalDID, InternalDID) SELECT " + text(u"08") + u", '1' FROM "
        + Series(db, 100));
    // The 21 settings take IDs 1..21 from the series, since this table's key is not generated.
    run(u"INSERT INTO GeneralSettings (Description, ID, Value) SELECT 'setting', x, 1 FROM " + Series(db, 21));
}

// Run calls this once before each round's timed load and once at its end.
void ClearCaches()
{
    RemoveAllCachedRecords();
}

// Milliseconds on the steady clock; only differences between two readings are used, since its
// epoch has no fixed meaning.
double Now()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The columns the loads read, table by table, quoted for the database behind connect.
std::vector<std::string> LoadQueries(const CString& connect)
{
    // This connection is opened only so that QuoteNames can rewrite the bracketed names for the
    // dialect behind connect; the texts are turned into UTF-8 because the bare fetches take UTF-8.
    CDatabase db;
    db.OpenEx(connect, CDatabase::noOdbcDialog);
    const char16_t* queries[] = {
        u"SELECT [TAVID], [TAVName], [Description], [DSN], [IPAddress], [MaxLoggedIn], [ApplicationID], [LCRTable], "
        u"[Deleted] FROM [TAVs]",
        u"SELECT [ID], [DID], [TAVID], [IsMaxDID], [MaxDID] FROM [DIDs]",
        u"SELECT [ExtNrLengthID], [FirstDigits], [ExtensionMinLength], [ExtensionMaxLength] FROM "
        u"[ExternalNumberLength]",
        u"SELECT [InternalNumberID], [InternalNumber], [TAVID] FROM [InternalNumbers]",
        u"SELECT [RestrictionID], [RestrictionName], [InternalCalls], [ExternalCalls], [InternationalCalls], [Deleted] "
        u"FROM [LocationRestrictions]",
        u"SELECT [ID], [RestrictionID], [Destination], [Description], [Deleted] FROM [ForbiddenDestinations]",
        u"SELECT [ID], [Name], [Server], [Port], [Tenant], [User], [Password], [Deleted] FROM [ExternalDiallers]",
        u"SELECT [LocationID], [LocationName], [ComputerName], [Description], [LocationType], [Number], "
        u"[RestrictionsID], [TAVs], [NumberOfRings], [CLI], [TAVIDToStoreStats], [Record], [Deleted], "
        u"[CatiSoftPhone], [SupervisorSoftPhone], [BusyOnCalls], [CatiUse], [SupervisorUse], [TAVIDs], "
        u"[CatiDialsQuorvex], [SupervisorDialsQuorvex], [ExternalDiallerID] FROM [Locations]",
        u"SELECT [MailboxID], [MailboxName], [MBPassword], [TAVID] FROM [Mailboxes]",
        u"SELECT [Description], [ID], [Value], [StringValue], [DateTimeValue] FROM [GeneralSettings]",
        u"SELECT [WebBoxID], [Subject], [TAVID], [Deleted] FROM [WebBoxes]",
        u"SELECT [ID], [ExternalDID], [InternalDID], [Deleted] FROM [WebBoxVarDIDs]",
    };
    std::vector<std::string> sql;
    for (const char16_t* q : queries)
        sql.push_back(db.QuoteNames(q).ToUtf8());
    return sql;
}

// The eleven loads in start-up order; the time of each into times (ms).
bool LoadAll(CDBase& db, std::vector<double>& times)
{
    // Pointers to the CDBase member loads; the order must match the names array in Run, since the
    // time at index i is printed under names[i].
    BOOL (CDBase::*loads[])
    () = { &CDBase::GetTavObjectList, &CDBase::GetDIDObjectList, &CDBase::GetExtLengthObjectList,
        &CDBase::GetIntNrObjectList, &CDBase::GetLocResObjectList, &CDBase::GetExternalDiallerObjectList,
        &CDBase::GetLocObjectList, &CDBase::GetMailboxObjectList, &CDBase::GetGeneralSettingsMap,
        &CDBase::GetWebBoxObjectList, &CDBase::GetWebBoxVarDidObjectList };
    bool ok = true;
    times.clear();
    for (auto load : loads) {
        double t = Now();
        // A failing load does not stop the ones after it: each load is still run and timed, and
        // the failure is only reported through the result.
        ok &= (db.*load)() != FALSE;
        times.push_back(Now() - t);
    }
    return ok;
}

// CPU time of the whole process in milliseconds, so work done by any thread of the process, the
// driver's included, counts.
double CpuNow()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Wall-clock and processor time of one side, over the rounds.
struct Figures {
    std::vector<double> wall, cpu;
    void Add(double w, double c)
    {
        wall.push_back(w);
        cpu.push_back(c);
    }
    // Takes its vector by value so that sorting leaves the caller's order alone; an even count
    // gives the upper of the two middle values, e.g. {1, 2, 3, 4} gives 3, and an empty one gives
    // 0.
    static double Median(std::vector<double> v)
    {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    }
    double Wall() const { return Median(wall); }
    double Cpu() const { return Median(cpu); }
    // The median over the rounds of this side's time over the peer's in the same round: a busy
    // spell of the machine moves both.
    double WallRatio(const Figures& peer) const { return MedianRatio(wall, peer.wall); }
    double CpuRatio(const Figures& peer) const { return MedianRatio(cpu, peer.cpu); }
    // Pairs round i of one side with round i of the other; rounds past the shorter side are
    // dropped, and a zero peer time gives a ratio of 0. For example, a = {10, 30} and b = {5, 10}
    // give ratios {2, 3}, whose median is 3.
    static double MedianRatio(const std::vector<double>& a, const std::vector<double>& b)
    {
        std::vector<double> r;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            r.push_back(b[i] > 0 ? a[i] / b[i] : 0);
        return Median(r);
    }
};

void Run(const char* engine, const CString& connect, const Sizes& n)
{
    double t0 = Now();
    {
        CDatabase db;
        db.OpenEx(connect, CDatabase::noOdbcDialog);
        CreateTables(db);
        Fill(db, n);
    }
    std::printf("%-10s filled in %.0f ms\n", engine, Now() - t0);

    const std::vector<std::string> queries = LoadQueries(connect);
    const std::string connectUtf8 = connect.ToUtf8();
    Figures perColumn, block, load;
    std::vector<std::vector<double>> loadTimes;
    long values = 0, blockValues = 0;
    // Set before any CDBase is built in the rounds below.
    CDBase::SetConnectString(connect);
    // At least one round, so every Figures has a value to take the median of.
    const long rounds = std::max(1L, Size("MERIVANE_BENCH_ROUNDS", 7));
    for (long round = 0; round < rounds; ++round) {
        // The three sides take turns, so that a busy spell of the machine falls on all of them.
        double w = Now(), c = CpuNow();
        // Overwritten each round; only the last round's value counts are printed.
        values = bareodbc::PerColumnFetch(connectUtf8, queries);
        perColumn.Add(Now() - w, CpuNow() - c);
        w = Now(), c = CpuNow();
        blockValues = bareodbc::BoundBlockFetch(connectUtf8, queries);
        block.Add(Now() - w, CpuNow() - c);
        // Cleared after the two bare fetches and before the load's clock starts, so that the
        // clearing is not part of the load's time.
        ClearCaches();
        w = Now(), c = CpuNow();
        {
            CDBase db;
            std::vector<double> times;
            if (!LoadAll(db, times))
                std::printf("%-10s a load FAILED\n", engine);
            loadTimes.push_back(times);
        }
        load.Add(Now() - w, CpuNow() - c);
    }
    // The counts come from the static maps that the last round's loads filled, so they show what
    // the load actually read.
    std::printf("%-10s %ld locations, %ld DIDs, %ld restrictions x %ld destinations (%ld values, %ld by block)\n",
        engine, static_cast<long>(CLocObject::m_Map.GetCount()), static_cast<long>(CDIDObject::m_Map.GetCount()),
        static_cast<long>(CLocResObject::m_Map.GetCount()), n.destinations, values, blockValues);
    const char* names[] = { "Tav", "DID", "ExtLength", "IntNr", "LocRes", "Dialler", "Loc", "Mailbox", "Settings",
        "WebBox", "WebBoxVarDid" };
    std::printf("%-10s per load (ms, median of %ld):", engine, rounds);
    // For each load, the median of its time over the rounds; a round that recorded fewer times
    // than there are names is skipped for the missing indexes.
    for (size_t i = 0; i < std::size(names); ++i) {
        std::vector<double> one;
        for (const auto& times : loadTimes)
            if (i < times.size())
                one.push_back(times[i]);
        std::printf(" %s %.0f", names[i], Figures::Median(one));
    }
    std::printf("\n");
    std::printf("%-10s medians: per-column fetch %7.0f ms (cpu %7.0f)   bound block fetch %7.0f ms (cpu %7.0f)   "
                "load of all types %7.0f ms (cpu %7.0f)\n",
        engine, perColumn.Wall(), perColumn.Cpu(), block.Wall(), block.Cpu(), load.Wall(), load.Cpu());
    // Ratios: the median of the rounds' own ratios.
    const double ratio = load.WallRatio(perColumn);
    std::printf("%-10s load / per-column fetch %.2f (cpu %.2f), goal <= %.1f: %s\n", engine, ratio,
        load.CpuRatio(perColumn), kGoal, ratio <= kGoal ? "reached" : "NOT reached");
    std::printf("%-10s load / bound block fetch %.2f (cpu %.2f), for reference (no goal)\n", engine,
        load.WallRatio(block), load.CpuRatio(block));
    // Clears what the last round loaded, so that a following engine's run does not begin with
    // these records in the caches.
    ClearCaches();
}

} // namespace

int main()
{
    Sizes n;
    try {
        // mkdtemp replaces the trailing XXXXXX in place in dir's own buffer, so dir then holds the
        // name of the directory it created.
        std::string dir = std::filesystem::temp_directory_path().string() + "/merivane-bench-XXXXXX";
        if (!mkdtemp(dir.data()))
            return 1;
        Run("SQLite", u"Driver=SQLite3;Database=" + CString::FromUtf8(dir + "/bench.db"), n);
        std::filesystem::remove_all(dir);

        // PostgreSQL runs only when the variable is set and not empty.
        if (const char* pg = std::getenv("MERIVANE_TEST_PG"); pg && *pg) {
            CString admin = CString::FromUtf8(pg);
            CString name;
            // The process id in the name keeps two runs at the same time from using the same
            // database.
            name.Format(u"bench_%d", static_cast<int>(getpid()));
            {
                CDatabase db;
                db.OpenEx(admin, CDatabase::noOdbcDialog);
                db.ExecuteSQL(u"CREATE DATABASE " + name);
            }
            // Swaps the Database= value in the admin string for the new database:
            // "Server=h;Database=postgres;Uid=u" becomes "Server=h;Database=bench_123;Uid=u". When
            // no ';' follows, end is -1 and nothing is appended after the name.
            int at = admin.Find(u"Database=");
            int end = admin.Find(u';', at);
            CString connect = admin.Left(at) + u"Database=" + name + (end >= 0 ? admin.Mid(end) : CString());
            Run("PostgreSQL", connect, n);
            // The drop goes through a new admin connection; WITH (FORCE) ends any sessions still
            // open on the benchmark database.
            CDatabase db;
            db.OpenEx(admin, CDatabase::noOdbcDialog);
            db.ExecuteSQL(u"DROP DATABASE " + name + u" WITH (FORCE)");
        } else {
            std::printf("PostgreSQL: MERIVANE_TEST_PG not set (run under scripts/testdb.sh), skipped\n");
        }
    } catch (const CDBException& e) {
        std::printf("database error: %s\n", e.what());
        return 1;
    }
    return 0;
}

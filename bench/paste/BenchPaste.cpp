// Pastes clones of one location in the direct mode (count dialog answered, no page) into a SQLite
// database that already holds locations, and compares the time with bare inserts of the same rows
// through the same driver into a twin database. Sizes: MERIVANE_BENCH_LOCATIONS (10000 rows there
// before), MERIVANE_BENCH_CLONES (10000).
#include "app/LocPasteJob.h"
#include "app/LocPasteUI.h"
#include "app/MerivaneApp.h"
#include "platform/db/Database.h"
#include "platform/db/DBException.h"
#include "platform/db/DBStatement.h"
#include "store/DBase.h"
#include "store/LocObject.h"
#include "store/RecordCaches.h"
#include "store/SchemaRunner.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

long Size(const char* name, long fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? std::atol(v) : fallback;
}

double Now()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The real schema, then nLocations external locations (type 2) numbered 1001, 1002 ... with CLIs
// 493011001 ..., in one statement.
void Prepare(const CString& connect, long nLocations)
{
    CDatabase db;
    db.OpenEx(connect, CDatabase::noOdbcDialog);
    CSchemaRunner runner(db);
    runner.Run();
    CString fill;
    fill.Format(u"INSERT INTO Locations (LocationName, ComputerName, Description, LocationType, Number, "
                u"RestrictionsID, TAVs, NumberOfRings, CLI, TAVIDToStoreStats, Record, Deleted, CatiSoftPhone, "
                u"SupervisorSoftPhone, BusyOnCalls, CatiUse, SupervisorUse, TAVIDs, CatiDialsQuorvex, "
                u"SupervisorDialsQuorvex, ExternalDiallerID) "
                u"SELECT 'Location ' || x, 'PC-' || x, 'desk', 2, CAST(1000 + x AS TEXT), -1, '', 5, "
                u"'49301' || (1000 + x), -1, 1, 0, 0, 0, 0, 1, 1, '', 0, 0, -1 FROM "
                u"(WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %ld) SELECT x FROM c)",
        nLocations);
    db.ExecuteSQL(fill);
}

// The rows a paste of location 1 stores, inserted one by one on one connection (each its own
// transaction, as each save of the paste is).
double BareInserts(const CString& connect, long nLocations, long nClones)
{
    CDatabase db;
    db.OpenEx(connect, CDatabase::noOdbcDialog);
    CDBStatement insert(db);
    const CString sql = db.QuoteNames(
        u"INSERT INTO [Locations] ([LocationName], [ComputerName], [Description], [LocationType], [Number], "
        u"[RestrictionsID], [TAVs], [NumberOfRings], [CLI], [TAVIDToStoreStats], [Record], [Deleted], "
        u"[CatiSoftPhone], [SupervisorSoftPhone], [BusyOnCalls], [CatiUse], [SupervisorUse], [TAVIDs], "
        u"[CatiDialsQuorvex], [SupervisorDialsQuorvex], [ExternalDiallerID]) "
        u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const double start = Now();
    for (long i = 1; i <= nClones; ++i) {
        CString name, number, cli;
        name.Format(u"Location 1 ID %ld", static_cast<LONG>(nLocations + i));
        number.Format(u"%ld", static_cast<LONG>(1000 + nLocations + i));
        cli.Format(u"49301%ld", static_cast<LONG>(1000 + nLocations + i));
        insert.Execute(sql,
            { name, CString(u"PC-1"), CString(u"desk"), LONG(2), number, LONG(-1), CString(), LONG(5), cli, LONG(-1),
                LONG(1), LONG(0), LONG(0), LONG(0), LONG(0), LONG(1), LONG(1), CString(), LONG(0), LONG(0), LONG(-1) });
    }
    return Now() - start;
}

// What the paste's saves cost before they write anything: each save opens a connection of its
// own (the database layer's rule: one connection an operation), two a clone.
double ConnectionsAlone(const CString& connect, long nConnections)
{
    CDBase::SetConnectString(connect);
    const double start = Now();
    for (long i = 0; i < nConnections; ++i)
        CDBase db(FALSE);
    return Now() - start;
}

// The program's application with a server link present, so that every clone also queues its
// notifications, as it does in server mode.
class CBenchApp : public CMerivaneApp {
public:
    bool HasLinkObject() const override { return true; }
};

class CCountingUI : public ILocPasteUI {
public:
    INT_PTR RunCountDialog(LONG&) override { return IDOK; }
    INT_PTR RunLocationSheet(CLocObject&) override { return IDCANCEL; }
    void OnCloneEnd(int nClone, int) override { m_nLast = nClone; }
    int m_nLast = 0;
};

double Paste(const CString& connect, long nClones, int& nStored, CString& lastNumber)
{
    CDBase::SetConnectString(connect);
    RemoveAllCachedRecords();
    {
        CDBase db(TRUE);
        db.GetTavObjectList();
        db.GetLocResObjectList();
        db.GetExternalDiallerObjectList();
        db.GetLocObjectList();
        db.GetGeneralSettingsMap();
    }
    CBenchApp app;
    CCountingUI ui;
    // The first of the prepared rows (the schema's default rows come before it).
    LONG nSource = -1;
    for (const auto& entry : CLocObject::m_Map.m_mapObjects)
        if (entry.second->m_strName == u"Location 1")
            nSource = entry.first;
    const double start = Now();
    CLocPasteJob job(nSource);
    nStored = job.PasteDirect(app, static_cast<int>(nClones), ui);
    const double elapsed = Now() - start;
    LONG nMax = -1;
    for (const auto& entry : CLocObject::m_Map.m_mapObjects)
        if (entry.first > nMax) {
            nMax = entry.first;
            lastNumber = entry.second->m_strNumber;
        }
    RemoveAllCachedRecords();
    return elapsed;
}

} // namespace

int main()
{
    const long nLocations = Size("MERIVANE_BENCH_LOCATIONS", 10000);
    const long nClones = Size("MERIVANE_BENCH_CLONES", 10000);
    try {
        std::string dir = std::filesystem::temp_directory_path().string() + "/merivane-bench-XXXXXX";
        if (!mkdtemp(dir.data()))
            return 1;
        const CString bare = u"Driver=SQLite3;Database=" + CString::FromUtf8(dir + "/bare.db");
        const CString paste = u"Driver=SQLite3;Database=" + CString::FromUtf8(dir + "/paste.db");
        Prepare(bare, nLocations);
        Prepare(paste, nLocations);

        const double bareMs = BareInserts(bare, nLocations, nClones);
        int nStored = 0;
        CString lastNumber;
        const double pasteMs = Paste(paste, nClones, nStored, lastNumber);
        const double connectMs = ConnectionsAlone(paste, 2 * nClones);
        std::printf("SQLite     %ld locations before, %ld clones (%d stored, last number %s)\n", nLocations, nClones,
            nStored, lastNumber.ToUtf8().c_str());
        std::printf("SQLite     bare inserts %8.0f ms   direct paste %8.0f ms   ratio %.2f (target <= 3)\n", bareMs,
            pasteMs, pasteMs / bareMs);
        std::printf(
            "SQLite     of the paste: %ld connections opened and closed alone %8.0f ms\n", 2 * nClones, connectMs);
        std::filesystem::remove_all(dir);
    } catch (const CDBException& e) {
        std::printf("database error: %s\n", e.what());
        return 1;
    }
    return 0;
}

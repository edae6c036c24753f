// Pastes clones of one location in the direct mode (count dialog answered, no page) into a SQLite
// database that already holds locations, and compares the time with bare inserts of the same rows
// through the same driver into a twin database. Twice: the paste alone, without windows, and the
// paste as a user makes it, from the location overview of the running program (its windows, the
// overview's rows and the final repaint); and the direct paste once more with the source allowed on
// a Tav whose database is another SQLite file, for the time the Tav sync adds. Sizes: MERIVANE_BENCH_LOCATIONS (10000
// rows there before), MERIVANE_BENCH_CLONES (10000). "direct" or "overview" as the argument runs one side.
#include "app/LocPasteJob.h"
#include "app/LocPasteUI.h"
#include "app/MerivaneApp.h"
#include "app/records/LocPasteWindows.h"
#include "app/records/OverviewView.h"
#include "bench/support/AppBench.h"
#include "platform/db/Database.h"
#include "platform/db/DBException.h"
#include "platform/db/DBStatement.h"
#include "platform/sys/ConfigStore.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/Wnd.h"
#include "store/DBase.h"
#include "store/LocObject.h"
#include "store/RecordCaches.h"
#include "store/SchemaRunner.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

constexpr double kGoal = 1.5;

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

// The rows a paste of location 1 stores, inserted one by one on one connection: each in its own
// transaction (bOneTransaction false), or all in one.
double BareInserts(const CString& connect, long nLocations, long nClones, bool bOneTransaction)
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
    const double start = NowMs();
    if (bOneTransaction)
        db.BeginTrans();
    for (long i = 1; i <= nClones; ++i) {
        CString name, number, cli;
        name.Format(u"Location 1 ID %ld", static_cast<LONG>(nLocations + i));
        number.Format(u"%ld", static_cast<LONG>(1000 + nLocations + i));
        cli.Format(u"49301%ld", static_cast<LONG>(1000 + nLocations + i));
        insert.Execute(sql,
            { name, CString(u"PC-1"), CString(u"desk"), LONG(2), number, LONG(-1), CString(), LONG(5), cli, LONG(-1),
                LONG(1), LONG(0), LONG(0), LONG(0), LONG(0), LONG(1), LONG(1), CString(), LONG(0), LONG(0), LONG(-1) });
    }
    if (bOneTransaction)
        db.CommitTrans();
    return NowMs() - start;
}

// Gives the first prepared location (the source of the pastes) the schema's default Tav, whose
// database becomes the SQLite file tavConnect with an empty AllowedLocations table: each clone's
// row then goes there too.
void AddTavDatabase(const CString& connect, const CString& tavConnect)
{
    {
        CDatabase tav;
        tav.OpenEx(tavConnect, CDatabase::noOdbcDialog);
        tav.ExecuteSQL(u"CREATE TABLE AllowedLocations (LocationID INTEGER, LocationName VARCHAR(50), "
                       u"ComputerName VARCHAR(50), CatiUse INTEGER, SupervisorUse INTEGER)");
    }
    CDatabase db;
    db.OpenEx(connect, CDatabase::noOdbcDialog);
    CDBStatement statement(db);
    statement.Execute(db.QuoteNames(u"UPDATE [TAVs] SET [DSN] = ? WHERE [TAVID] = 1"), { tavConnect });
    statement.Execute(db.QuoteNames(u"UPDATE [Locations] SET [TAVIDs] = '1' WHERE [LocationName] = 'Location 1'"));
}

// The paste's windows answered without windows: the count dialog is not asked for here.
// It also times what follows each batch's commit: the cache, the undo list and the Tav sync.
class CHeadlessUI : public ILocPasteUI {
public:
    INT_PTR RunCountDialog(LONG&) override { return IDOK; }
    INT_PTR RunLocationSheet(CLocObject&) override { return IDCANCEL; }
    void OnCloneStored(int, int) override
    {
        if (m_start < 0)
            m_start = NowMs();
    }
    void OnBatchEnd() override
    {
        if (m_start >= 0)
            m_afterCommitMs += NowMs() - m_start;
        m_start = -1;
    }

    double m_afterCommitMs = 0;

private:
    double m_start = -1;
};

// The first of the prepared rows (the schema's default rows come before it).
LONG SourceID()
{
    for (const auto& entry : CLocObject::m_Map.m_mapObjects)
        if (entry.second->m_strName == u"Location 1")
            return entry.first;
    return -1;
}

CString LastNumber()
{
    LONG nMax = -1;
    CString number;
    for (const auto& entry : CLocObject::m_Map.m_mapObjects)
        if (entry.first > nMax) {
            nMax = entry.first;
            number = entry.second->m_strNumber;
        }
    return number;
}

struct Result {
    double ms = 0;
    // Of ms, the time after the batches' commits (direct paste only).
    double afterCommitMs = 0;
    int nStored = 0;
    CString lastNumber;
};

Result PasteDirect(const CString& connect, long nClones)
{
    Result r;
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
    CLinkedBenchApp app;
    CHeadlessUI ui;
    const double start = NowMs();
    CLocPasteJob job(SourceID());
    r.nStored = job.PasteDirect(app, static_cast<int>(nClones), ui);
    r.ms = NowMs() - start;
    r.afterCommitMs = ui.m_afterCommitMs;
    r.lastNumber = LastNumber();
    RemoveAllCachedRecords();
    return r;
}

// The running program on the database, its location overview open and maximised in a main
// window of 1024 by 768; the paste through the overview's windows, up to the repaint after it.
Result PasteThroughOverview(const CString& connect, long nClones, const std::string& dir)
{
    Result r;
    {
        std::ofstream ini(dir + "/Merivane.ini");
        ini << "[Settings]\nMainDatabase=" << connect.ToUtf8() << "\nIsQuorvex=0\n";
    }
    CConfigStore::SetSearchPaths({ dir + "/Merivane.ini" });
    CLinkedBenchApp app;
    if (!app.InitInstance()) {
        std::fprintf(stderr, "bench_paste: the program did not start\n");
        return r;
    }
    if (!app.m_pLocView)
        app.ToggleLocView();
    AfxPumpMessagesUntil([] { return false; }, 100);
    auto* pView = dynamic_cast<COverviewView*>(app.m_pLocView);
    if (!pView) {
        std::fprintf(stderr, "bench_paste: the location overview did not open\n");
        return r;
    }
    app.m_pMainWnd->MoveWindow(RECT { 0, 0, 1024, 768 });
    pView->GetParentFrame()->ShowWindow(SW_SHOWMAXIMIZED);
    AfxPumpMessagesUntil([] { return false; }, 100);
    const int nRowsBefore = pView->GetItemCount();

    CLocPasteWindows ui(pView);
    const double start = NowMs();
    CLocPasteJob job(SourceID());
    r.nStored = job.PasteDirect(app, static_cast<int>(nClones), ui);
    AfxPumpMessages();
    r.ms = NowMs() - start;
    r.lastNumber = LastNumber();
    if (pView->GetItemCount() != nRowsBefore + r.nStored)
        std::fprintf(stderr, "bench_paste: the overview lists %d rows, not %d\n", pView->GetItemCount(),
            nRowsBefore + r.nStored);
    if (app.m_pMainWnd) {
        app.m_pMainWnd->DestroyWindow();
        AfxPumpMessagesUntil([] { return false; }, 50);
    }
    app.m_pMainWnd = nullptr;
    app.ExitInstance();
    CConfigStore::SetSearchPaths({});
    return r;
}

void Line(const char* what, const Result& r, double bareMs, double oneTransactionMs)
{
    std::printf("SQLite     %-28s %8.0f ms   ratio %5.2f (goal <= %.1f: %s)   %5.2f x one transaction\n", what, r.ms,
        r.ms / bareMs, kGoal, r.ms / bareMs <= kGoal ? "met" : "not met", r.ms / oneTransactionMs);
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication qtApp(argc, argv);
    const long nLocations = EnvCount("MERIVANE_BENCH_LOCATIONS", 10000);
    const long nClones = EnvCount("MERIVANE_BENCH_CLONES", 10000);
    const std::string only = argc > 1 ? argv[1] : "";
    try {
        std::string dir = std::filesystem::temp_directory_path().string() + "/merivane-bench-XXXXXX";
        if (!mkdtemp(dir.data()))
            return 1;
        auto database
            = [&](const char* name) { return u"Driver=SQLite3;Database=" + CString::FromUtf8(dir + "/" + name); };
        for (const char* name : { "bare.db", "one.db", "direct.db", "overview.db", "tav-main.db" })
            Prepare(database(name), nLocations);
        AddTavDatabase(database("tav-main.db"), database("tav.db"));

        const double bareMs = BareInserts(database("bare.db"), nLocations, nClones, false);
        const double oneMs = BareInserts(database("one.db"), nLocations, nClones, true);
        Result direct, overview, withTav;
        if (only != "overview") {
            direct = PasteDirect(database("direct.db"), nClones);
            withTav = PasteDirect(database("tav-main.db"), nClones);
        }
        if (only != "direct")
            overview = PasteThroughOverview(database("overview.db"), nClones, dir);
        std::printf("SQLite     %ld locations before, %ld clones (direct: %d stored, last number %s; overview: %d "
                    "stored, last number %s)\n",
            nLocations, nClones, direct.nStored, direct.lastNumber.ToUtf8().c_str(), overview.nStored,
            overview.lastNumber.ToUtf8().c_str());
        std::printf("SQLite     %-28s %8.0f ms\n", "bare inserts", bareMs);
        std::printf("SQLite     %-28s %8.0f ms\n", "bare inserts, one transaction", oneMs);
        if (only != "overview") {
            Line("direct paste", direct, bareMs, oneMs);
            // The same paste with the source allowed on one Tav: its rows go there batch by batch,
            // after each batch's commit, beside the cache and the undo list.
            CDatabase tav;
            tav.OpenEx(database("tav.db"), CDatabase::noOdbcDialog);
            CDBStatement count(tav);
            count.Execute(u"SELECT COUNT(*) FROM AllowedLocations");
            const long nTavRows = count.Fetch() ? count.GetValue(0).AsLong() : -1;
            count.Close();
            std::printf("SQLite     %-28s %8.0f ms   after the commits %6.0f ms (no Tav: %6.0f ms), %ld Tav rows\n",
                "direct paste, one Tav", withTav.ms, withTav.afterCommitMs, direct.afterCommitMs, nTavRows);
        }
        if (only != "direct")
            Line("paste, overview open", overview, bareMs, oneMs);
        std::filesystem::remove_all(dir);
    } catch (const CDBException& e) {
        std::printf("database error: %s\n", e.what());
        return 1;
    }
    return 0;
}

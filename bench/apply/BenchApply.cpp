// One apply of a DID as a user makes it: the running program on a SQLite database, its DID
// overview open and maximised in a main window of 1024 by 768, the DID's properties sheet open
// over it, a new number typed and Apply clicked. Timed from the click to the row stored (the save
// committed, the cache and the undo step done, as the overview's first call after the save shows)
// and to the overview repainted; beside a bare UPDATE of the same row through the same driver on
// the same file, on an open connection (the goal's measure), and, for reference, the same UPDATE
// on a connection opened for it, as the program opens one for each save. At MERIVANE_BENCH_DIDS_SMALL (10000) and
// MERIVANE_BENCH_DIDS (100000) cached DIDs; medians of MERIVANE_BENCH_ROUNDS (15) applies each.
#include "app/MerivaneApp.h"
#include "app/PageResource.h"
#include "app/RecordOverview.h"
#include "app/records/OverviewView.h"
#include "bench/support/AppBench.h"
#include "platform/db/Database.h"
#include "platform/db/DBException.h"
#include "platform/db/DBStatement.h"
#include "platform/sys/ConfigStore.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/Wnd.h"
#include "store/DBase.h"
#include "store/DIDObject.h"
#include "store/SchemaRunner.h"

#include <QAbstractButton>
#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr double kGoal = 1.5;

// Processor time of the calling thread, ms: the figures the other programs on the machine
// disturb least.
double CpuNow()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The DID numbers of the prepared rows: "0<area> <x>", unique, in no sorted order.
const char16_t* const kNumberSql = u"'0' || (100 + (x * 7919) % 900) || ' ' || x";

// Adds the DIDs numbered nFrom + 1 to nTo, in one statement on a connection of its own (a
// connection that has run other statements may hold their transaction open).
void AddDIDs(const CString& connect, long nFrom, long nTo)
{
    CDatabase db;
    db.OpenEx(connect, CDatabase::noOdbcDialog);
    CString fill;
    fill.Format(u"INSERT INTO DIDs (DID, TAVID, IsMaxDID, MaxDID) SELECT %s, -1, 0, 0 FROM "
                u"(WITH RECURSIVE c(x) AS (SELECT %ld UNION ALL SELECT x + 1 FROM c WHERE x < %ld) SELECT x FROM c)",
        kNumberSql, static_cast<LONG>(nFrom + 1), static_cast<LONG>(nTo));
    db.ExecuteSQL(fill);
}

// The id of the cached DID that AddDIDs numbered with x, -1 for none.
LONG IdOfDID(long x)
{
    CString number;
    number.Format(u"0%ld %ld", static_cast<LONG>(100 + (x * 7919) % 900), static_cast<LONG>(x));
    for (const auto& entry : CDIDObject::m_Map.m_mapObjects)
        if (entry.second->m_strDID == number)
            return entry.first;
    return -1;
}

// Stands in the application's DID overview slot before the real overview: notes when the apply
// first reaches the overview (the save is committed then) and passes every call on.
class CTimedOverview : public IRecordOverview {
public:
    explicit CTimedOverview(IRecordOverview& view)
        : m_view(view)
    {
    }
    void AddItem(LONG nID) override { Reached(), m_view.AddItem(nID); }
    void RemoveItem(LONG nID) override { Reached(), m_view.RemoveItem(nID); }
    void RefreshItem(LONG nID) override { Reached(), m_view.RefreshItem(nID); }
    void Invalidate(BOOL bErase) override { m_view.Invalidate(bErase); }
    void RedrawAllItems() override { m_view.RedrawAllItems(); }

    double m_reached = 0;
    double m_reachedCpu = 0;

private:
    void Reached()
    {
        if (m_reached == 0) {
            m_reached = NowMs();
            m_reachedCpu = CpuNow();
        }
    }
    IRecordOverview& m_view;
};

// Medians, ms: elapsed, and processor time of the program's thread.
struct Figures {
    long nDIDs = 0;
    int nApplied = 0;
    double bare = 0, connected = 0, commit = 0, repainted = 0;
    double bareCpu = 0, connectedCpu = 0, commitCpu = 0, repaintedCpu = 0;
};

// The sheet's Apply clicked nRounds times, each after a new number typed; each apply beside a
// bare UPDATE of the same row on the connection db and one on a connection of its own.
Figures ApplyRounds(CLinkedBenchApp& app, COverviewView& view, CDatabase& db, const CString& connect, LONG nID, int nRounds)
{
    Figures f;
    f.nDIDs = static_cast<long>(CDIDObject::m_Map.GetCount());
    CTimedOverview timed(view);
    app.m_pDIDView = &timed;
    std::vector<double> bare, connected, commit, repainted, bareCpu, connectedCpu, commitCpu, repaintedCpu;
    CString original = CDIDObject::m_Map.GetAt(nID)->m_strDID;
    CDialog::SetModalHook([&](CDialog& dlg) {
        auto* pSheet = dynamic_cast<CPropertySheet*>(&dlg);
        if (!pSheet)
            return;
        pSheet->PostCall([&, pSheet] {
            CPropertyPage* pPage = pSheet->GetActivePage();
            CWnd* pApply = pSheet->GetDlgItem(ID_APPLY_NOW);
            auto* pButton = pApply ? qobject_cast<QAbstractButton*>(pApply->GetSafeWidget()) : nullptr;
            if (!pPage || !pButton) {
                std::fprintf(stderr, "bench_apply: the sheet has no page or no Apply\n");
                pSheet->EndDialog(IDCANCEL);
                return;
            }
            CDBStatement update(db);
            const CString sql = db.QuoteNames(
                u"UPDATE [DIDs] SET [DID] = ?, [TAVID] = ?, [IsMaxDID] = ?, [MaxDID] = ? WHERE [ID] = ?");
            for (int r = 0; r < nRounds; ++r) {
                // Each write changes the row (SQLite writes nothing for a row that stays as it is):
                // the bare UPDATE gives it a number of its own, which the apply then replaces.
                CString number, bareNumber;
                number.Format(u"%s-%d", original.GetString(), r);
                bareNumber.Format(u"%s-bare-%d", original.GetString(), r);
                double start = NowMs();
                double startCpu = CpuNow();
                update.Execute(sql, { bareNumber, LONG(-1), LONG(0), LONG(0), nID });
                bare.push_back(NowMs() - start);
                bareCpu.push_back(CpuNow() - startCpu);
                bareNumber += u"-c";
                start = NowMs();
                startCpu = CpuNow();
                {
                    CDatabase own;
                    own.OpenEx(connect, CDatabase::noOdbcDialog);
                    CDBStatement ownUpdate(own);
                    ownUpdate.Execute(sql, { bareNumber, LONG(-1), LONG(0), LONG(0), nID });
                }
                connected.push_back(NowMs() - start);
                connectedCpu.push_back(CpuNow() - startCpu);

                pPage->SetDlgItemText(IDC_DID_NUMBER, number);
                AfxPumpMessages();
                timed.m_reached = 0;
                start = NowMs();
                startCpu = CpuNow();
                pButton->click();
                AfxPumpMessages();
                const double end = NowMs();
                const double endCpu = CpuNow();
                if (timed.m_reached == 0 || CDIDObject::m_Map.GetAt(nID)->m_strDID != number) {
                    std::fprintf(stderr, "bench_apply: apply %d did not store the number\n", r);
                    continue;
                }
                ++f.nApplied;
                commit.push_back(timed.m_reached - start);
                commitCpu.push_back(timed.m_reachedCpu - startCpu);
                repainted.push_back(end - start);
                repaintedCpu.push_back(endCpu - startCpu);
            }
            pSheet->EndDialog(IDCANCEL);
        });
    });
    app.OpenRecordProperties(OVERVIEW_DID, nID, &view);
    CDialog::SetModalHook(nullptr);
    app.m_pDIDView = &view;
    f.bare = Median(bare);
    f.connected = Median(connected);
    f.connectedCpu = Median(connectedCpu);
    f.commit = Median(commit);
    f.repainted = Median(repainted);
    f.bareCpu = Median(bareCpu);
    f.commitCpu = Median(commitCpu);
    f.repaintedCpu = Median(repaintedCpu);
    return f;
}

// The DID overview of the running program, opened (again) and maximised.
COverviewView* OpenOverview(CLinkedBenchApp& app)
{
    if (!app.m_pDIDView)
        app.ToggleDIDView();
    AfxPumpMessagesUntil([] { return false; }, 100);
    auto* pView = dynamic_cast<COverviewView*>(app.m_pDIDView);
    if (!pView)
        return nullptr;
    pView->GetParentFrame()->ShowWindow(SW_SHOWMAXIMIZED);
    AfxPumpMessagesUntil([] { return false; }, 100);
    return pView;
}

void CloseOverview(CLinkedBenchApp& app)
{
    if (app.m_pDIDView)
        app.ToggleDIDView();
    AfxPumpMessagesUntil([&] { return app.m_pDIDView == nullptr; }, 2000);
}

void Print(const Figures& f)
{
    const char* format = "SQLite %7ld DIDs  %-26s %8.3f ms   cpu %7.3f ms";
    std::printf(format, f.nDIDs, "bare UPDATE of the row", f.bare, f.bareCpu);
    std::printf("   (%d applies)\n", f.nApplied);
    std::printf(format, f.nDIDs, "  on a connection of its own", f.connected, f.connectedCpu);
    std::printf("   ratio %5.2f\n", f.bare > 0 ? f.connected / f.bare : 0);
    const double ratio = f.bare > 0 ? f.commit / f.bare : 0;
    std::printf(format, f.nDIDs, "apply: click to commit", f.commit, f.commitCpu);
    std::printf("   ratio %5.2f (goal <= %.1f: %s)\n", ratio, kGoal, ratio <= kGoal ? "met" : "not met");
    std::printf(format, f.nDIDs, "apply: click to repainted", f.repainted, f.repaintedCpu);
    std::printf("   ratio %5.2f\n", f.bare > 0 ? f.repainted / f.bare : 0);
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication qtApp(argc, argv);
    const long nSmall = EnvCount("MERIVANE_BENCH_DIDS_SMALL", 10000);
    const long nLarge = EnvCount("MERIVANE_BENCH_DIDS", 100000);
    const int nRounds = static_cast<int>(EnvCount("MERIVANE_BENCH_ROUNDS", 15));
    std::string dir = std::filesystem::temp_directory_path().string() + "/merivane-bench-XXXXXX";
    if (!mkdtemp(dir.data()))
        return 1;
    int nExit = 0;
    try {
        const CString connect = u"Driver=SQLite3;Database=" + CString::FromUtf8(dir + "/apply.db");
        {
            CDatabase schema;
            schema.OpenEx(connect, CDatabase::noOdbcDialog);
            CSchemaRunner runner(schema);
            runner.Run();
            // Only the DIDs of the benchmark.
            schema.ExecuteSQL(schema.QuoteNames(u"DELETE FROM [DIDs]"));
        }
        AddDIDs(connect, 0, nSmall);
        // The bare UPDATEs' connection runs nothing else.
        CDatabase db;
        db.OpenEx(connect, CDatabase::noOdbcDialog);
        {
            std::ofstream ini(dir + "/Merivane.ini");
            ini << "[Settings]\nMainDatabase=" << connect.ToUtf8() << "\nIsQuorvex=0\n";
        }
        CConfigStore::SetSearchPaths({ dir + "/Merivane.ini" });
        CLinkedBenchApp app;
        if (!app.InitInstance()) {
            std::fprintf(stderr, "bench_apply: the program did not start\n");
            return 1;
        }
        app.m_pMainWnd->MoveWindow(RECT { 0, 0, 1024, 768 });
        // The record applied: the DID numbered in the middle of the first ones.
        const LONG nID = IdOfDID(nSmall / 2);
        std::vector<Figures> figures;
        for (long nDIDs : { nSmall, nLarge }) {
            if (nDIDs > static_cast<long>(CDIDObject::m_Map.GetCount())) {
                CloseOverview(app);
                AddDIDs(connect, static_cast<long>(CDIDObject::m_Map.GetCount()), nDIDs);
                CDBase load(TRUE);
                load.GetDIDObjectList();
            }
            COverviewView* pView = OpenOverview(app);
            if (!pView || !CDIDObject::m_Map.GetAt(nID)) {
                std::fprintf(stderr, "bench_apply: the DID overview did not open\n");
                nExit = 1;
                break;
            }
            figures.push_back(ApplyRounds(app, *pView, db, connect, nID, nRounds));
        }
        for (const Figures& f : figures)
            Print(f);
        if (app.m_pMainWnd) {
            app.m_pMainWnd->DestroyWindow();
            AfxPumpMessagesUntil([] { return false; }, 50);
        }
        app.m_pMainWnd = nullptr;
        app.ExitInstance();
        CConfigStore::SetSearchPaths({});
    } catch (const CDBException& e) {
        std::printf("database error: %s\n", e.what());
        nExit = 1;
    }
    std::filesystem::remove_all(dir);
    return nExit;
}

// Figures for the DID overview on 100,000 DIDs (MERIVANE_BENCH_DIDS): the snapshot of the cache
// with its natural sort, the rows inserted, the first paint of a full window, and two header
// clicks on the DID column (ascending, then descending); beside a QTableView over a
// QStandardItemModel holding the same texts, sorted the same way (natural order, case ignored), in
// the same run. Then records refreshed and removed by id, as stores do, in the overview and in the
// table, which finds its rows through a hash of the ids (id to row, updated as rows go).
#include "app/records/RecordViews.h"
#include "bench/support/SortBench.h"
#include "controls/NaturalCompare.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/WinApp.h"
#include "store/DIDObject.h"
#include "store/TavObject.h"

#include <QApplication>
#include <QHash>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

using sortbench::CNaturalItem;
using sortbench::Clock;
using sortbench::Ms;
using sortbench::Q;

// Records refreshed and then removed, spread over the list.
constexpr long kChanged = 200;
// The goal of the refreshes and removals: no slower than the table by more than this.
constexpr double kGoal = 1.5;

long Size(const char* name, long fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? std::atol(v) : fallback;
}

struct Figures {
    double snapshot = 0, insert = 0, paint = 0;
    sortbench::SortFigures sort;
    double refresh = 0, remove = 0;
};

class CBenchDoc : public CDocument { };

// The ids refreshed and removed: 1, 1 + Step, 1 + 2 Step ...
LONG Step(size_t n)
{
    return std::max<LONG>(static_cast<LONG>(n / kChanged), 1);
}

CView* g_pView = nullptr;

// The DID overview in its MDI child, maximised in a main frame of 1024 by 768.
Figures RunOverview()
{
    Figures f;
    CWinApp app(u"Merivane");
    auto* frame = new CMDIFrameWnd;
    frame->LoadFrame(128);
    app.m_pMainWnd = frame;
    frame->MoveWindow(RECT { 0, 0, 1024, 768 });
    frame->ShowWindow(SW_SHOW);
    auto* docTemplate = new CMultiDocTemplate(134, &NewObject<CBenchDoc>, &NewObject<CMDIChildWnd>, [] {
        auto* p = new CDIDView;
        g_pView = p;
        return p;
    });
    app.AddDocTemplate(docTemplate);

    // The snapshot with its sort alone, then the whole first fill (snapshot, sort and rows).
    auto start = Clock::now();
    const size_t n = GetOverviewType(OVERVIEW_DID).GetFirstFill().size();
    f.snapshot = Ms(Clock::now() - start);
    start = Clock::now();
    docTemplate->OpenDocumentFile(u"DID");
    f.insert = Ms(Clock::now() - start) - f.snapshot;
    g_pView->GetParentFrame()->ShowWindow(SW_SHOWMAXIMIZED);
    AfxPumpMessages();
    start = Clock::now();
    g_pView->GetSafeWidget()->grab();
    f.paint = Ms(Clock::now() - start);
    auto* pView = static_cast<COverviewView*>(g_pView);
    if (static_cast<size_t>(pView->GetItemCount()) != n)
        std::fprintf(stderr, "bench_overview: the overview lists %d rows, not %zu\n", pView->GetItemCount(), n);
    f.sort = sortbench::ClickHeaderTwice(*pView, 0);
    if (NaturalCompare(pView->GetItemText(0, 0), pView->GetItemText(1, 0), true) < 0)
        std::fprintf(stderr, "bench_overview: the overview did not end sorted descending\n");
    const LONG nStep = Step(n);
    start = Clock::now();
    for (LONG nID = 1; nID <= static_cast<LONG>(n); nID += nStep)
        pView->RefreshItem(nID);
    f.refresh = Ms(Clock::now() - start);
    start = Clock::now();
    for (LONG nID = 1; nID <= static_cast<LONG>(n); nID += nStep)
        pView->RemoveItem(nID);
    f.remove = Ms(Clock::now() - start);
    if (static_cast<size_t>(pView->GetItemCount()) != n - (n + nStep - 1) / nStep)
        std::fprintf(stderr, "bench_overview: %d rows left after the removals\n", pView->GetItemCount());
    frame->DestroyWindow();
    AfxPumpMessagesUntil([] { return false; }, 50);
    return f;
}

// The same texts, read from the cache into a model, sorted, shown in a full window.
Figures RunTableView()
{
    Figures f;
    QTableView view;
    // One selected row at a time, as in the overview.
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    view.resize(1024, 768);
    view.show();
    auto start = Clock::now();
    QStandardItemModel model(0, 2);
    model.setHorizontalHeaderLabels({ "DID Number", "TAV Name" });
    {
        CDIDObject::Loop loop;
        while (loop.m_pos) {
            CDIDObject* p = loop.Next();
            const CTavObject* pTav = CTavObject::m_Map.GetAt(p->m_nTavID);
            QList<QStandardItem*> row;
            row.append(new CNaturalItem(p->m_strDID));
            row.front()->setData(p->m_nID, Qt::UserRole);
            row.append(new QStandardItem(pTav ? Q(pTav->m_strName) : QString()));
            model.appendRow(row);
        }
    }
    model.sort(0);
    f.snapshot = Ms(Clock::now() - start);
    start = Clock::now();
    view.setModel(&model);
    f.insert = Ms(Clock::now() - start);
    start = Clock::now();
    view.grab();
    f.paint = Ms(Clock::now() - start);
    f.sort = sortbench::SortTable(view, 0);

    // The rows by id, read once the rows stand sorted; then each record's row selected, read
    // again and scrolled to, as the overview does.
    const int n = model.rowCount();
    const LONG nStep = Step(static_cast<size_t>(n));
    start = Clock::now();
    QHash<LONG, int> rows;
    rows.reserve(n);
    for (int r = 0; r < n; ++r)
        rows.insert(model.item(r, 0)->data(Qt::UserRole).toInt(), r);
    for (LONG nID = 1; nID <= static_cast<LONG>(n); nID += nStep) {
        const auto it = rows.constFind(nID);
        if (it == rows.constEnd())
            continue;
        const QModelIndex index = model.index(it.value(), 0);
        view.selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        emit model.dataChanged(index, model.index(it.value(), model.columnCount() - 1));
        view.scrollTo(index);
    }
    f.refresh = Ms(Clock::now() - start);
    start = Clock::now();
    for (LONG nID = 1; nID <= static_cast<LONG>(n); nID += nStep) {
        const auto it = rows.find(nID);
        if (it == rows.end())
            continue;
        const int nRow = it.value();
        rows.erase(it);
        model.removeRow(nRow);
        for (auto later = rows.begin(); later != rows.end(); ++later)
            if (later.value() > nRow)
                --later.value();
    }
    f.remove = Ms(Clock::now() - start);
    if (model.rowCount() != n - (n + nStep - 1) / nStep)
        std::fprintf(stderr, "bench_overview: %d table rows left after the removals\n", model.rowCount());
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication qtApp(argc, argv);
    const long nDIDs = Size("MERIVANE_BENCH_DIDS", 100000);
    std::mt19937 random(42);
    for (LONG t = 1; t <= 20; ++t) {
        auto* tav = new CTavObject;
        tav->m_nID = t;
        tav->m_strName.Format(u"Tav %ld", t);
        CTavObject::m_Map.Add(tav);
    }
    for (long i = 0; i < nDIDs; ++i) {
        auto* did = new CDIDObject;
        did->m_nID = static_cast<LONG>(i + 1);
        did->m_strDID.Format(
            u"0%ld %ld", static_cast<LONG>(random() % 900 + 100), static_cast<LONG>(random() % 1000000));
        did->m_nTavID = static_cast<LONG>(i % 21); // 0: no such Tav
        CDIDObject::m_Map.Add(did);
    }
    // "overview" or "table" as the argument runs one side only (for profiling).
    const std::string only = argc > 1 ? argv[1] : "";
    const Figures overview = only == "table" ? Figures() : RunOverview();
    const Figures table = only == "overview" ? Figures() : RunTableView();
    std::printf(
        "%-34s %14s %12s %8s\n", (std::to_string(nDIDs) + " DIDs").c_str(), "overview (ms)", "table (ms)", "ratio");
    auto line = [](const char* what, double a, double b) {
        std::printf("%-34s %14.1f %12.1f %8.2f\n", what, a, b, b > 0 ? a / b : 0.0);
    };
    line("snapshot and natural sort", overview.snapshot, table.snapshot);
    line("insert", overview.insert, table.insert);
    line("first paint of a full window", overview.paint, table.paint);
    line("header click: ascending", overview.sort.ascending, table.sort.ascending);
    line("header click: descending", overview.sort.descending, table.sort.descending);
    line("all",
        overview.snapshot + overview.insert + overview.paint + overview.sort.ascending + overview.sort.descending,
        table.snapshot + table.insert + table.paint + table.sort.ascending + table.sort.descending);
    auto goalLine = [](const std::string& what, double a, double b) {
        const double ratio = b > 0 ? a / b : 0.0;
        std::printf("%-34s %14.1f %12.1f %8.2f   (goal <= %.1f: %s)\n", what.c_str(), a, b, ratio, kGoal,
            ratio <= kGoal ? "met" : "not met");
    };
    goalLine(std::to_string(kChanged) + " rows refreshed by id", overview.refresh, table.refresh);
    goalLine(std::to_string(kChanged) + " rows removed by id", overview.remove, table.remove);
    CDIDObject::m_Map.RemoveAll();
    CTavObject::m_Map.RemoveAll();
    return 0;
}

// Figures for sorting an overview by a header click: 100,000 rows of a CListViewEx whose texts
// come from its cell-text hook, sorted ascending and then descending in natural order (case
// ignored), beside a QTableView over a QStandardItemModel with the same texts sorted the same way
// (its items compare in natural order too), in the same run. Then a dialog list (CListCtrlEx) of
// the same rows sorted by SortItems, once with the texts stored in the list and once with texts
// that its parent supplies, beside std::stable_sort of the same texts in the same order, in
// processor time (the machine may be busy with other work).
#include "bench/support/SortBench.h"
#include "controls/ListCtrlEx.h"
#include "controls/ListViewEx.h"
#include "controls/NaturalCompare.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/WinApp.h"

#include <QApplication>
#include <QStandardItemModel>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 100000;

std::vector<CString> g_names;

class CBenchDoc : public CDocument { };

class CBenchView : public CListViewEx {
public:
    static CBenchView* s_pLast;
    CBenchView()
        : CListViewEx(167)
    {
        m_dwDefaultStyle |= LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
        s_pLast = this;
    }
    void OnInitialUpdate() override
    {
        CListViewEx::OnInitialUpdate();
        InsertColumn(1, CString(u"Name"), 300, true);
        for (int i = 0; i < kRows; ++i) {
            InsertItem(LVIF_TEXT, i, LPSTR_TEXTCALLBACK, 0, 0, 0, 0);
            SetItemData(i, static_cast<DWORD_PTR>(i));
        }
        ApplyViewTitle(TRUE);
    }
    bool GetCellText(DWORD_PTR dwItemData, int, CString& strText, VARIANT*) override
    {
        strText = g_names[dwItemData];
        return true;
    }
};
CBenchView* CBenchView::s_pLast = nullptr;

using sortbench::CNaturalItem;
using sortbench::SortFigures;

SortFigures RunListViewEx()
{
    CWinApp app(u"Merivane");
    auto* frame = new CMDIFrameWnd;
    frame->LoadFrame(128);
    app.m_pMainWnd = frame;
    frame->MoveWindow(RECT { 0, 0, 900, 700 });
    frame->ShowWindow(SW_SHOW);
    auto* docTemplate
        = new CMultiDocTemplate(134, &NewObject<CBenchDoc>, &NewObject<CMDIChildWnd>, &NewObject<CBenchView>);
    app.AddDocTemplate(docTemplate);
    docTemplate->OpenDocumentFile(u"bench");
    CBenchView* view = CBenchView::s_pLast;
    AfxPumpMessages();
    // A header click on the first column: the first sorts ascending, the second descending.
    const SortFigures f = sortbench::ClickHeaderTwice(*view, 0);
    if (view->GetSortValue() != -1 || NaturalCompare(view->GetItemText(0, 0), view->GetItemText(1, 0), true) < 0)
        std::fprintf(stderr, "the list did not end sorted descending\n");
    frame->DestroyWindow();
    AfxPumpMessages();
    return f;
}

SortFigures RunTableView()
{
    QStandardItemModel model(kRows, 1);
    for (int i = 0; i < kRows; ++i)
        model.setItem(i, 0, new CNaturalItem(g_names[static_cast<size_t>(i)]));
    QTableView table;
    table.resize(900, 700);
    table.setModel(&model);
    table.setSortingEnabled(false);
    table.show();
    QApplication::processEvents();
    return sortbench::SortTable(table, 0);
}

// The parent of a dialog list whose cells are callbacks: it answers each text request with the
// name of the row's item data, and counts the requests.
class CNamesParent : public CWnd {
public:
    long m_nRequests = 0;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        if (CWnd::OnNotify(wParam, lParam, pResult))
            return TRUE;
        auto* info = reinterpret_cast<NMLVDISPINFO*>(lParam);
        if (info->hdr.code != LVN_GETDISPINFO || !(info->item.mask & LVIF_TEXT) || !info->item.pszText)
            return FALSE;
        ++m_nRequests;
        const CString& name = g_names[static_cast<size_t>(info->item.lParam)];
        const int n = std::min(name.GetLength(), info->item.cchTextMax - 1);
        std::copy(name.GetString(), name.GetString() + n, info->item.pszText);
        info->item.pszText[n] = 0;
        *pResult = 0;
        return TRUE;
    }
};

struct DialogFigures {
    SortFigures sort;
    long requests = 0;
};

struct DialogRun {
    DialogFigures stored, callback;
    SortFigures stable;
};

constexpr int kRepeats = 5;

// The processor time of the process, in ms: what a sort costs whatever else the machine runs.
double CpuMs()
{
    return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// Keeps the best (smallest) of the times measured.
void KeepBest(double& best, double ms)
{
    best = std::min(best, ms);
}

// SortItems on the first column, ascending and then descending, without the repaint, on a list
// filled with the names (stored, or asked of the parent); the parent's text requests of the two.
void SortDialogList(bool bCallback, DialogFigures& f)
{
    CNamesParent parent;
    parent.Create(u"bench", WS_OVERLAPPED | WS_VISIBLE, RECT { 0, 0, 900, 700 }, nullptr, 0);
    CListCtrlEx list;
    list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, RECT { 0, 0, 880, 680 }, &parent, 100);
    list.InsertColumn(0, CString(u"Name"), 300, false);
    for (int i = 0; i < kRows; ++i)
        list.InsertItem(LVIF_TEXT | LVIF_PARAM, i,
            bCallback ? LPSTR_TEXTCALLBACK : g_names[static_cast<size_t>(i)].GetString(), 0, 0, 0, i);
    AfxPumpMessages();
    parent.m_nRequests = 0;
    double start = CpuMs();
    list.SortItems(0, false);
    KeepBest(f.sort.ascending, CpuMs() - start);
    start = CpuMs();
    list.SortItems(0, true);
    KeepBest(f.sort.descending, CpuMs() - start);
    f.requests = parent.m_nRequests;
    if (NaturalCompare(g_names[list.GetItemData(0)], g_names[list.GetItemData(1)], true) < 0)
        std::fprintf(stderr, "the dialog list did not end sorted descending\n");
    list.DestroyWindow();
    parent.DestroyWindow();
    AfxPumpMessages();
}

// std::stable_sort of the same texts: ascending from the rows' order, then descending.
void StableSort(SortFigures& f)
{
    std::vector<CString> keys = g_names;
    double start = CpuMs();
    std::stable_sort(
        keys.begin(), keys.end(), [](const CString& a, const CString& b) { return NaturalCompare(a, b, true) < 0; });
    KeepBest(f.ascending, CpuMs() - start);
    start = CpuMs();
    std::stable_sort(
        keys.begin(), keys.end(), [](const CString& a, const CString& b) { return NaturalCompare(a, b, true) > 0; });
    KeepBest(f.descending, CpuMs() - start);
}

// The three, one after the other in each of kRepeats rounds, so that each round finds the
// machine alike for all three; the best of the rounds.
DialogRun RunDialogLists()
{
    CWinApp app(u"Merivane");
    DialogRun run;
    for (SortFigures* f : { &run.stored.sort, &run.callback.sort, &run.stable })
        f->ascending = f->descending = 1e30;
    for (int nRepeat = 0; nRepeat < kRepeats; ++nRepeat) {
        SortDialogList(false, run.stored);
        SortDialogList(true, run.callback);
        StableSort(run.stable);
    }
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    std::mt19937 random(12345);
    const char16_t* words[] = { u"Sales", u"support", u"Desk", u"line", u"Office", u"night" };
    g_names.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        std::string number = std::to_string(random() % 1000000);
        CString name = words[random() % 6];
        name += u" ";
        name += CString(std::u16string(number.begin(), number.end()));
        g_names.push_back(name);
    }
    const SortFigures list = RunListViewEx();
    const SortFigures table = RunTableView();
    std::printf("%d rows, natural order, case ignored; times in ms (first paint included)\n", kRows);
    std::printf("%-28s %12s %12s\n", "", "ascending", "descending");
    std::printf("%-28s %12.1f %12.1f\n", "CListViewEx header click", list.ascending, list.descending);
    std::printf("%-28s %12.1f %12.1f\n", "QTableView sortByColumn", table.ascending, table.descending);
    std::printf("%-28s %12.2f %12.2f\n", "ratio (list / table)", list.ascending / table.ascending,
        list.descending / table.descending);

    const DialogRun dialog = RunDialogLists();
    const DialogFigures& stored = dialog.stored;
    const DialogFigures& callback = dialog.callback;
    const SortFigures& stable = dialog.stable;
    std::printf("\n%d rows of a dialog list, SortItems without the repaint; best of %d rounds, processor time "
                "in ms\n",
        kRows, kRepeats);
    std::printf("%-28s %12s %12s %12s\n", "", "ascending", "descending", "requests");
    std::printf("%-28s %12.1f %12.1f %12ld\n", "CListCtrlEx, stored texts", stored.sort.ascending,
        stored.sort.descending, stored.requests);
    std::printf("%-28s %12.1f %12.1f %12ld\n", "CListCtrlEx, parent's texts", callback.sort.ascending,
        callback.sort.descending, callback.requests);
    std::printf("%-28s %12.1f %12.1f\n", "std::stable_sort, same keys", stable.ascending, stable.descending);
    std::printf("%-28s %12.2f %12.2f\n", "ratio (stored / stable)", stored.sort.ascending / stable.ascending,
        stored.sort.descending / stable.descending);
    std::printf("%-28s %12.2f %12.2f\n", "ratio (parent's / stable)", callback.sort.ascending / stable.ascending,
        callback.sort.descending / stable.descending);
    return 0;
}

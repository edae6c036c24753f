// Figures for the list-view control: 100,000 rows whose texts come by callback (as an overview
// has them) inserted, sorted by their text and painted once in a full window, beside a QTableView
// over a QStandardItemModel holding the same texts, in the same run.
#include "platform/ui/ListCtrl.h"
#include "platform/ui/Wnd.h"

#include <QApplication>
#include <QStandardItemModel>
#include <QTableView>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// Row count for both sides; main fills g_names and g_others to this size, and each list row's
// lParam indexes them.
constexpr int kRows = 100000;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Row i's texts, filled by main before either run; CTextParent and CompareNames read them by the
// row's lParam.
std::vector<CString> g_names;
std::vector<CString> g_others;

// Answers the list's text requests from the two columns of texts, as an overview reads its cache.
class CTextParent : public CWnd {
protected:
    // Answers LVN_GETDISPINFO from the row's lParam: sub-item 0 reads g_names and any other
    // sub-item reads g_others. Every other notification goes to the base class.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        auto* info = reinterpret_cast<NMLVDISPINFO*>(lParam);
        if (info->hdr.code != LVN_GETDISPINFO)
            return CWnd::OnNotify(wParam, lParam, pResult);
        const CString& text = (info->item.iSubItem == 0 ? g_names : g_others)[static_cast<size_t>(info->item.lParam)];
        // Leaves room for the terminator; with cchTextMax 5, "Record 12" is cut to "Reco".
        int n = std::min(text.GetLength(), info->item.cchTextMax - 1);
        std::copy(text.GetString(), text.GetString() + n, info->item.pszText);
        info->item.pszText[n] = 0;
        return TRUE;
    }
};

// a and b are the lParams the rows were inserted with, which are their indices in g_names; the
// case is ignored.
int CompareNames(LPARAM a, LPARAM b, LPARAM)
{
    return g_names[static_cast<size_t>(a)].CompareNoCase(g_names[static_cast<size_t>(b)]);
}

struct Figures {
    double insert = 0, sort = 0, paint = 0;
};

// Times three steps on an 800x600 report list with two columns: inserting the callback rows,
// sorting them with CompareNames, and the first full paint.
Figures RunListCtrl()
{
    Figures f;
    CTextParent parent;
    parent.Create(u"bench", WS_OVERLAPPED | WS_VISIBLE, RECT { 0, 0, 800, 600 }, nullptr, 0);
    CListCtrl list;
    list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT, RECT { 0, 0, 800, 600 }, &parent, 1);
    list.InsertColumn(0, u"Name", LVCFMT_LEFT, 300);
    list.InsertColumn(1, u"Other", LVCFMT_LEFT, 300);
    auto start = Clock::now();
    for (int i = 0; i < kRows; ++i)
        list.InsertItem(LVIF_TEXT | LVIF_PARAM, i, LPSTR_TEXTCALLBACK, 0, 0, 0, i);
    f.insert = Ms(Clock::now() - start);
    start = Clock::now();
    list.SortItems(&CompareNames, 0);
    f.sort = Ms(Clock::now() - start);
    start = Clock::now();
    // grab renders the whole widget, which forces the first paint inside the timed span.
    list.GetSafeWidget()->grab();
    f.paint = Ms(Clock::now() - start);
    return f;
}

// The insert figure covers building the model and attaching it to the view, so it is comparable
// with the list's row insertion.
Figures RunTableView()
{
    Figures f;
    QTableView view;
    view.resize(800, 600);
    view.show();
    auto start = Clock::now();
    QStandardItemModel model(0, 2);
    model.setHorizontalHeaderLabels({ "Name", "Other" });
    for (int i = 0; i < kRows; ++i) {
        QList<QStandardItem*> row;
        // fromUtf16 without a length reads up to the string's terminator.
        row.append(new QStandardItem(QString::fromUtf16(g_names[static_cast<size_t>(i)].GetString())));
        row.append(new QStandardItem(QString::fromUtf16(g_others[static_cast<size_t>(i)].GetString())));
        model.appendRow(row);
    }
    view.setModel(&model);
    f.insert = Ms(Clock::now() - start);
    start = Clock::now();
    // QStandardItem's default ordering compares the display texts.
    view.sortByColumn(0, Qt::AscendingOrder);
    f.sort = Ms(Clock::now() - start);
    start = Clock::now();
    view.grab();
    f.paint = Ms(Clock::now() - start);
    return f;
}

} // namespace

// setenv with overwrite 0 keeps a QT_QPA_PLATFORM that is already set. The fixed seed repeats the
// same names on every run, and the names can repeat within a run.
int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    std::mt19937 random(42);
    for (int i = 0; i < kRows; ++i) {
        std::string name = "Record " + std::to_string(random() % 1000000);
        std::string other = "Tav " + std::to_string(i % 97);
        g_names.push_back(CString::FromUtf8(name));
        g_others.push_back(CString::FromUtf8(other));
    }
    // "list" or "table" as the argument runs one side only (for profiling).
    std::string only = argc > 1 ? argv[1] : "";
    // The side that is skipped stays all zeros.
    Figures list = only == "table" ? Figures() : RunListCtrl();
    Figures table = only == "list" ? Figures() : RunTableView();
    std::printf("%-28s %12s %12s %8s\n", "100,000 rows", "list (ms)", "table (ms)", "ratio");
    // The ratio is list over table; it prints 0 when the table side is zero.
    auto line = [](const char* what, double a, double b) { std::printf("%-28s %12.1f %12.1f %8.2f\n", what, a, b, b > 0 ? a / b : 0.0); };
    line("insert", list.insert, table.insert);
    line("sort by the first column", list.sort, table.sort);
    line("first paint", list.paint, table.paint);
    line("all", list.insert + list.sort + list.paint, table.insert + table.sort + table.paint);
    return 0;
}

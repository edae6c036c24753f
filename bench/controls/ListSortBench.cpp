// Figures for sorting an overview by a header click: 100,000 rows of a CListViewEx whose texts
// come from its cell-text hook, sorted ascending and then descending in natural order (case
// ignored), beside a QTableView over a QStandardItemModel with the same texts sorted the same way
// (its items compare in natural order too), in the same run.
#include "bench/support/SortBench.h"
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

#include <cstdio>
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
    return 0;
}

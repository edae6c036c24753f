// What the sort benchmarks share: a header click on a list view as the control reports it, and
// the QTableView side that sorts the same texts in the same natural order (case ignored).
#pragma once

#include "controls/NaturalCompare.h"
#include "platform/ui/CommCtrl.h"
#include "platform/ui/Wnd.h"

#include <QStandardItem>
#include <QString>
#include <QTableView>
#include <QWidget>

#include <chrono>

namespace sortbench {

using Clock = std::chrono::steady_clock;

inline double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

inline QString Q(const CString& s)
{
    return QString::fromUtf16(s.GetString(), s.GetLength());
}

// An item that sorts as the lists do, on the text it was made from.
class CNaturalItem : public QStandardItem {
public:
    explicit CNaturalItem(const CString& text)
        : QStandardItem(Q(text))
        , m_strKey(text)
    {
    }
    bool operator<(const QStandardItem& other) const override
    {
        return NaturalCompare(m_strKey, static_cast<const CNaturalItem&>(other).m_strKey, true) < 0;
    }

private:
    CString m_strKey;
};

struct SortFigures {
    double ascending = 0, descending = 0;
};

// A click on the header of a column of the list: the notification the control raises for it,
// then the repaint of the full window; milliseconds.
inline double ClickHeader(CWnd& list, int nColumn)
{
    const auto start = Clock::now();
    NMLISTVIEW nm {};
    nm.hdr.hwndFrom = list.GetSafeHwnd();
    nm.hdr.idFrom = static_cast<UINT_PTR>(list.GetDlgCtrlID());
    nm.hdr.code = LVN_COLUMNCLICK;
    nm.iItem = -1;
    nm.iSubItem = nColumn;
    list.GetParent()->SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
    list.GetSafeWidget()->grab();
    return Ms(Clock::now() - start);
}

// Two header clicks on a list: the first sorts ascending, the second descending.
inline SortFigures ClickHeaderTwice(CWnd& list, int nColumn)
{
    SortFigures f;
    f.ascending = ClickHeader(list, nColumn);
    f.descending = ClickHeader(list, nColumn);
    return f;
}

// The table sorted ascending and then descending on a column of CNaturalItem, each with its
// repaint.
inline SortFigures SortTable(QTableView& table, int nColumn)
{
    SortFigures f;
    auto start = Clock::now();
    table.sortByColumn(nColumn, Qt::AscendingOrder);
    table.grab();
    f.ascending = Ms(Clock::now() - start);
    start = Clock::now();
    table.sortByColumn(nColumn, Qt::DescendingOrder);
    table.grab();
    f.descending = Ms(Clock::now() - start);
    return f;
}

} // namespace sortbench

// CListBase against a small reference model: random runs of hiding, showing, moving, inserting
// and deleting columns, inserting, changing and deleting items, item data set on sub-items,
// auto-sized widths and sorts. After every step the list, as a caller and as the screen see it,
// must match the model: the logical order, the control's columns in display order, titles, ids,
// every cell, every item's data, widths that are never negative and a column state that restores.
#include "controls/NaturalCompare.h"
#include "tests/controls/ListBaseFixture.h"

#include "platform/ui/HeaderCtrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace testlist;

namespace {

// The list type behind both the run and the fresh list used for restoring; the using-declaration
// makes CListBase's m_aColumns public on it.
class CModelList : public CListCtrlEx {
public:
    using CListBase::m_aColumns;
};

// One logical column as the list should report it: id is the logical index it was inserted at,
// order its display position.
struct ModelColumn {
    std::u16string title;
    int id = 0;
    int order = 0;
    bool visible = true;
};

// One row: its item data and one cell per logical column, indexed like Model::columns; a text set
// to null is kept here as an empty string, so the list must read it back empty.
struct ModelItem {
    LPARAM data = 0;
    std::vector<std::u16string> cells;
};

struct Model {
    std::vector<ModelColumn> columns;
    std::vector<ModelItem> items;

    int Count() const { return static_cast<int>(columns.size()); }
    // Moves one column to a display position and shifts those in between by one, keeping the
    // orders a permutation of 0..Count()-1; e.g. with orders 0,1,2,3, moving the column at 1 to 3
    // drops the columns at 2 and 3 to 1 and 2.
    void Move(int nColumn, int nOrder)
    {
        // Out-of-range targets are clamped, so the list must clamp the same way for Check to pass.
        nOrder = std::clamp(nOrder, 0, Count() - 1);
        const int nCurrent = columns[static_cast<size_t>(nColumn)].order;
        for (ModelColumn& c : columns) {
            if (nOrder > nCurrent && c.order > nCurrent && c.order <= nOrder)
                --c.order;
            else if (nOrder < nCurrent && c.order >= nOrder && c.order < nCurrent)
                ++c.order;
        }
        columns[static_cast<size_t>(nColumn)].order = nOrder;
    }
    // Logical columns by display position.
    std::vector<int> Order() const
    {
        // Inverts the orders; e.g. orders {2,0,1} give {1,2,0}, which is what
        // LVM_GETCOLUMNORDERARRAY must return.
        std::vector<int> out(columns.size());
        for (int k = 0; k < Count(); ++k)
            out[static_cast<size_t>(columns[static_cast<size_t>(k)].order)] = k;
        return out;
    }
    // The visible columns in display order: what the header should show from left to right.
    std::vector<int> ShownOrder() const
    {
        std::vector<int> out;
        for (int k : Order())
            if (columns[static_cast<size_t>(k)].visible)
                out.push_back(k);
        return out;
    }
    // The shown logical columns in logical order: the control's real columns.
    std::vector<int> Real() const
    {
        std::vector<int> out;
        for (int k = 0; k < Count(); ++k)
            if (columns[static_cast<size_t>(k)].visible)
                out.push_back(k);
        return out;
    }
};

class ModelRun {
public:
    // Starts every run with three columns at their own positions (order -1, so no LVCF_ORDER) and
    // three items.
    explicit ModelRun(unsigned nSeed)
        : m_random(nSeed)
    {
        f.parent.m_bAnswerTexts = false;
        for (int k = 0; k < 3; ++k)
            InsertColumn(k, -1);
        for (int i = 0; i < 3; ++i)
            InsertItem(i);
    }

    // One random step; false when the list no longer matches the model.
    bool Step()
    {
        const int nColumns = m.Count();
        const int nItems = static_cast<int>(m.items.size());
        // Twelve outcomes; cases 0 and 1 both hide or show, so visibility changes come up twice as
        // often as any other step.
        switch (Pick(12)) {
        case 0:
        case 1: {
            const int k = Pick(nColumns);
            const bool bShow = Pick(2) == 0;
            Log() << (bShow ? "show " : "hide ") << k;
            f.list.ShowColumn(k, bShow);
            m.columns[static_cast<size_t>(k)].visible = bShow;
            break;
        }
        case 2: {
            const int k = Pick(nColumns);
            const int o = Pick(nColumns);
            Log() << "move " << k << " to " << o;
            LVCOLUMN col;
            col.mask = LVCF_ORDER;
            col.iOrder = o;
            // Only the order is sent; o may equal the column's current position.
            EXPECT_TRUE(f.list.SendMessage(LVM_SETCOLUMN, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(&col)));
            m.Move(k, o);
            break;
        }
        case 3: {
            std::vector<int> order = m.Order();
            // A shuffle of the current order is always a full permutation of the logical indices.
            std::shuffle(order.begin(), order.end(), m_random);
            Log() << "order array " << ::testing::PrintToString(order);
            EXPECT_TRUE(f.list.SetColumnOrderArray(nColumns, order.data()));
            // Moving order[p] to p for p = 0, 1, ... rebuilds the array, since each move only
            // shifts columns at positions p and above, which are not yet fixed.
            for (int p = 0; p < nColumns; ++p)
                m.Move(order[static_cast<size_t>(p)], p);
            break;
        }
        case 4:
            if (nColumns < 6)
                InsertColumn(Pick(nColumns + 1), Pick(3) == 0 ? Pick(nColumns + 1) : -1);
            break;
        case 5:
            // At least one column always stays.
            if (nColumns > 1) {
                const int k = Pick(nColumns);
                Log() << "delete column " << k;
                EXPECT_TRUE(f.list.DeleteColumn(k));
                // Closes the gap left in the display orders; this has to run before the erase,
                // while index k still names the deleted column.
                for (ModelColumn& c : m.columns)
                    if (c.order > m.columns[static_cast<size_t>(k)].order)
                        --c.order;
                m.columns.erase(m.columns.begin() + k);
                for (ModelItem& item : m.items)
                    item.cells.erase(item.cells.begin() + k);
            }
            break;
        case 6:
            // Capped at eight items.
            if (nItems < 8)
                InsertItem(Pick(nItems + 1));
            break;
        case 7:
            if (nItems > 0) {
                const int i = Pick(nItems);
                const LPARAM data = NextData();
                Log() << "item data " << i << " = " << data;
                EXPECT_TRUE(f.list.SetItemData(i, static_cast<DWORD_PTR>(data)));
                m.items[static_cast<size_t>(i)].data = data;
            }
            break;
        case 8:
            if (nItems > 0) {
                // A cell set together with the item's data.
                const int i = Pick(nItems);
                const int s = Pick(nColumns);
                const LPARAM data = NextData();
                const std::u16string text = NextText();
                Log() << "cell and data " << i << "," << s << " = " << CString(text).ToUtf8() << ", " << data;
                LVITEM cell;
                cell.mask = LVIF_TEXT | LVIF_PARAM;
                cell.iItem = i;
                cell.iSubItem = s;
                cell.pszText = const_cast<char16_t*>(text.c_str());
                cell.lParam = data;
                EXPECT_TRUE(f.list.SetItem(&cell));
                m.items[static_cast<size_t>(i)].data = data;
                m.items[static_cast<size_t>(i)].cells[static_cast<size_t>(s)] = text;
            }
            break;
        case 9:
            if (nItems > 0) {
                const int i = Pick(nItems);
                const int s = Pick(nColumns);
                // One time in four the text is null.
                const bool bNull = Pick(4) == 0;
                const std::u16string text = bNull ? std::u16string() : NextText();
                Log() << "text " << i << "," << s << " = " << (bNull ? "null" : CString(text).ToUtf8());
                EXPECT_TRUE(f.list.SetItemText(i, s, bNull ? nullptr : text.c_str()));
                m.items[static_cast<size_t>(i)].cells[static_cast<size_t>(s)] = text;
            }
            break;
        case 10:
            // Half the time, with more than one item, a row is deleted; otherwise a column is
            // auto-sized, whose width the model does not track, so Check only requires it to be
            // non-negative.
            if (Pick(2) == 0 && nItems > 1) {
                const int i = Pick(nItems);
                Log() << "delete item " << i;
                EXPECT_TRUE(f.list.DeleteItem(i));
                m.items.erase(m.items.begin() + i);
            } else {
                const int k = Pick(nColumns);
                const int nCode = Pick(2) == 0 ? LVSCW_AUTOSIZE : LVSCW_AUTOSIZE_USEHEADER;
                Log() << "auto-size " << k << " (" << nCode << ")";
                EXPECT_TRUE(f.list.SetColumnWidth(k, nCode));
            }
            break;
        case 11: {
            const int k = Pick(nColumns);
            const bool bDescending = Pick(2) == 0;
            Log() << "sort " << k << (bDescending ? " descending" : " ascending");
            f.list.SortItems(k, bDescending);
            // The dialog list sorts by the cells in the slot its column id names.
            const size_t slot = static_cast<size_t>(m.columns[static_cast<size_t>(k)].id);
            if (slot < m.columns.size())
                std::stable_sort(m.items.begin(), m.items.end(), [&](const ModelItem& a, const ModelItem& b) {
                    const int n = NaturalCompare(CString(a.cells[slot]), CString(b.cells[slot]), true);
                    return bDescending ? n > 0 : n < 0;
                });
            break;
        }
        default:
            break;
        }
        return Check();
    }

    std::string History() const { return m_log.str(); }

private:
    // A value in [0, n); n of zero or less yields 0 and takes no draw.
    int Pick(int n) { return n <= 0 ? 0 : static_cast<int>(m_random() % static_cast<unsigned>(n)); }
    // Data and text share m_nNext: data values are unique and rising from 1000, while texts cycle
    // through 17 suffixes, so sorts meet ties.
    LPARAM NextData() { return 1000 + m_nNext++; }
    std::u16string NextText() { return u"t" + testui::U16(m_nNext++ % 17); }
    // Every entry goes on its own indented line; History returns the whole log for failure
    // messages.
    std::ostringstream& Log()
    {
        m_log << "\n  ";
        return m_log;
    }

    void InsertColumn(int n, int nOrder)
    {
        const std::u16string title = u"col" + testui::U16(m_nNext++);
        Log() << "insert column " << n << " order " << nOrder;
        LVCOLUMN col;
        // LVCF_ORDER is sent only for an explicit order; -1 inserts the column at its logical
        // position.
        col.mask = LVCF_TEXT | LVCF_WIDTH | (nOrder >= 0 ? LVCF_ORDER : 0);
        col.pszText = const_cast<char16_t*>(title.c_str());
        col.cx = 40;
        col.iOrder = nOrder;
        ASSERT_EQ(f.list.InsertColumn(n, &col), n);
        // Made hideable so that later ShowColumn steps can hide it.
        f.list.SetColumnHideable(n, true);
        ModelColumn c;
        c.title = title;
        c.id = n; // inserted without an id: its logical index
        // The model's display position: n when no order is given, clamped to 0..Count(); columns
        // at or after it move one to the right.
        c.order = std::clamp(nOrder >= 0 ? nOrder : n, 0, m.Count());
        for (ModelColumn& other : m.columns)
            if (other.order >= c.order)
                ++other.order;
        m.columns.insert(m.columns.begin() + n, c);
        for (ModelItem& item : m.items)
            item.cells.insert(item.cells.begin() + n, std::u16string());
    }

    void InsertItem(int i)
    {
        const std::u16string text = NextText();
        const LPARAM data = NextData();
        Log() << "insert item " << i << " " << CString(text).ToUtf8() << " data " << data;
        ASSERT_EQ(f.list.InsertItem(LVIF_TEXT | LVIF_PARAM, i, text.c_str(), 0, 0, 0, data), i);
        ModelItem item;
        item.data = data;
        item.cells.assign(m.columns.size(), std::u16string());
        // Only the first cell gets text; the others start empty.
        item.cells[0] = text;
        m.items.insert(m.items.begin() + i, item);
    }

    bool Check()
    {
        EXPECT_EQ(f.list.GetColumnCount(), m.Count());
        // Prefilled with -9 so entries the message leaves unwritten show up in the comparison.
        std::vector<int> order(m.columns.size(), -9);
        f.list.SendMessage(LVM_GETCOLUMNORDERARRAY, order.size(), reinterpret_cast<LPARAM>(order.data()));
        EXPECT_EQ(order, m.Order()) << "logical order";
        // The screen: the control's columns in display order, named by their titles.
        CHeaderCtrl* header = f.list.GetHeaderCtrl();
        // The header's items are the visible columns in logical order, so header index r names
        // logical column real[r].
        const std::vector<int> real = m.Real();
        EXPECT_EQ(header->GetItemCount(), static_cast<int>(real.size()));
        std::vector<int> realOrder(real.size());
        if (!realOrder.empty())
            header->GetOrderArray(realOrder.data(), static_cast<int>(realOrder.size()));
        std::vector<std::u16string> screen, wanted;
        for (int r : realOrder)
            screen.push_back(RealTitle(r));
        for (int k : m.ShownOrder())
            wanted.push_back(m.columns[static_cast<size_t>(k)].title);
        EXPECT_EQ(screen, wanted) << "the screen's columns";
        // Per logical column through the list's own GetColumn: title, display order, non-negative
        // widths and id.
        for (int k = 0; k < m.Count(); ++k) {
            const ModelColumn& c = m.columns[static_cast<size_t>(k)];
            char16_t buf[32] = {};
            LVCOLUMN col;
            col.mask = LVCF_TEXT | LVCF_ORDER | LVCF_WIDTH;
            col.pszText = buf;
            col.cchTextMax = 32;
            EXPECT_TRUE(f.list.GetColumn(k, &col));
            EXPECT_EQ(std::u16string(buf), c.title) << "column " << k;
            EXPECT_EQ(col.iOrder, c.order) << "column " << k;
            EXPECT_GE(col.cx, 0) << "column " << k;
            EXPECT_GE(f.list.GetColumnWidthEx(k), 0) << "column " << k;
            EXPECT_EQ(f.list.GetColumnId(k), c.id) << "column " << k;
        }
        EXPECT_EQ(f.list.GetItemCount(), static_cast<int>(m.items.size()));
        for (int i = 0; i < static_cast<int>(m.items.size()); ++i) {
            const ModelItem& item = m.items[static_cast<size_t>(i)];
            EXPECT_EQ(f.list.GetItemData(i), static_cast<DWORD_PTR>(item.data)) << "item " << i;
            for (int s = 0; s < m.Count(); ++s)
                EXPECT_EQ(CellText(f.list, i, s), item.cells[static_cast<size_t>(s)]) << "cell " << i << "," << s;
        }
        // The arrangement saved now restores, on this list and on a fresh one of as many columns.
        BYTE* pBlock = nullptr;
        UINT nSize = 0;
        EXPECT_TRUE(f.list.SaveColumnState(&pBlock, &nSize));
        EXPECT_TRUE(f.list.RestoreColumnState(pBlock, nSize)) << "restore on the same list";
        {
            ListFixture<CModelList> fresh(LVS_REPORT | LVS_OWNERDRAWFIXED);
            for (int k = 0; k < m.Count(); ++k)
                fresh.list.InsertColumn(k, CString(u"x"), 40, true);
            EXPECT_TRUE(fresh.list.RestoreColumnState(pBlock, nSize)) << "restore on a fresh list";
        }
        delete[] pBlock;
        // HasFailure covers the whole test, so any EXPECT above that failed makes the step report
        // a mismatch.
        return !::testing::Test::HasFailure();
    }

    // Reads a header column by its real index through DefWindowProc rather than the list's
    // GetColumn, which takes logical indices.
    std::u16string RealTitle(int nReal)
    {
        char16_t buf[32] = {};
        LVCOLUMN col;
        col.mask = LVCF_TEXT;
        col.pszText = buf;
        col.cchTextMax = 32;
        f.list.DefWindowProc(LVM_GETCOLUMN, static_cast<WPARAM>(nReal), reinterpret_cast<LPARAM>(&col));
        return buf;
    }

    // Declared first, so the fixture exists before the constructor body inserts columns.
    ListFixture<CModelList> f { LVS_REPORT | LVS_OWNERDRAWFIXED };
    Model m;
    std::mt19937 m_random;
    int m_nNext = 0;
    std::ostringstream m_log;
};

TEST(ListModelTest, RandomColumnAndItemChangesMatchTheModel)
{
    // Twelve seeds of 120 steps each; the first failing step reports its seed, step and the full
    // log, then ends the test.
    for (unsigned nSeed = 1; nSeed <= 12; ++nSeed) {
        SCOPED_TRACE(nSeed);
        ModelRun run(nSeed);
        // A failure while building the starting columns and items stops the test before any steps
        // run.
        ASSERT_FALSE(::testing::Test::HasFailure()) << run.History();
        for (int nStep = 0; nStep < 120; ++nStep) {
            if (!run.Step()) {
                ADD_FAILURE() << "seed " << nSeed << ", step " << nStep << ":" << run.History();
                return;
            }
        }
    }
}

} // namespace

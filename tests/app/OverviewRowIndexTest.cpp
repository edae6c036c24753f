// The overviews' row index against the plain list of the rows' ids it describes: appends and
// removals (well past the point where it drops its empty slots), an id on several rows, and the
// changes it is not told of, after which it is read again.
#include "app/records/OverviewRowIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// The rows of a list and their index, changed together as an overview changes them.
class CIndexedRows {
public:
    CIndexedRows() { Rebuild(); }

    // The first row of nID, as a search from the top finds it; -1 for none.
    int Search(LONG nID) const
    {
        const auto it = std::find(m_ids.begin(), m_ids.end(), nID);
        return it == m_ids.end() ? -1 : static_cast<int>(it - m_ids.begin());
    }
    void Rebuild()
    {
        m_index.Rebuild(
            static_cast<int>(m_ids.size()), [this](int nRow) { return m_ids[static_cast<size_t>(nRow)]; },
            m_nGeneration);
    }
    bool IsCurrent() const { return m_index.IsCurrent(m_nGeneration, static_cast<int>(m_ids.size())); }
    int Find(LONG nID) { return m_index.Find(nID); }
    void Append(LONG nID)
    {
        m_ids.push_back(nID);
        m_index.Appended(nID, static_cast<int>(m_ids.size()) - 1, ++m_nGeneration);
    }
    // Removes the first row of nID, which must have one.
    void Remove(LONG nID)
    {
        const int nRow = Search(nID);
        ASSERT_GE(nRow, 0) << nID;
        m_ids.erase(m_ids.begin() + nRow);
        m_index.Removed(nID, nRow, ++m_nGeneration);
    }
    // A row for nID inserted at the top, the index told so.
    void InsertAtTop(LONG nID)
    {
        m_ids.insert(m_ids.begin(), nID);
        m_index.Appended(nID, 0, ++m_nGeneration);
    }
    // The first row of nID removed, the index told nRow.
    void RemoveTellingRow(LONG nID, int nRow)
    {
        m_ids.erase(m_ids.begin() + Search(nID));
        m_index.Removed(nID, nRow, ++m_nGeneration);
    }
    // A change the index is not told of: the rows reversed (as by a sort).
    void Reverse()
    {
        std::reverse(m_ids.begin(), m_ids.end());
        ++m_nGeneration;
    }
    // Find agrees with the search for every id in ids.
    void ExpectFound(const std::vector<LONG>& ids)
    {
        ASSERT_TRUE(IsCurrent());
        for (LONG nID : ids)
            ASSERT_EQ(Find(nID), Search(nID)) << nID;
    }
    const std::vector<LONG>& Ids() const { return m_ids; }

private:
    COverviewRowIndex m_index;
    std::vector<LONG> m_ids;
    unsigned m_nGeneration = 7;
};

TEST(OverviewRowIndexTest, AppendsAndRemovalsInAnyOrderKeepEveryRowFound)
{
    CIndexedRows rows;
    std::vector<LONG> everyID;
    for (LONG nID = 1; nID <= 3000; ++nID) {
        rows.Append(nID * 3);
        everyID.push_back(nID * 3);
    }
    everyID.push_back(-1);
    everyID.push_back(4);
    rows.ExpectFound(everyID);

    // 2800 removals in any order (the empty slots are dropped many times over), appends between.
    std::mt19937 random(7);
    LONG nNext = 100000;
    for (int n = 0; n < 2800; ++n) {
        const std::vector<LONG>& ids = rows.Ids();
        const LONG nID = ids[random() % ids.size()];
        rows.Remove(nID);
        ASSERT_TRUE(rows.IsCurrent()) << n;
        ASSERT_EQ(rows.Find(nID), -1);
        if (n % 10 == 0) {
            rows.Append(++nNext);
            everyID.push_back(nNext);
            ASSERT_EQ(rows.Find(nNext), static_cast<int>(rows.Ids().size()) - 1);
        }
        // Rows appended without a look-up in between, one of them removed at once.
        if (n % 25 == 0) {
            for (int k = 0; k < 3; ++k) {
                rows.Append(++nNext);
                everyID.push_back(nNext);
            }
            rows.Remove(nNext - 1);
            ASSERT_TRUE(rows.IsCurrent());
        }
        if (n % 97 == 0)
            rows.ExpectFound(everyID);
    }
    rows.ExpectFound(everyID);
    // Down to no rows and up again.
    while (!rows.Ids().empty())
        rows.Remove(rows.Ids().back());
    rows.ExpectFound(everyID);
    rows.Append(5);
    rows.ExpectFound({ 5, 3 });
}

TEST(OverviewRowIndexTest, ChangesNotToldOfLeaveItStaleUntilReadAgain)
{
    struct Case {
        const char* what;
        void (*change)(CIndexedRows& rows);
    } cases[] = {
        { "rows reordered, as by a sort", [](CIndexedRows& rows) { rows.Reverse(); } },
        { "a row that went in at the top", [](CIndexedRows& rows) { rows.InsertAtTop(50); } },
        { "a removal told with another row", [](CIndexedRows& rows) { rows.RemoveTellingRow(20, 3); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CIndexedRows rows;
        for (LONG nID : { 10, 20, 30, 40 })
            rows.Append(nID);
        c.change(rows);
        EXPECT_FALSE(rows.IsCurrent());
        rows.Rebuild();
        rows.ExpectFound({ 10, 20, 30, 40, 50 });
    }
    COverviewRowIndex index;
    index.Rebuild(0, nullptr, 6);
    EXPECT_TRUE(index.IsCurrent(6, 0));
    EXPECT_FALSE(index.IsCurrent(7, 0));
    EXPECT_EQ(index.Find(2), -1);
    index.Invalidate();
    EXPECT_FALSE(index.IsCurrent(6, 0));
}

TEST(OverviewRowIndexTest, AnIdOnSeveralRowsNamesItsFirstRow)
{
    CIndexedRows rows;
    for (LONG nID : { 5, 7, 5, 9, 5 })
        rows.Append(nID);
    rows.ExpectFound({ 5, 7, 9 });
    EXPECT_EQ(rows.Find(5), 0);
    // The first row of 5 goes: the next one is its first now, once the rows are read again.
    rows.Remove(5);
    if (!rows.IsCurrent())
        rows.Rebuild();
    rows.ExpectFound({ 5, 7, 9 });
    EXPECT_EQ(rows.Find(5), 1);
    rows.Remove(5);
    if (!rows.IsCurrent())
        rows.Rebuild();
    EXPECT_EQ(rows.Find(5), 2);
    rows.Remove(5);
    if (!rows.IsCurrent())
        rows.Rebuild();
    EXPECT_EQ(rows.Find(5), -1);
    rows.ExpectFound({ 5, 7, 9 });
}

} // namespace

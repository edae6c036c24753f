// COverviewRowIndex: which row of an overview shows a record id, without a search through the
// rows. The overview tells it each row it appends and removes; anything else that moved the rows
// (a sort) shows in the list's row generation, and the index is then read again from the rows.
// Where an id has several rows, it names the first, as a search from the top does.
#pragma once

#include "platform/base/Types.h"

#include <functional>
#include <unordered_map>
#include <vector>

class COverviewRowIndex {
public:
    // Whether the index describes the rows as they are: nothing moved them since it last heard
    // of the list at nGeneration with nRows rows.
    bool IsCurrent(unsigned nGeneration, int nRows) const;
    // Reads the ids of rows 0 to nRows - 1 through idOf; the list stands at nGeneration.
    void Rebuild(int nRows, const std::function<LONG(int)>& idOf, unsigned nGeneration);
    // Room for nRows rows, ahead of a fill.
    void Reserve(size_t nRows);
    // The index is not current until rebuilt.
    void Invalidate();
    // The first row that shows nID, -1 for none. Only while current.
    int Find(LONG nID);
    // A row for nID went in at nRow, the list now at nGeneration. Only an append (nRow the old
    // row count) to a current index keeps it current.
    void Appended(LONG nID, int nRow, unsigned nGeneration);
    // Row nRow, which showed nID, went; the list now at nGeneration. Only the removal of a row
    // that Find gives for its id from a current index keeps it current.
    void Removed(LONG nID, int nRow, unsigned nGeneration);

private:
    // Rows are numbered by slots that never move: a removed row leaves its slot empty, and a
    // row's place is its slot less the empty slots before it. The empty slots are dropped once
    // there are many of them.
    int RowOfSlot(int nSlot) const;
    void Compact();
    // Enters the slots appended or read since the last look-up into m_slotOf: a fill costs no
    // more than its list of ids until a row is looked for.
    void MapNewSlots();

    bool m_bCurrent = false;
    unsigned m_nGeneration = 0;
    int m_nRows = 0;
    // Slot to id (an empty slot keeps the id its row had).
    std::vector<LONG> m_ids;
    // The first slot of each id, for the slots before m_nMapped.
    std::unordered_map<LONG, int> m_slotOf;
    size_t m_nMapped = 0;
    // The empty slots, ascending.
    std::vector<int> m_empty;
    // Some id has more than one row: a removal then reads the rows again.
    bool m_bRepeated = false;
};

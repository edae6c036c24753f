#include "app/records/OverviewRowIndex.h"

#include <algorithm>

bool COverviewRowIndex::IsCurrent(unsigned nGeneration, int nRows) const
{
    return m_bCurrent && m_nGeneration == nGeneration && m_nRows == nRows;
}

void COverviewRowIndex::Rebuild(int nRows, const std::function<LONG(int)>& idOf, unsigned nGeneration)
{
    m_ids.clear();
    m_slotOf.clear();
    m_nMapped = 0;
    m_empty.clear();
    m_bRepeated = false;
    m_ids.reserve(static_cast<size_t>(std::max(nRows, 0)));
    for (int nRow = 0; nRow < nRows; ++nRow)
        m_ids.push_back(idOf(nRow));
    m_nRows = static_cast<int>(m_ids.size());
    m_nGeneration = nGeneration;
    m_bCurrent = true;
}

void COverviewRowIndex::Reserve(size_t nRows)
{
    m_ids.reserve(nRows);
}

void COverviewRowIndex::Invalidate()
{
    // What it holds is dropped by the next Rebuild: a stale index costs nothing to keep stale.
    m_bCurrent = false;
}

int COverviewRowIndex::RowOfSlot(int nSlot) const
{
    return nSlot - static_cast<int>(std::lower_bound(m_empty.begin(), m_empty.end(), nSlot) - m_empty.begin());
}

void COverviewRowIndex::MapNewSlots()
{
    if (m_nMapped == m_ids.size())
        return;
    m_slotOf.reserve(m_ids.size());
    // Slots not yet mapped were appended since: none of them is empty.
    for (; m_nMapped < m_ids.size(); ++m_nMapped)
        if (!m_slotOf.try_emplace(m_ids[m_nMapped], static_cast<int>(m_nMapped)).second)
            m_bRepeated = true;
}

int COverviewRowIndex::Find(LONG nID)
{
    MapNewSlots();
    const auto it = m_slotOf.find(nID);
    return it == m_slotOf.end() ? -1 : RowOfSlot(it->second);
}

void COverviewRowIndex::Appended(LONG nID, int nRow, unsigned nGeneration)
{
    if (!m_bCurrent || nRow != m_nRows) {
        Invalidate();
        return;
    }
    m_ids.push_back(nID);
    ++m_nRows;
    m_nGeneration = nGeneration;
}

void COverviewRowIndex::Removed(LONG nID, int nRow, unsigned nGeneration)
{
    if (!m_bCurrent)
        return;
    MapNewSlots();
    const auto it = m_slotOf.find(nID);
    // With an id on several rows, the next row of the id becomes its first: read them again.
    if (m_bRepeated || it == m_slotOf.end() || RowOfSlot(it->second) != nRow) {
        Invalidate();
        return;
    }
    const int nSlot = it->second;
    m_slotOf.erase(it);
    m_empty.insert(std::lower_bound(m_empty.begin(), m_empty.end(), nSlot), nSlot);
    --m_nRows;
    m_nGeneration = nGeneration;
    if (m_empty.size() > std::max<size_t>(64, m_ids.size() / 16))
        Compact();
}

void COverviewRowIndex::Compact()
{
    size_t nKept = 0;
    auto empty = m_empty.begin();
    for (size_t nSlot = 0; nSlot < m_ids.size(); ++nSlot) {
        if (empty != m_empty.end() && static_cast<size_t>(*empty) == nSlot) {
            ++empty;
            continue;
        }
        const LONG nID = m_ids[nSlot];
        // Only the id's first row is named; a later row of the same id keeps no entry.
        if (auto it = m_slotOf.find(nID); it != m_slotOf.end() && static_cast<size_t>(it->second) == nSlot)
            it->second = static_cast<int>(nKept);
        m_ids[nKept++] = nID;
    }
    m_ids.resize(nKept);
    m_nMapped = nKept;
    m_empty.clear();
}

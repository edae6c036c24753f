#include "app/records/OverviewRowIndex.h"

#include <algorithm>

bool COverviewRowIndex::IsCurrent(unsigned nGeneration, int nRows) const
{
    return m_bCurrent && m_nGeneration == nGeneration && m_nRows == nRows;
}

void COverviewRowIndex::Rebuild(int nRows, const std::function<LONG(int)>& idOf, unsigned nGeneration)
{
    Invalidate();
    const auto n = static_cast<size_t>(std::max(nRows, 0));
    m_ids.reserve(n);
    m_slotOf.reserve(n);
    for (int nRow = 0; nRow < nRows; ++nRow) {
        const LONG nID = idOf(nRow);
        m_ids.push_back(nID);
        if (!m_slotOf.try_emplace(nID, nRow).second)
            m_bRepeated = true;
    }
    m_nRows = static_cast<int>(n);
    m_nGeneration = nGeneration;
    m_bCurrent = true;
}

void COverviewRowIndex::Reserve(size_t nRows)
{
    m_ids.reserve(nRows);
    m_slotOf.reserve(nRows);
}

void COverviewRowIndex::Invalidate()
{
    m_bCurrent = false;
    m_nRows = 0;
    m_ids.clear();
    m_slotOf.clear();
    m_empty.clear();
    m_bRepeated = false;
}

int COverviewRowIndex::RowOfSlot(int nSlot) const
{
    return nSlot - static_cast<int>(std::lower_bound(m_empty.begin(), m_empty.end(), nSlot) - m_empty.begin());
}

int COverviewRowIndex::Find(LONG nID) const
{
    const auto it = m_slotOf.find(nID);
    return it == m_slotOf.end() ? -1 : RowOfSlot(it->second);
}

void COverviewRowIndex::Appended(LONG nID, int nRow, unsigned nGeneration)
{
    if (!m_bCurrent || nRow != m_nRows) {
        Invalidate();
        return;
    }
    const int nSlot = static_cast<int>(m_ids.size());
    m_ids.push_back(nID);
    if (!m_slotOf.try_emplace(nID, nSlot).second)
        m_bRepeated = true;
    ++m_nRows;
    m_nGeneration = nGeneration;
}

void COverviewRowIndex::Removed(LONG nID, int nRow, unsigned nGeneration)
{
    const auto it = m_slotOf.find(nID);
    // With an id on several rows, the next row of the id becomes its first: read them again.
    if (!m_bCurrent || m_bRepeated || it == m_slotOf.end() || RowOfSlot(it->second) != nRow) {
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
    m_empty.clear();
}

/*
 * Checks and writes back for the restriction page without a window. IsValidDestination serves both
 * the check when a cell's edit ends and the row check of Apply. CheckName scans the cached
 * restrictions, and RebuildDestinations maps grid rows onto the restriction's destination list by
 * index.
 */
#include "app/LocResRules.h"

#include "store/LocResObject.h"

bool CLocResRules::IsValidDestination(const CString& destination)
{
    const int length = destination.GetLength();
    if (length == 0)
        return false;
    for (int i = 0; i < length; ++i) {
        // Example: "0049*" passes and "*" alone passes, while "12*3" fails at its '*' because it
        // is not the last character.
        const char16_t ch = destination[i];
        if (ch >= u'0' && ch <= u'9')
            continue;
        if (ch == u'*' && i == length - 1)
            continue;
        return false;
    }
    return true;
}

bool CLocResRules::RefusesCellText(int subItem, const CString& text)
{
    return subItem == 0 && !text.IsEmpty() && !IsValidDestination(text);
}

UINT CLocResRules::CheckName(const CString& name, LONG nID)
{
    if (name.IsEmpty())
        return IDS_ENTER_NAME;
    CLocResObject::Loop loop;
    while (loop.m_pos) {
        auto pOther = loop.NextPtr(true, true, INFINITE);
        // Only another record with the same exact name counts; the restriction's own id is
        // skipped, so keeping its name passes.
        if (pOther->m_strName == name && pOther->m_nID != nID)
            return IDS_LOC_RES_NAME_EXISTS;
    }
    return 0;
}

UINT CLocResRules::CheckRows(const std::vector<LocResGridRow>& rows)
{
    for (const LocResGridRow& row : rows) {
        if (row.destination.IsEmpty())
            return IDS_ENTER_DESTINATION;
        if (!IsValidDestination(row.destination))
            return IDS_WRONG_DESTINATION;
    }
    return 0;
}

std::vector<LPARAM> CLocResRules::RebuildDestinations(CLocResObject& restriction, const std::vector<LocResGridRow>& rows)
{
    std::vector<LPARAM> indexes;
    const INT_PTR count = restriction.GetForbiddenDestinationCount();
    for (INT_PTR i = 0; i < count; ++i)
        restriction.GetForbiddenDestination(static_cast<int>(i))->m_bDestinationDeleted = true;
    for (const LocResGridRow& row : rows) {
        CForbiddenDestination* pDestination = nullptr;
        // Only item data within the count taken before the loop names an existing destination;
        // negative data appends a new destination and returns its index.
        if (row.itemData >= 0 && row.itemData < count) {
            pDestination = restriction.GetForbiddenDestination(static_cast<int>(row.itemData));
            indexes.push_back(row.itemData);
        } else {
            pDestination = new CForbiddenDestination;
            indexes.push_back(static_cast<LPARAM>(restriction.AddForbiddenDestination(pDestination)));
        }
        pDestination->m_strDestination = row.destination;
        pDestination->m_strDestinationDescription = row.description;
        pDestination->m_bDestinationDeleted = false;
    }
    return indexes;
}

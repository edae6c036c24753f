/*
 * Carries out the window-free work of an overview table: cell texts by column id, the first fill
 * and record copies through the type's record operations, the delete sequence and the Set As
 * Default setting. Delete checks the refusals in table order, then asks the question, then stores
 * a deleted copy through the apply function.
 */
#include "app/records/OverviewType.h"

#include "platform/base/MessageBox.h"
#include "res/StringTable.h"
#include "store/GeneralSetting.h"
#include "store/GeneralSettings.h"

const COverviewColumn* COverviewType::FindColumn(int nColumnID) const
{
    for (const COverviewColumn& column : m_columns)
        if (column.nColumnID == nColumnID)
            return &column;
    return nullptr;
}

bool COverviewType::GetCellText(LONG nID, int nColumnID, CString& text) const
{
    if (const COverviewColumn* pColumn = FindColumn(nColumnID))
        pColumn->pfnText(nID, text);
    return true;
}

std::vector<LONG> COverviewType::GetFirstFill() const
{
    return m_pOps->pfnSortedIDs();
}

std::unique_ptr<CDBaseObject> COverviewType::CopyRecord(LONG nID) const
{
    return m_pOps->pfnCopy(nID);
}

UINT COverviewType::FindDeleteRefusal(LONG nID) const
{
    for (const CDeleteRefusal& refusal : m_refusals)
        if (refusal.pfnIsUsed(nID))
            return refusal.nMessageID;
    return 0;
}

bool COverviewType::Delete(CMerivaneApp& app, LONG nID) const
{
    if (UINT nRefusal = FindDeleteRefusal(nID)) {
        AfxMessageBox(LoadResString(nRefusal), MB_OK);
        return false;
    }
    if (AfxMessageBox(LoadResString(m_nQuestionID), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return false;
    return DeleteRecord(app, nID);
}

bool COverviewType::DeleteRecord(CMerivaneApp& app, LONG nID) const
{
    // The flag is set on the copy, so the cached record is not touched here; an id with no cached
    // record yields a default record already flagged deleted.
    std::unique_ptr<CDBaseObject> pCopy = CopyRecord(nID);
    pCopy->m_bDeleted = true;
    return m_pOps->pfnApply(app, *pCopy);
}

bool COverviewType::IsDefault(LONG nID) const
{
    // Without a default setting no record is the default, and the setting is not read.
    return HasDefault() && GetSettingLong(m_nDefaultSettingID, false) == nID;
}

bool COverviewType::SetAsDefault(CMerivaneApp& app, LONG nID) const
{
    if (!HasDefault())
        return false;
    CGeneralSetting setting(m_nDefaultSettingID);
    setting.m_nValue = setting.Clamp(nID);
    setting.m_bUseDefault = FALSE;
    if (app.ApplyGeneralSetting(setting))
        return true;
    AfxMessageBox(m_pszSetDefaultFailed, MB_OK);
    return false;
}

// The apply functions of CMerivaneApp: every change of a record goes through one of them.
#include "app/Action.h"
#include "app/AllowedLocationSync.h"
#include "app/LocationIDName.h"
#include "app/MerivaneApp.h"
#include "app/RecordTraits.h"
#include "platform/ui/Cursor.h"
#include "store/GeneralSetting.h"

namespace {

template <class T> bool SaveRecord(CDBase& db, T& record, bool, const std::function<bool(const CString&)>&)
{
    return RecordTraits<T>::Save(db, record);
}

// A new location's name takes its number and CLI; one that waits for its id is stored under its
// final name in the transaction of its insert, so that no database ever holds "[ID]".
bool SaveRecord(CDBase& db, CLocObject& record, bool bExisted, const std::function<bool(const CString&)>& isNameUsed)
{
    if (bExisted)
        return db.SaveLocObject(record) != FALSE;
    record.m_strName.Replace(u"[NUMBER]", record.m_strNumber);
    record.m_strName.Replace(u"[CLI]", record.m_strCLI);
    if (!CLocationIDName::HasPlaceholder(record.m_strName))
        return db.SaveLocObject(record) != FALSE;
    const CString strName = record.m_strName;
    return db.SaveNewLocObject(record, [&](LONG nID) { return CLocationIDName::Make(strName, nID, isNameUsed); })
        != FALSE;
}

} // namespace

template <class T> bool CMerivaneApp::ApplyRecord(T& record)
{
    const bool bExisted = T::m_Map.Exists(record.m_nID);
    // A record that was never stored and is deleted already: there is nothing to store or undo.
    if (!bExisted && record.m_bDeleted)
        return true;
    // The database and the Tav databases can keep the user waiting (a locked file, a slow server).
    CWaitCursor wait;
    {
        CDBase db(FALSE);
        if (!SaveRecord(db, record, bExisted, &CLocationIDName::IsActiveName))
            return false;
    }
    CAllowedLocationSync sync;
    CompleteApply(record, bExisted, sync, true);
    return true;
}

template <class T>
void CMerivaneApp::CompleteApply(const T& record, bool bExisted, CAllowedLocationSync& sync, bool bShow)
{
    using Traits = RecordTraits<T>;
    // The cache still holds the previous state: the sync reads the Tav list that was allowed.
    if constexpr (std::is_same_v<T, CLocObject>)
        sync.Sync(record);

    const LONG nID = record.m_nID;
    IRecordOverview* pView = this->*Traits::pView;
    if (bExisted) {
        T* pCached = T::m_Map.GetAt(nID);
        PushAction(new CAction(Traits::nType, LockedCopy(pCached), static_cast<DWORD>(nID)));
        LockedAssign(pCached, record);
        if (record.m_bDeleted && pView)
            pView->RemoveItem(nID);
    } else {
        T::m_Map.Add(new T(record));
        T* pUndo = new T(record);
        pUndo->m_bDeleted = true;
        PushAction(new CAction(Traits::nType, pUndo, static_cast<DWORD>(nID)));
        if (pView)
            pView->AddItem(nID);
    }
    if (bShow) {
        if (pView)
            pView->RefreshItem(nID);
        RepaintOverviews<T>(*this);
    }
    Traits::Notify(*this, nID);
}

bool CMerivaneApp::SaveNewLocation(
    CDBase& db, CLocObject& record, const std::function<bool(const CString&)>& isNameUsed)
{
    return SaveRecord(db, record, false, isNameUsed);
}

void CMerivaneApp::CompleteNewLocation(const CLocObject& record, CAllowedLocationSync& sync, bool bShow)
{
    CompleteApply(record, false, sync, bShow);
}

bool CMerivaneApp::ApplyTavObject(CTavObject& record)
{
    return ApplyRecord(record);
}

bool CMerivaneApp::ApplyDIDObject(CDIDObject& record)
{
    return ApplyRecord(record);
}

bool CMerivaneApp::ApplyExtLengthObject(CExtLengthObject& record)
{
    return ApplyRecord(record);
}

bool CMerivaneApp::ApplyIntNrObject(CIntNrObject& record)
{
    return ApplyRecord(record);
}

bool CMerivaneApp::ApplyLocResObject(CLocResObject& record)
{
    return ApplyRecord(record);
}

bool CMerivaneApp::ApplyLocObject(CLocObject& record)
{
    return ApplyRecord(record);
}

bool CMerivaneApp::ApplyMailboxObject(CMailboxObject& record)
{
    return ApplyRecord(record);
}

bool CMerivaneApp::ApplyExternalDiallerObject(CExternalDiallerObject& record)
{
    return ApplyRecord(record);
}

bool CMerivaneApp::ApplyWebBoxObject(CWebBoxObject& record)
{
    return ApplyRecord(record);
}

bool CMerivaneApp::ApplyWebBoxVarDidObject(CWebBoxVarDidObject& record)
{
    return ApplyRecord(record);
}

void RedrawDefaultMarks(CMerivaneApp& app, LONG nSettingID)
{
    if (nSettingID == 1 && app.m_pLocResView)
        app.m_pLocResView->RedrawAllItems();
    if (nSettingID == 2 && app.m_pTavView)
        app.m_pTavView->RedrawAllItems();
}

bool CMerivaneApp::ApplyGeneralSetting(CGeneralSetting& record)
{
    const LONG nID = record.m_nID;
    if (record.m_bDeleted && !CGeneralSetting::m_Map.Exists(nID))
        return true;
    CWaitCursor wait;
    {
        CDBase db(FALSE);
        if (!db.SaveGeneralSetting(record))
            return false;
    }
    // A setting not cached yet starts from its defaults, which the undo action then holds. Added
    // only after the save, so that a failed save leaves the cache as it was.
    if (!CGeneralSetting::m_Map.Exists(nID))
        CGeneralSetting::m_Map.Add(new CGeneralSetting(nID));

    CGeneralSetting* pCached = CGeneralSetting::m_Map.GetAt(nID);
    PushAction(new CAction(RT_GENERAL_SETTING, LockedCopy(pCached), static_cast<DWORD>(nID)));
    LockedAssign(pCached, record);
    RedrawDefaultMarks(*this, nID);
    return true;
}

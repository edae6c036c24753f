#include "app/Action.h"

#include "app/RecordTraits.h"
#include "store/ForbiddenDestination.h"
#include "store/GeneralSetting.h"
#include "store/ObjectPtr.h"

CAction::CAction(WORD nType, CDBaseObject* pState, DWORD nID)
    : m_nType(nType)
    , m_pState(pState)
{
    m_arrIDs.Add(nID);
}

CAction::CAction(WORD nType, CDBaseObject* pState, const CDWordArray* pIDs)
    : m_nType(nType)
    , m_pState(pState)
{
    if (pIDs)
        m_arrIDs.Append(*pIDs);
}

CAction::~CAction()
{
    delete m_pState;
}

namespace {

// A restriction's stored state lists only the destinations it had then. The ones the cached
// restriction holds besides (added by the change being undone, or dropped by the one being redone)
// go along flagged deleted, so that the save flags their rows and the database ends as the cache.
void CarryCachedDestinations(CLocResObject& work, LONG nID)
{
    CLocResObject* pCached = CLocResObject::m_Map.GetAt(nID);
    if (!pCached)
        return;
    CObjectPtr<CLocResObject> pRead(pCached, true, true, INFINITE);
    const int nWork = static_cast<int>(work.GetForbiddenDestinationCount());
    for (INT_PTR i = 0; i < pCached->GetForbiddenDestinationCount(); ++i) {
        const CForbiddenDestination* pDest = pCached->GetForbiddenDestination(static_cast<int>(i));
        if (pDest->m_nDestinationID < 0 || pDest->m_bDestinationDeleted)
            continue;
        bool bListed = false;
        for (int j = 0; j < nWork && !bListed; ++j)
            bListed = work.GetForbiddenDestination(j)->m_nDestinationID == pDest->m_nDestinationID;
        if (bListed)
            continue;
        auto* pGone = new CForbiddenDestination(*pDest);
        pGone->m_bDestinationDeleted = true;
        work.AddForbiddenDestination(pGone);
    }
}

// Writes the action's state back and keeps the state it replaces in the action.
template <class T>
bool ExecuteRecord(CMerivaneApp& app, CAction& action)
{
    using Traits = RecordTraits<T>;
    T* pState = static_cast<T*>(action.m_pState);
    T work(*pState);
    const LONG nID = static_cast<LONG>(action.m_arrIDs[0]);
    if constexpr (std::is_same_v<T, CLocResObject>)
        CarryCachedDestinations(work, nID);
    {
        CDBase db(FALSE);
        if (!Traits::Save(db, work))
            return false;
    }
    if constexpr (std::is_same_v<T, CLocObject>)
        app.SyncAllowedLocations(work);

    SwapWithCache(pState, work, nID);
    if (IRecordOverview* pView = app.*Traits::pView) {
        if (pState->m_bDeleted && !work.m_bDeleted)
            pView->AddItem(nID);
        else if (work.m_bDeleted && !pState->m_bDeleted)
            pView->RemoveItem(nID);
    }
    // The same overviews as the type's apply: a Tav rename undone shows in every Tav column.
    RepaintOverviews<T>(app);
    Traits::Notify(app, work.m_nID);
    return true;
}

bool ExecuteSetting(CAction& action)
{
    CGeneralSetting* pState = static_cast<CGeneralSetting*>(action.m_pState);
    CGeneralSetting work(*pState);
    {
        CDBase db(FALSE);
        if (!db.SaveGeneralSetting(work))
            return false;
    }
    const LONG nID = static_cast<LONG>(action.m_arrIDs[0]);
    SwapWithCache(pState, work, nID);
    if (CMerivaneApp* pApp = GetMerivaneApp())
        RedrawDefaultMarks(*pApp, nID);
    return true;
}

} // namespace

bool CAction::Execute(bool)
{
    // Any other code executes as a success that changes nothing.
    if (m_nType > RT_WEB_BOX_VAR_DID)
        return true;
    CMerivaneApp* pApp = GetMerivaneApp();
    if (!pApp || !m_pState || m_arrIDs.IsEmpty())
        return false;
    switch (m_nType) {
    case RT_TAV:
        return ExecuteRecord<CTavObject>(*pApp, *this);
    case RT_DID:
        return ExecuteRecord<CDIDObject>(*pApp, *this);
    case RT_EXT_LENGTH:
        return ExecuteRecord<CExtLengthObject>(*pApp, *this);
    case RT_INT_NR:
        return ExecuteRecord<CIntNrObject>(*pApp, *this);
    case RT_LOC_RES:
        return ExecuteRecord<CLocResObject>(*pApp, *this);
    case RT_LOC:
        return ExecuteRecord<CLocObject>(*pApp, *this);
    case RT_MAILBOX:
        return ExecuteRecord<CMailboxObject>(*pApp, *this);
    case RT_GENERAL_SETTING:
        return ExecuteSetting(*this);
    case RT_EXTERNAL_DIALLER:
        return ExecuteRecord<CExternalDiallerObject>(*pApp, *this);
    case RT_WEB_BOX:
        return ExecuteRecord<CWebBoxObject>(*pApp, *this);
    case RT_WEB_BOX_VAR_DID:
        return ExecuteRecord<CWebBoxVarDidObject>(*pApp, *this);
    default:
        return true;
    }
}

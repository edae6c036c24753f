#include "app/Action.h"

#include "app/RecordTraits.h"
#include "store/GeneralSetting.h"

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

// Writes the action's state back and keeps the state it replaces in the action.
template <class T>
bool ExecuteRecord(CMerivaneApp& app, CAction& action)
{
    using Traits = RecordTraits<T>;
    T* pState = static_cast<T*>(action.m_pState);
    T work(*pState);
    {
        CDBase db(FALSE);
        if (!Traits::Save(db, work))
            return false;
    }
    if constexpr (std::is_same_v<T, CLocObject>)
        app.SyncAllowedLocations(work);

    const LONG nID = static_cast<LONG>(action.m_arrIDs[0]);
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

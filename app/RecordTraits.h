// What the apply functions and the undo steps of one record type share: its undo code, its save,
// its overview registration, the overviews that show its data, and its server notification.
// Internal to the application.
#pragma once

#include "app/MerivaneApp.h"
#include "store/DBase.h"
#include "store/DIDObject.h"
#include "store/ExtLengthObject.h"
#include "store/ExternalDiallerObject.h"
#include "store/IntNrObject.h"
#include "store/LocObject.h"
#include "store/LocResObject.h"
#include "store/MailboxObject.h"
#include "store/TavObject.h"
#include "store/WebBoxObject.h"
#include "store/WebBoxVarDidObject.h"


using OverviewField = IRecordOverview* CMerivaneApp::*;

template <class T>
struct RecordTraits;

#define MERIVANE_RECORD_TRAITS(CLASS, CODE, SAVE, VIEW, NOTIFY, ...)                                     \
    template <>                                                                                          \
    struct RecordTraits<CLASS> {                                                                         \
        static constexpr WORD nType = CODE;                                                              \
        static BOOL Save(CDBase& db, CLASS& record) { return db.SAVE(record); }                          \
        static constexpr OverviewField pView = &CMerivaneApp::VIEW;                                      \
        static void Notify(CMerivaneApp& app, LONG nID) { app.NOTIFY(nID); }                             \
        static constexpr OverviewField repainted[] = {__VA_ARGS__};                                      \
    };

// The Tav overviews list: every overview that shows Tav names repaints after a Tav change.
MERIVANE_RECORD_TRAITS(CTavObject, RT_TAV, SaveTavObject, m_pTavView, NotifyTavChanged, &CMerivaneApp::m_pTavView,
                       &CMerivaneApp::m_pDIDView, &CMerivaneApp::m_pIntNrView, &CMerivaneApp::m_pLocView,
                       &CMerivaneApp::m_pMailboxView, &CMerivaneApp::m_pWebBoxView)
MERIVANE_RECORD_TRAITS(CDIDObject, RT_DID, SaveDIDObject, m_pDIDView, NotifyDIDChanged, &CMerivaneApp::m_pDIDView)
MERIVANE_RECORD_TRAITS(CExtLengthObject, RT_EXT_LENGTH, SaveExtLengthObject, m_pExtLengthView, NotifyExtLengthChanged,
                       &CMerivaneApp::m_pExtLengthView)
MERIVANE_RECORD_TRAITS(CIntNrObject, RT_INT_NR, SaveIntNrObject, m_pIntNrView, NotifyIntNrChanged,
                       &CMerivaneApp::m_pIntNrView)
MERIVANE_RECORD_TRAITS(CLocResObject, RT_LOC_RES, SaveLocResObject, m_pLocResView, NotifyLocResChanged,
                       &CMerivaneApp::m_pLocResView, &CMerivaneApp::m_pLocView)
MERIVANE_RECORD_TRAITS(CLocObject, RT_LOC, SaveLocObject, m_pLocView, NotifyLocChanged, &CMerivaneApp::m_pLocView)
MERIVANE_RECORD_TRAITS(CMailboxObject, RT_MAILBOX, SaveMailboxObject, m_pMailboxView, NotifyMailboxChanged,
                       &CMerivaneApp::m_pMailboxView)
MERIVANE_RECORD_TRAITS(CExternalDiallerObject, RT_EXTERNAL_DIALLER, SaveExternalDiallerObject, m_pExternalDiallerView,
                       NotifyExternalDiallerChanged, &CMerivaneApp::m_pExternalDiallerView)
MERIVANE_RECORD_TRAITS(CWebBoxObject, RT_WEB_BOX, SaveWebBoxObject, m_pWebBoxView, NotifyWebBoxChanged,
                       &CMerivaneApp::m_pWebBoxView)
MERIVANE_RECORD_TRAITS(CWebBoxVarDidObject, RT_WEB_BOX_VAR_DID, SaveWebBoxVarDidObject, m_pWebBoxVarDidView,
                       NotifyWebBoxVarDidChanged, &CMerivaneApp::m_pWebBoxVarDidView)

#undef MERIVANE_RECORD_TRAITS

// Repaints every open overview of the type's list.
template <class T>
void RepaintOverviews(CMerivaneApp& app)
{
    for (OverviewField field : RecordTraits<T>::repainted)
        if (IRecordOverview* pView = app.*field)
            pView->Invalidate(TRUE);
}

// Redraws the overviews that mark the default record: setting 1 names the default location
// restriction, setting 2 the default Tav.
void RedrawDefaultMarks(CMerivaneApp& app, LONG nSettingID);

// A new copy of a cached record, taken under its read lock.
template <class T>
T* LockedCopy(T* pCached)
{
    CObjectPtr<T> pRead(pCached, true, true, INFINITE);
    return new T(*pCached);
}

// Assigns value to a cached record under its write lock, through the cache, which keeps its key
// index in step.
template <class T>
void LockedAssign(T* pCached, const T& value)
{
    T::m_Map.Assign(pCached, value);
}

// The undo step's exchange: the action's state takes the cached record's present state, and the
// cached record (added when missing) takes work.
template <class T>
void SwapWithCache(T* pState, const T& work, LONG nID)
{
    T* pCached = T::m_Map.GetAt(nID);
    if (!pCached)
        pCached = T::m_Map.Add(new T(work));
    {
        CObjectPtr<T> pRead(pCached, true, true, INFINITE);
        *pState = *pCached;
    }
    LockedAssign(pCached, work);
}

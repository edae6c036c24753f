/*
 * Reads and writes general settings by id through the settings cache. Every getter and setter goes
 * through GetSettingPtr, which finds or adds the setting under the cache's write hold. It then
 * hands back a locking pointer that holds the setting until the pointer leaves scope at the end of
 * the call. Setters only clear m_bUseDefault and store the value, and the named getters each read
 * one id.
 */
#include "store/GeneralSettings.h"

#include "store/LockScope.h"

#include <memory>

namespace {

using SettingPtr = CLockPtrObject<CGeneralSetting>::Ptr;

// Half a second in days: dates closer than this to the default count as the default.
constexpr double HALF_SECOND = 5.787037037037037e-6;

SettingPtr ReadSetting(LONG nID)
{
    // This asks for a read hold, taken at once.
    return GetSettingPtr(nID, true, true);
}

SettingPtr WriteSetting(LONG nID)
{
    // This asks for a write hold, taken at once.
    return GetSettingPtr(nID, true, false);
}

bool UsesDefault(const CGeneralSetting& setting, bool bDefault)
{
    return bDefault || setting.m_bUseDefault;
}

bool IsSameDate(const COleDateTime& a, const COleDateTime& b)
{
    if (a.GetStatus() != b.GetStatus())
        return false;
    if (a.GetStatus() == COleDateTime::null)
        return true;
    if (a.GetStatus() != COleDateTime::valid)
        return false;
    // HALF_SECOND is 0.5 / 86400 days, and both ends of the window are open. A value 0.4 s after
    // the default counts as the same date, while one 0.6 s after it differs. Two null dates count
    // as the same, but two invalid dates never do.
    return b.m_dt > a.m_dt - HALF_SECOND && b.m_dt < a.m_dt + HALF_SECOND;
}

} // namespace

SettingPtr GetSettingPtr(LONG nID, bool bLockNow, bool bReadOnly)
{
    CGeneralSetting* pSetting = nullptr;
    {
        // Look up and add under one write hold, so that two callers cannot both add the setting.
        CLockScope hold(CGeneralSetting::m_Map.m_Lock, true);
        // A new CGeneralSetting(nID) runs InitFromId, and m_bUseDefault starts at 1, so an added
        // setting reads its table default.
        pSetting = CGeneralSetting::m_Map.GetAt(nID);
        if (!pSetting)
            pSetting = CGeneralSetting::m_Map.Add(new CGeneralSetting(nID));
    }
    // The pointer is built after the cache hold is released, with INFINITE passed as the wait for
    // the setting's own hold.
    return SettingPtr(pSetting, bReadOnly, bLockNow, INFINITE);
}

bool GetSettingBool(LONG nID, bool bDefault)
{
    SettingPtr p = ReadSetting(nID);
    // This reads the raw value, not GetClampedLong, because bool rows have bounds 0..0; any
    // non-zero value counts as true.
    return (UsesDefault(*p, bDefault) ? p->m_nDefault : p->m_nValue) != 0;
}

LONG GetSettingLong(LONG nID, bool bDefault)
{
    SettingPtr p = ReadSetting(nID);
    return p->GetClampedLong(bDefault);
}

CString GetSettingString(LONG nID, bool bDefault)
{
    SettingPtr p = ReadSetting(nID);
    return UsesDefault(*p, bDefault) ? p->m_strDefault : p->m_strValue;
}

COleDateTime GetSettingDate(LONG nID, bool bDefault)
{
    SettingPtr p = ReadSetting(nID);
    return UsesDefault(*p, bDefault) ? p->m_dtDefault : p->m_dtValue;
}

void SetSettingBool(LONG nID, bool bValue, bool bKeepDefault)
{
    SettingPtr ptr = WriteSetting(nID);
    CGeneralSetting* p = ptr.Get();
    // If the pointer holds no setting, the call returns without storing anything.
    if (!p)
        return;
    // IsQuorvex's default is 1. Setting true with bKeepDefault returns before any write, so
    // m_bUseDefault and m_nValue keep what they held. Setting false stores 0.
    if (bKeepDefault && bValue == (p->m_nDefault != 0))
        return;
    p->m_bUseDefault = 0;
    p->m_nValue = bValue ? 1 : 0;
}

void SetSettingLong(LONG nID, LONG nValue, bool bKeepDefault)
{
    SettingPtr ptr = WriteSetting(nID);
    CGeneralSetting* p = ptr.Get();
    if (!p)
        return;
    // The default is compared after clamping, but nValue is compared as given. For
    // GS_MESSAGE_DELAY (default 1, bounds 0..60), 1 changes nothing and 90 stores 60.
    if (bKeepDefault && nValue == p->Clamp(p->m_nDefault))
        return;
    p->m_bUseDefault = 0;
    p->m_nValue = p->Clamp(nValue);
}

void SetSettingString(LONG nID, const CString& s, bool bKeepDefault)
{
    SettingPtr ptr = WriteSetting(nID);
    CGeneralSetting* p = ptr.Get();
    if (!p)
        return;
    if (bKeepDefault && s == p->m_strDefault)
        return;
    p->m_bUseDefault = 0;
    p->m_strValue = s;
}

void SetSettingDate(LONG nID, const COleDateTime& dt, bool bKeepDefault)
{
    SettingPtr ptr = WriteSetting(nID);
    CGeneralSetting* p = ptr.Get();
    if (!p)
        return;
    // Uses IsSameDate, so a difference under half a second counts as the default.
    if (bKeepDefault && IsSameDate(dt, p->m_dtDefault))
        return;
    p->m_bUseDefault = 0;
    p->m_dtValue = dt;
}

void DeleteSetting(LONG nID)
{
    // The id is looked up without adding, so an id that is not cached stays uncached. A found
    // setting stays in the cache, only flagged.
    CGeneralSetting* pSetting = CGeneralSetting::m_Map.GetAt(nID);
    if (!pSetting)
        return;
    // The flag is set under a write hold: the pointer is not read-only and is locked at once.
    SettingPtr p(pSetting, false, true, INFINITE);
    p->m_bDeleted = true;
}

void CreateMissingSettings()
{
    // One spare setting is reused until an id accepts it, so ids with no table row allocate
    // nothing extra.
    auto pSpare = std::make_unique<CGeneralSetting>();
    for (LONG nID = 0; nID <= 31; ++nID) {
        if (CGeneralSetting::m_Map.Exists(nID))
            continue;
        pSpare->m_nID = nID;
        // InitFromId fails for ids 0 and 22 to 30, and the spare is kept for the next id. Each
        // successful lookup rewrites every field that a failed one changed.
        if (pSpare->InitFromId()) {
            // release hands ownership to the cache, and a new spare is made for the remaining ids.
            // The unique_ptr frees the last spare that no id took.
            CGeneralSetting::m_Map.Add(pSpare.release());
            pSpare = std::make_unique<CGeneralSetting>();
        }
    }
}

LONG GetDefaultRestrictionID()
{
    // Each named getter goes through GetSettingLong, GetSettingBool or GetSettingString, so a
    // setting that is missing is added to the cache on the first call.
    return GetSettingLong(GS_DEFAULT_RESTRICTION_ID, false);
}
LONG GetDefaultTavID()
{
    return GetSettingLong(GS_DEFAULT_TAV, false);
}
bool IsQuorvex()
{
    return GetSettingBool(GS_IS_QUORVEX, false);
}
bool IsShowComputerNames()
{
    return GetSettingBool(GS_SHOW_COMPUTER_NAMES, false);
}
bool IsExternalDialler()
{
    return GetSettingBool(GS_IS_EXTERNAL_DIALLER, false);
}
LONG GetMessageDelay()
{
    return GetSettingLong(GS_MESSAGE_DELAY, false);
}
CString GetInputTracePath()
{
    return GetSettingString(GS_INPUT_TRACE_PATH, false);
}
CString GetOutputTracePath()
{
    return GetSettingString(GS_OUTPUT_TRACE_PATH, false);
}
LONG GetRemotePort()
{
    return GetSettingLong(GS_REMOTE_PORT, false);
}
CString GetRemoteHost()
{
    return GetSettingString(GS_REMOTE_HOST, false);
}
bool IsTavViewOpen()
{
    return GetSettingBool(GS_VIEW_TAV, false);
}
bool IsDIDViewOpen()
{
    return GetSettingBool(GS_VIEW_DID, false);
}
bool IsExternalDiallerViewOpen()
{
    return GetSettingBool(GS_VIEW_EXTERNAL_DIALLER, false);
}
bool IsExtLengthViewOpen()
{
    return GetSettingBool(GS_VIEW_EXT_LENGTH, false);
}
bool IsIntNrViewOpen()
{
    return GetSettingBool(GS_VIEW_INT_NR, false);
}
bool IsLocViewOpen()
{
    return GetSettingBool(GS_VIEW_LOC, false);
}
bool IsLocResViewOpen()
{
    return GetSettingBool(GS_VIEW_LOC_RES, false);
}
bool IsMailboxViewOpen()
{
    return GetSettingBool(GS_VIEW_MAILBOX, false);
}
bool IsWebBoxViewOpen()
{
    return GetSettingBool(GS_VIEW_WEB_BOX, false);
}
bool IsWebBoxVarDidViewOpen()
{
    return GetSettingBool(GS_VIEW_WEB_BOX_VAR_DID, false);
}
bool IsAllowSupervisorSoftPhone()
{
    return GetSettingBool(GS_ALLOW_SUPERVISOR_SOFTPHONE, false);
}

bool IsSettingsImportedFromRegistry()
{
    // GetAt does not add, so this check leaves the cache unchanged when setting 3 is absent.
    CGeneralSetting* pSetting = CGeneralSetting::m_Map.GetAt(GS_SETTINGS_IMPORTED);
    if (!pSetting)
        return false;
    // ReadPtr holds the read hold while the flag is read, with the same choice of value or default
    // as GetSettingBool with bDefault false.
    CGeneralSetting::ReadPtr p(pSetting);
    return (p->m_bUseDefault ? p->m_nDefault : p->m_nValue) != 0;
}

// Access to the general settings in the settings cache, by id. A setting that is not cached is
// created there with its defaults on first access (except by IsSettingsImportedFromRegistry).
// Getters hold the setting's read lock and setters its write lock for the call; the setters
// change only the cached setting, the caller saves it through the database layer.
#pragma once

#include "platform/base/OleDateTime.h"
#include "store/GeneralSetting.h"

// A locking pointer to the cached setting nID, added to the cache first when missing; never
// a null pointer. bLockNow: take the hold at once, a read hold when bReadOnly.
CLockPtrObject<CGeneralSetting>::Ptr GetSettingPtr(LONG nID, bool bLockNow, bool bReadOnly);

// The default (when bDefault or the setting reads its default) or the value.
bool GetSettingBool(LONG nID, bool bDefault);
// As GetSettingBool, clamped to the setting's bounds.
LONG GetSettingLong(LONG nID, bool bDefault);
CString GetSettingString(LONG nID, bool bDefault);
COleDateTime GetSettingDate(LONG nID, bool bDefault);

// Store a value of the setting's own and stop reading the default, except when bKeepDefault is
// set and the value equals the default: then nothing changes. Longs are clamped to the bounds;
// dates within half a second of the default count as equal to it.
void SetSettingBool(LONG nID, bool bValue, bool bKeepDefault);
void SetSettingLong(LONG nID, LONG nValue, bool bKeepDefault);
void SetSettingString(LONG nID, const CString& s, bool bKeepDefault);
void SetSettingDate(LONG nID, const COleDateTime& dt, bool bKeepDefault);

// Flags the cached setting nID deleted; an id that is not cached is ignored (nothing is created).
void DeleteSetting(LONG nID);
// Adds every known setting (ids 0 to 31 tried) that the cache lacks, with its defaults.
void CreateMissingSettings();

// The named settings, each read with bDefault false.
LONG GetDefaultRestrictionID();
LONG GetDefaultTavID();
bool IsQuorvex();
bool IsShowComputerNames();
bool IsExternalDialler();
LONG GetMessageDelay(); // seconds
CString GetInputTracePath();
CString GetOutputTracePath();
LONG GetRemotePort();
CString GetRemoteHost();
bool IsTavViewOpen();
bool IsDIDViewOpen();
bool IsExternalDiallerViewOpen();
bool IsExtLengthViewOpen();
bool IsIntNrViewOpen();
bool IsLocViewOpen();
bool IsLocResViewOpen();
bool IsMailboxViewOpen();
bool IsWebBoxViewOpen();
bool IsWebBoxVarDidViewOpen();
bool IsAllowSupervisorSoftPhone();

// Whether the one-time import of the older versions' settings was done; false when setting 3 is
// not cached, which it leaves so.
bool IsSettingsImportedFromRegistry();

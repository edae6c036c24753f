// One general setting as a cached record: the typed value of CGeneralSettingBase tied to the
// settings cache and handed out through locking pointers (see GeneralSettings.h).
#pragma once

#include "store/GeneralSettingBase.h"
#include "store/LockPtrObject.h"
#include "store/ObjectMapClass.h"

class CGeneralSetting : public CGeneralSettingBase,
                        public CObjectMapClass<CGeneralSetting>,
                        public CLockPtrObject<CGeneralSetting> {
public:
    // Each constructor runs the matching CGeneralSettingBase constructor.
    CGeneralSetting();
    explicit CGeneralSetting(LONG nID);
    CGeneralSetting(const CGeneralSetting& other);
    ~CGeneralSetting() override;
    CGeneralSetting& operator=(const CGeneralSetting& other);
};

template <> CObjectMap<CGeneralSetting, CGeneralSetting> CObjectMapClass<CGeneralSetting, CGeneralSetting>::m_Map;

// The null settings pointer: read-only, points to nothing. Its copies are what the settings access
// hands out for a setting that is not cached; compare m_pObject with g_NullPtr.m_pObject.
extern CLockPtrObject<CGeneralSetting>::Ptr g_NullPtr;

// The key snapshots sort by: the name text, in natural order with case ignored.
const CString& GetSortKey(const CGeneralSetting& record);

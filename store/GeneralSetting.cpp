/*
 * Ties general settings to the settings cache. Each constructor forwards to the matching
 * CGeneralSettingBase constructor and then sets the cache class's m_bLockEnabled flag.
 */
#include "store/GeneralSetting.h"

CGeneralSetting::CGeneralSetting()
{
    CObjectMapClass<CGeneralSetting>::m_bLockEnabled = true;
}

CGeneralSetting::CGeneralSetting(LONG nID)
    : CGeneralSettingBase(nID)
{
    CObjectMapClass<CGeneralSetting>::m_bLockEnabled = true;
}

// The cache and locking bases are default-constructed, not copied. Only the setting data comes
// from other.
CGeneralSetting::CGeneralSetting(const CGeneralSetting& other)
    : CGeneralSettingBase(other)
    , CObjectMapClass<CGeneralSetting>()
    , CLockPtrObject<CGeneralSetting>()
{
    CObjectMapClass<CGeneralSetting>::m_bLockEnabled = true;
}

CGeneralSetting::~CGeneralSetting() = default;

CGeneralSetting& CGeneralSetting::operator=(const CGeneralSetting& other)
{
    CGeneralSettingBase::operator=(other);
    return *this;
}

const CString& GetSortKey(const CGeneralSetting& record)
{
    // The whole stored name is the key, with any group and order prefix, so a prefix takes part in
    // the sorting.
    return record.m_strName;
}

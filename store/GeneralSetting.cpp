#include "store/GeneralSetting.h"

#include "controls/NaturalCompare.h"

CGeneralSetting::CGeneralSetting()
{
    CObjectMapClass<CGeneralSetting>::m_bLockEnabled = true;
}

CGeneralSetting::CGeneralSetting(LONG nID)
    : CGeneralSettingBase(nID)
{
    CObjectMapClass<CGeneralSetting>::m_bLockEnabled = true;
}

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

int CompareForSort(const CGeneralSetting& a, const CGeneralSetting& b)
{
    return NaturalCompare(a.m_strName, b.m_strName, true);
}

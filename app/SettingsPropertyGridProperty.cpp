#include "app/SettingsPropertyGridProperty.h"

#include "platform/base/MessageBox.h"
#include "platform/ui/MFCPropertyGridCtrl.h"
#include "res/StringTable.h"
#include "store/GeneralSetting.h"

CString SettingBoolLabel(LONG nValue)
{
    return LoadResString(nValue ? IDS_SETTINGS_YES : IDS_SETTINGS_NO);
}

CString SettingEnumLabel(const CGeneralSetting& setting, LONG nValue)
{
    for (INT_PTR i = 0; i < setting.m_arrEnumValues.GetSize(); ++i)
        if (setting.m_arrEnumValues[i] == nValue && i < setting.m_arrEnumLabelIDs.GetSize())
            return LoadResString(setting.m_arrEnumLabelIDs[i]);
    return CString();
}

CSettingsPropertyGridProperty::CSettingsPropertyGridProperty(const CString& strName, const CPropertyValue& varValue)
    : CMFCPropertyGridProperty(strName, varValue)
{
}

CGeneralSetting* CSettingsPropertyGridProperty::GetSetting() const
{
    return reinterpret_cast<CGeneralSetting*>(GetData());
}

bool CSettingsPropertyGridProperty::DiffersFromShown(const CString& strText) const
{
    const CGeneralSetting& setting = *GetSetting();
    const bool bDefault = setting.m_bUseDefault != 0;
    switch (setting.m_nType) {
    case GST_LONG: {
        LONG n = 0;
        ParseLong(strText, n);
        return n != setting.GetClampedLong(false);
    }
    case GST_STRING:
        return strText != (bDefault ? setting.m_strDefault : setting.m_strValue);
    case GST_BOOL:
        return strText != SettingBoolLabel(bDefault ? setting.m_nDefault : setting.m_nValue);
    case GST_ENUM:
        return strText != SettingEnumLabel(setting, setting.GetClampedLong(false));
    case GST_TIME:
        return strText != setting.FormatTime(false);
    case GST_TIME_OF_DAY:
        return strText != setting.FormatTimeOfDay(false);
    case GST_DATETIME: {
        // A date that cannot be read is refused by the grid; one that can leaves the default
        // when it is another date than the one shown.
        COleDateTime dt;
        return ParseDate(strText, dt) && dt != (bDefault ? setting.m_dtDefault : setting.m_dtValue);
    }
    default:
        return false;
    }
}

BOOL CSettingsPropertyGridProperty::OnUpdateValue()
{
    CGeneralSetting* pSetting = GetSetting();
    if (!pSetting || !IsInPlaceEditing())
        return CMFCPropertyGridProperty::OnUpdateValue();
    const CString strText = GetInPlaceText();
    if (pSetting->m_nType == GST_LONG) {
        LONG n = 0;
        // A number outside 32 bits is outside every range, not a wrapped value.
        if (!ParseLong(strText, n) || n < pSetting->m_nMin || n > pSetting->m_nMax) {
            // The box takes the focus from the editor, which may end the edit once more.
            if (!m_bShowingMessage) {
                m_bShowingMessage = true;
                CString strMessage;
                strMessage.Format(LoadResString(IDS_SETTINGS_RANGE), pSetting->m_nMin, pSetting->m_nMax);
                AfxMessageBox(strMessage, MB_ICONSTOP);
                m_bShowingMessage = false;
            }
            return TRUE;
        }
    }
    m_bWasUsingDefault = pSetting->m_bUseDefault != 0;
    if (DiffersFromShown(strText))
        pSetting->m_bUseDefault = 0;
    return CMFCPropertyGridProperty::OnUpdateValue();
}

void CSettingsPropertyGridProperty::ResetSetting()
{
    CGeneralSetting* pSetting = GetSetting();
    pSetting->m_nValue = pSetting->m_nDefault;
    pSetting->m_strValue = pSetting->m_strDefault;
    pSetting->m_dtValue = pSetting->m_dtDefault;
    pSetting->m_bUseDefault = 1;
}

void CSettingsPropertyGridProperty::OnSelectCombo()
{
    CGeneralSetting* pSetting = GetSetting();
    const int nOption = GetSelectedOption();
    if (!pSetting || nOption < 0) {
        CMFCPropertyGridProperty::OnSelectCombo();
        return;
    }
    if (nOption > 0) {
        const bool bWasDefault = pSetting->m_bUseDefault != 0;
        const CPropertyValue before = GetValue();
        if (pSetting->m_nType == GST_ENUM && nOption - 1 < pSetting->m_arrEnumValues.GetSize())
            pSetting->m_nValue = pSetting->Clamp(pSetting->m_arrEnumValues[nOption - 1]);
        pSetting->m_bUseDefault = 0;
        CMFCPropertyGridProperty::OnSelectCombo();
        // Choosing the value the default showed gives the setting that value of its own: a
        // change, though the text stays.
        if (bWasDefault && GetValue() == before && m_pWndList)
            m_pWndList->OnPropertyChanged(this);
        return;
    }
    // Back to the default: the setting reads it again, the row shows it and the owner hears of
    // it even when the text was already shown.
    m_bWasUsingDefault = pSetting->m_bUseDefault != 0;
    ResetSetting();
    SetValue(GetOriginalValue());
    if (m_pWndList)
        m_pWndList->OnPropertyChanged(this);
    ResetSetting();
}

BOOL CSettingsPropertyGridProperty::IsValueChanged() const
{
    CGeneralSetting* pSetting = GetSetting();
    return pSetting && !pSetting->m_bUseDefault;
}

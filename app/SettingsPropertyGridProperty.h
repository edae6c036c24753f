// CSettingsPropertyGridProperty: one row of the settings dialog's grid, bound to the dialog's
// copy of one general setting (its item data). It checks what is typed against the setting's
// bounds, decides whether the setting keeps reading its default, and offers
// "< Reset to default >" as its first option. A row counts as changed (bold) exactly while its
// setting has a value of its own.
#pragma once

#include "platform/ui/MFCPropertyGridProperty.h"

class CGeneralSetting;

constexpr UINT IDS_SETTINGS_YES = 62561;
constexpr UINT IDS_SETTINGS_NO = 62562;
constexpr UINT IDS_SETTINGS_ROOT = 62563;
constexpr UINT IDS_SETTINGS_RESET = 62564;
constexpr UINT IDS_SETTINGS_RANGE = 62565;

class CSettingsPropertyGridProperty : public CMFCPropertyGridProperty {
public:
    // A row named strName showing varValue; the caller gives it its setting, options and base
    // value.
    CSettingsPropertyGridProperty(const CString& strName, const CPropertyValue& varValue);

    // An integer outside the setting's bounds (or outside 32 bits) shows the range message once
    // and leaves the row as it was; any other text that differs from what the row shows clears
    // the setting's use-default flag before the grid takes it.
    BOOL OnUpdateValue() override;
    // "< Reset to default >" puts the setting back on its default, shows the default and reports
    // the change; any other option gives the setting a value of its own.
    void OnSelectCombo() override;
    // True while the setting has a value of its own.
    BOOL IsValueChanged() const override;

    // The setting copy of the row (its item data), or null.
    CGeneralSetting* GetSetting() const;
    // Whether the setting read its default when the last edit of the row began.
    bool WasUsingDefault() const { return m_bWasUsingDefault; }

private:
    // Sets the setting's values to its defaults and use-default on.
    void ResetSetting();
    // Whether strText differs from what the row shows for the setting now.
    bool DiffersFromShown(const CString& strText) const;

    bool m_bShowingMessage = false;
    bool m_bWasUsingDefault = true;
};

// The label of a yes/no setting's value, and of an enumeration setting's value (empty for a
// value that is not one of its values).
CString SettingBoolLabel(LONG nValue);
CString SettingEnumLabel(const CGeneralSetting& setting, LONG nValue);

// CLocPage: the property page of a location (dialog 213): name, computer, description, the type
// with the controls that depend on it (the number and its label, the VOIP address and soft
// phones, busy calls or the external dialler), CLI, rings, uses, and the Tavs, statistics Tav and
// restriction picked in the selection dialog. Its rules are CLocPageRules'.
#pragma once

#include "app/records/RecordPageBase.h"
#include "platform/base/Array.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/IPAddressCtrl.h"
#include "platform/ui/Static.h"

class CLocObject;

class CLocPage : public CRecordPageBase {
public:
    CLocPage();
    ~CLocPage() override;

    // Fills the type list with its eight entries.
    BOOL OnInitDialog() override;
    // Fills the page from *m_pRecord; FALSE without a record. A new location starts modified.
    BOOL OnSetActive() override;
    // The checks in their order; a modified page writes the record back and stores it through the
    // application. FALSE keeps the sheet open on the page.
    BOOL OnApply() override;

    // The record copy the page edits, owned by whoever opens the sheet.
    CLocObject* m_pRecord = nullptr;

    CString m_strLocationID;
    CString m_strName;
    CString m_strDescription;
    CString m_strNumber; // without the VOIP address
    CString m_strNumberLabel;
    CString m_strCLI;
    int m_nNumberOfRings = 5;
    LONG m_nBusyOnCalls = 0;
    BOOL m_bRecord = FALSE;
    BOOL m_bCatiSoftPhone = FALSE;
    BOOL m_bSupervisorSoftPhone = FALSE;
    BOOL m_bCatiUse = TRUE;
    BOOL m_bSupervisorUse = TRUE;
    BOOL m_bCatiDialsQuorvex = FALSE;
    BOOL m_bSupervisorDialsQuorvex = FALSE;
    CDWordArray m_arrTavIDs;
    CString m_strTavIDs;
    CString m_strTavNames;
    LONG m_nTavIDToStoreStats = -1;
    CString m_strStatsTavName;
    LONG m_nRestrictionID = -1;
    CString m_strRestrictionName;
    LONG m_nExternalDiallerID = -1;
    CString m_strExternalDiallerName;

    CStatic m_wndGWLabel;
    CEdit m_wndCLI;
    CButton m_wndCatiSoftPhone;
    CEdit m_wndNumberLabel;
    CIPAddressCtrl m_wndIPAddress;
    CEdit m_wndNumber;
    CComboBox m_wndComputerName;
    CComboBox m_wndType;
    CButton m_wndCatiDialsQuorvex;
    CStatic m_wndBusyLabel;
    CEdit m_wndBusyOnCalls;
    CButton m_wndSupervisorSoftPhone;
    CButton m_wndCatiUse;
    CButton m_wndSupervisorDialsQuorvex;
    CButton m_wndSupervisorUse;
    CEdit m_wndExternalDialler;
    CButton m_wndSelectExternalDialler;

    // Lays out the controls that depend on the type list's selection and the soft phones.
    void UpdateTypeControls();

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    void OnSoftPhone();
    void OnTypeChanged();
    void OnFieldChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnSelectTavs();
    void OnSelectStatsTav();
    void OnSelectRestriction();
    void OnSelectExternalDialler();

private:
    // One single-mode selection of kind nSelectType: nID and name change when the user picks
    // another record.
    void SelectOne(WORD nSelectType, LONG& nID, CString& name, CString (*getName)(LONG));
    // The type list's selection; the stored type when the list has none selected.
    LONG GetSelectedType() const;
    // The controls into the members as a type or soft-phone change needs them: nothing is
    // checked (OK and Apply check what is shown then) and no message is shown.
    void ReadControls();
    // A number field: checked through the data exchange, or, unchecked, taken when it reads.
    void ExchangeNumber(CDataExchange* pDX, int nID, LONG& value, bool bChecked);
    // Whether the type and soft phones of the members show busy on calls.
    bool IsBusyOnCallsShown() const;

    // ReadControls' exchange is running.
    bool m_bReadingOnly = false;
};

/*
 * Edits one location on a copy of its record. OnSetActive fills the members and controls from the
 * copy. UpdateTypeControls shows, hides and enables controls after the CLocPageRules layout for
 * the selected type and boxes. The notification handlers mark the page modified and redo that
 * layout from what the controls show now. The three single selections go through SelectOne and the
 * Tav list through OnSelectTavs. OnApply validates through CheckEntries and, when the page is
 * modified, writes the members into the record and hands it to ApplyLocObject.
 */
#include "app/records/LocPage.h"

#include "app/MerivaneApp.h"
#include "app/records/LocPageRules.h"
#include "app/SelectDlg.h"
#include "platform/base/MessageBox.h"
#include "platform/ui/DataExchange.h"
#include "res/StringTable.h"
#include "store/GeneralSettings.h"
#include "store/LocObject.h"
#include "store/StaticTools.h"

namespace {

constexpr UINT IDS_GENERAL_TAB = 109;

} // namespace

CLocPage::CLocPage()
    : CRecordPageBase(IDD_LOC_PAGE, IDS_GENERAL_TAB)
{
    // These notifications also fire while OnSetActive fills the edits, which is why it sets the
    // flag again afterwards.
    for (int nID : { IDC_LOC_ID, IDC_LOC_DESCRIPTION, IDC_LOC_NAME, IDC_LOC_NUMBER, IDC_LOC_RINGS, IDC_LOC_CLI,
             IDC_LOC_BUSY_ON_CALLS })
        MapControl(EN_CHANGE, nID, &CLocPage::OnChange);
    MapControl(CBN_SELCHANGE, IDC_LOC_COMPUTER_NAME, &CLocPage::OnChange);
    // Typing a computer name is an edit as well.
    MapControl(CBN_EDITCHANGE, IDC_LOC_COMPUTER_NAME, &CLocPage::OnChange);
    for (int nID : { IDC_LOC_RECORD, IDC_LOC_CATI_USE, IDC_LOC_SUPERVISOR_USE, IDC_LOC_CATI_DIALS_QUORVEX,
             IDC_LOC_SUPERVISOR_DIALS_QUORVEX })
        MapControl(BN_CLICKED, nID, &CLocPage::OnChange);
    // The soft-phone boxes feed the type layout, so they redo it instead of only marking the page
    // modified.
    MapControl(BN_CLICKED, IDC_LOC_CATI_SOFT_PHONE, &CLocPage::OnSoftPhone);
    MapControl(BN_CLICKED, IDC_LOC_SUPERVISOR_SOFT_PHONE, &CLocPage::OnSoftPhone);
    // The type decides the layout, so a confirmed choice in the list goes to OnTypeChanged, which
    // redoes it.
    MapControl(CBN_SELENDOK, IDC_LOC_TYPE, &CLocPage::OnTypeChanged);
    MapNotify(IPN_FIELDCHANGED, IDC_LOC_IP_ADDRESS, &CLocPage::OnFieldChanged);
    MapControl(BN_CLICKED, IDC_LOC_SELECT_TAVS, &CLocPage::OnSelectTavs);
    MapControl(BN_CLICKED, IDC_LOC_SELECT_STATS_TAV, &CLocPage::OnSelectStatsTav);
    MapControl(BN_CLICKED, IDC_LOC_SELECT_RESTRICTION, &CLocPage::OnSelectRestriction);
    MapControl(BN_CLICKED, IDC_LOC_SELECT_EXTERNAL_DIALLER, &CLocPage::OnSelectExternalDialler);
}

CLocPage::~CLocPage() = default;

BOOL CLocPage::OnInitDialog()
{
    CRecordPageBase::OnInitDialog();
    // The type list's entries are the template's initial data, one a line.
    for (const CDialogTemplate::Item& item : GetDialogTemplate().m_items) {
        if (item.nID != IDC_LOC_TYPE)
            continue;
        CStringArray entries;
        // Each line of the item's text becomes one entry in order, so an entry's index is the
        // stored location type, as OnSetActive's SetCurSel assumes.
        CStaticTools::LireChaineSeparateurString(item.strText, u'\n', entries);
        for (INT_PTR i = 0; i < entries.GetSize(); ++i)
            m_wndType.AddString(entries[i]);
    }
    return TRUE;
}

void CLocPage::DoDataExchange(CDataExchange* pDX)
{
    CRecordPageBase::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LOC_GW_LABEL, m_wndGWLabel);
    DDX_Control(pDX, IDC_LOC_CLI, m_wndCLI);
    DDX_Control(pDX, IDC_LOC_CATI_SOFT_PHONE, m_wndCatiSoftPhone);
    DDX_Control(pDX, IDC_LOC_NUMBER_LABEL, m_wndNumberLabel);
    DDX_Control(pDX, IDC_LOC_IP_ADDRESS, m_wndIPAddress);
    DDX_Control(pDX, IDC_LOC_NUMBER, m_wndNumber);
    DDX_Control(pDX, IDC_LOC_COMPUTER_NAME, m_wndComputerName);
    DDX_Control(pDX, IDC_LOC_TYPE, m_wndType);
    DDX_Control(pDX, IDC_LOC_CATI_DIALS_QUORVEX, m_wndCatiDialsQuorvex);
    DDX_Control(pDX, IDC_LOC_BUSY_LABEL, m_wndBusyLabel);
    DDX_Control(pDX, IDC_LOC_BUSY_ON_CALLS, m_wndBusyOnCalls);
    DDX_Control(pDX, IDC_LOC_SUPERVISOR_SOFT_PHONE, m_wndSupervisorSoftPhone);
    DDX_Control(pDX, IDC_LOC_CATI_USE, m_wndCatiUse);
    DDX_Control(pDX, IDC_LOC_SUPERVISOR_DIALS_QUORVEX, m_wndSupervisorDialsQuorvex);
    DDX_Control(pDX, IDC_LOC_SUPERVISOR_USE, m_wndSupervisorUse);
    DDX_Control(pDX, IDC_LOC_EXTERNAL_DIALLER, m_wndExternalDialler);
    DDX_Control(pDX, IDC_LOC_SELECT_EXTERNAL_DIALLER, m_wndSelectExternalDialler);

    DDX_Text(pDX, IDC_LOC_ID, m_strLocationID);
    DDX_Text(pDX, IDC_LOC_NAME, m_strName);
    DDX_Text(pDX, IDC_LOC_DESCRIPTION, m_strDescription);
    DDX_Text(pDX, IDC_LOC_NUMBER, m_strNumber);
    DDX_Text(pDX, IDC_LOC_NUMBER_LABEL, m_strNumberLabel);
    DDX_Text(pDX, IDC_LOC_CLI, m_strCLI);
    DDX_Check(pDX, IDC_LOC_RECORD, m_bRecord);
    DDX_Check(pDX, IDC_LOC_CATI_SOFT_PHONE, m_bCatiSoftPhone);
    DDX_Check(pDX, IDC_LOC_SUPERVISOR_SOFT_PHONE, m_bSupervisorSoftPhone);
    DDX_Check(pDX, IDC_LOC_CATI_USE, m_bCatiUse);
    DDX_Check(pDX, IDC_LOC_SUPERVISOR_USE, m_bSupervisorUse);
    DDX_Check(pDX, IDC_LOC_CATI_DIALS_QUORVEX, m_bCatiDialsQuorvex);
    DDX_Check(pDX, IDC_LOC_SUPERVISOR_DIALS_QUORVEX, m_bSupervisorDialsQuorvex);
    // The numbers after the boxes, which decide whether busy on calls is shown; a number that
    // does not read stops no field before it. Busy on calls is checked only where it is shown.
    ExchangeNumber(pDX, IDC_LOC_RINGS, m_nNumberOfRings, !m_bReadingOnly);
    const bool bBusyChecked = !m_bReadingOnly && IsBusyOnCallsShown();
    ExchangeNumber(pDX, IDC_LOC_BUSY_ON_CALLS, m_nBusyOnCalls, bBusyChecked);
    // A shown busy field holding 12 fails this range check, while a hidden one holding "abc"
    // leaves m_nBusyOnCalls as it was.
    if (bBusyChecked)
        DDV_MinMaxLong(pDX, m_nBusyOnCalls, 0, 10);
    DDX_Text(pDX, IDC_LOC_TAVS, m_strTavNames);
    DDX_Text(pDX, IDC_LOC_STATS_TAV, m_strStatsTavName);
    DDX_Text(pDX, IDC_LOC_RESTRICTION, m_strRestrictionName);
    DDX_Text(pDX, IDC_LOC_EXTERNAL_DIALLER, m_strExternalDiallerName);
}

void CLocPage::ExchangeNumber(CDataExchange* pDX, int nID, LONG& value, bool bChecked)
{
    // Loading always writes the number into the edit; a checked save goes through DDX_Text, which
    // fails the exchange on text that is not a number.
    if (!pDX->m_bSaveAndValidate || bChecked) {
        DDX_Text(pDX, nID, value);
        return;
    }
    // Unchecked: a text that reads as a number is taken, any other leaves the member as it is.
    CString text;
    GetDlgItemText(nID, text);
    LONG n = 0;
    if (CStaticTools::EstLong(text, n))
        value = n;
}

bool CLocPage::IsBusyOnCallsShown() const
{
    // Called inside DoDataExchange after the check boxes are exchanged, so on a save it sees the
    // boxes as they are now; it passes FALSE where UpdateTypeControls passes
    // IsAllowSupervisorSoftPhone().
    const CLocTypeLayout layout = CLocPageRules::GetTypeLayout(
        GetSelectedType(), m_bCatiSoftPhone, m_bSupervisorSoftPhone, m_bCatiUse, m_bSupervisorUse, FALSE);
    // A type the layout does not know leaves the field as the template shows it.
    return CLocTypeLayout::Find(layout.shown, IDC_LOC_BUSY_ON_CALLS) != 0;
}

void CLocPage::ReadControls()
{
    // The flag must be cleared right after the read, or OnApply's exchange would skip the number
    // checks.
    m_bReadingOnly = true;
    UpdateData(TRUE);
    m_bReadingOnly = false;
}

BOOL CLocPage::OnSetActive()
{
    // Without a record copy the page refuses activation.
    if (!m_pRecord)
        return FALSE;
    CMerivaneApp* pApp = GetMerivaneApp();
    const CLocObject& record = *m_pRecord;

    // The combo is refilled on each activation so entries do not pile up; with names turned off it
    // stays empty and disabled.
    m_wndComputerName.ResetContent();
    if (!pApp || !pApp->m_bShowComputerNames) {
        m_wndComputerName.EnableWindow(FALSE);
    } else {
        CString selected;
        for (const CString& entry :
            CLocPageRules::GetComputerNameEntries(pApp->GetComputerNames(), record.m_strComputerName, selected))
            m_wndComputerName.AddString(entry);
        // FindStringExact gives CB_ERR when selected is not an entry, and that leaves no
        // selection.
        m_wndComputerName.SetCurSel(m_wndComputerName.FindStringExact(-1, selected));
    }

    m_strLocationID.Format(u"%ld", record.m_nID);
    m_strDescription = record.m_strDescription;
    m_strName = record.m_strName;
    // A stored type outside the list leaves no selection, and GetSelectedType then falls back to
    // the stored value.
    m_wndType.SetCurSel(record.m_nLocationType);

    BYTE address[4] = { 0, 0, 0, 0 };
    // If the VoIP number does not split, the whole text goes to the number edit and the address
    // control keeps what it showed.
    if (record.m_nLocationType == LOCATION_VOIP
        && CLocPageRules::SplitVoipNumber(record.m_strNumber, m_strNumber, address))
        m_wndIPAddress.SetAddress(address[0], address[1], address[2], address[3]);
    else
        m_strNumber = record.m_strNumber;

    m_nNumberOfRings = record.m_nNumberOfRings;
    m_strCLI = record.m_strCLI;
    m_bRecord = record.m_bRecord;
    m_bCatiSoftPhone = record.m_bCatiSoftPhone;
    m_bSupervisorSoftPhone = record.m_bSupervisorSoftPhone;
    m_nBusyOnCalls = record.m_nBusyOnCalls;
    m_bCatiUse = record.m_bCatiUse;
    m_bSupervisorUse = record.m_bSupervisorUse;
    m_bCatiDialsQuorvex = record.m_bCatiDialsQuorvex;
    m_bSupervisorDialsQuorvex = record.m_bSupervisorDialsQuorvex;

    // The id array feeds the selection dialog and the comparison, and the id text is what gets
    // stored.
    m_arrTavIDs = CLocPageRules::SplitTavIDs(record.m_strTavIDs);
    m_strTavIDs = record.m_strTavIDs;
    m_strTavNames = CLocPageRules::GetTavNames(m_arrTavIDs);
    m_nTavIDToStoreStats = record.m_nTavIDToStoreStats;
    m_strStatsTavName = CLocPageRules::GetActiveTavName(m_nTavIDToStoreStats);
    m_nRestrictionID = record.m_nRestrictionID;
    m_strRestrictionName = CLocPageRules::GetActiveRestrictionName(m_nRestrictionID);
    m_nExternalDiallerID = record.m_nExternalDiallerID;
    m_strExternalDiallerName = CLocPageRules::GetActiveExternalDiallerName(m_nExternalDiallerID);

    // Runs before UpdateData(FALSE), so the label text it sets and any box the rules clear go out
    // to the controls with the other members.
    UpdateTypeControls();
    UpdateData(FALSE);
    // Filling the edits raised their change notifications; only a new location starts modified.
    m_bModified = record.m_nID == -1;
    return CRecordPageBase::OnSetActive();
}

LONG CLocPage::GetSelectedType() const
{
    // A type the list does not offer stays as it is stored.
    const int nSelected = m_wndType.GetCurSel();
    // For example, with stored type 7 and a list of five entries, GetCurSel gives CB_ERR and 7 is
    // returned, so an apply keeps 7.
    return nSelected == CB_ERR && m_pRecord ? m_pRecord->m_nLocationType : nSelected;
}

void CLocPage::UpdateTypeControls()
{
    // Reads the list directly, unlike GetSelectedType, so an unknown stored type reaches the rules
    // as CB_ERR.
    const LONG nType = m_wndType.GetCurSel();
    const CLocTypeLayout layout = CLocPageRules::GetTypeLayout(
        nType, m_bCatiSoftPhone, m_bSupervisorSoftPhone, m_bCatiUse, m_bSupervisorUse, IsAllowSupervisorSoftPhone());
    // A zero label id leaves the current label in place.
    if (layout.nNumberLabelID)
        m_strNumberLabel = LoadResString(layout.nNumberLabelID);
    if (layout.nBusyLabelID)
        m_wndBusyLabel.SetWindowText(LoadResString(layout.nBusyLabelID));
    // Controls the layout does not list keep their visibility and enabled state, and ids without a
    // window are skipped.
    for (const CLocTypeLayout::ControlState& state : layout.shown)
        if (CWnd* pWnd = GetDlgItem(state.nID))
            pWnd->ShowWindow(state.bValue ? SW_SHOW : SW_HIDE);
    for (const CLocTypeLayout::ControlState& state : layout.enabled)
        if (CWnd* pWnd = GetDlgItem(state.nID))
            pWnd->EnableWindow(state.bValue);
    // Only the boxes the rules clear are written: every other field keeps what is typed there.
    if (layout.bClearCatiUse) {
        m_bCatiUse = FALSE;
        m_wndCatiUse.SetCheck(BST_UNCHECKED);
    }
    if (layout.bClearSupervisorUse) {
        m_bSupervisorUse = FALSE;
        m_wndSupervisorUse.SetCheck(BST_UNCHECKED);
    }
    // Set directly because the handlers that call this do not exchange data afterwards.
    m_wndNumberLabel.SetWindowText(m_strNumberLabel);
}

void CLocPage::OnSoftPhone()
{
    OnChange();
    // The rules must see the new box state, not the one from the last exchange.
    ReadControls();
    UpdateTypeControls();
}

void CLocPage::OnTypeChanged()
{
    OnChange();
    // The rules act on what the page shows now, not on the last exchange.
    ReadControls();
    UpdateTypeControls();
}

void CLocPage::OnFieldChanged(NMHDR*, LRESULT* pResult)
{
    OnChange();
    *pResult = 0;
}

void CLocPage::SelectOne(WORD nSelectType, LONG& nID, CString& name, CString (*getName)(LONG))
{
    // Saves what is typed first, so that the UpdateData(FALSE) below does not overwrite it with
    // older members.
    UpdateData(TRUE);
    CSelectDlg dlg(nID, nSelectType, TRUE, this);
    // A cancel, or picking the id already set, changes nothing and leaves the page unmodified.
    if (dlg.DoModal() != IDOK || dlg.m_nSelectedID == nID)
        return;
    nID = dlg.m_nSelectedID;
    name = getName(nID);
    UpdateData(FALSE);
    OnChange();
}

void CLocPage::OnSelectStatsTav()
{
    SelectOne(SELECT_TAV, m_nTavIDToStoreStats, m_strStatsTavName, &CLocPageRules::GetTavName);
}

void CLocPage::OnSelectRestriction()
{
    SelectOne(SELECT_LOC_RES, m_nRestrictionID, m_strRestrictionName, &CLocPageRules::GetRestrictionName);
}

void CLocPage::OnSelectExternalDialler()
{
    SelectOne(SELECT_EXTERNAL_DIALLER, m_nExternalDiallerID, m_strExternalDiallerName,
        &CLocPageRules::GetExternalDiallerName);
}

void CLocPage::OnSelectTavs()
{
    UpdateData(TRUE);
    CSelectDlg dlg(m_arrTavIDs, SELECT_TAV, TRUE, this);
    // Only a list that IsSameIDs finds different rebuilds the stored text and the names.
    if (dlg.DoModal() != IDOK || CLocPageRules::IsSameIDs(dlg.m_arrSelectedIDs, m_arrTavIDs))
        return;
    m_arrTavIDs = dlg.m_arrSelectedIDs;
    m_strTavIDs = CLocPageRules::JoinTavIDs(m_arrTavIDs);
    m_strTavNames = CLocPageRules::GetTavNames(m_arrTavIDs);
    UpdateData(FALSE);
    OnChange();
}

BOOL CLocPage::OnApply()
{
    // A full checked exchange: a bad number in a shown field stops the apply here.
    if (!UpdateData(TRUE))
        return FALSE;
    const LONG nType = GetSelectedType();
    // Checked even on an unmodified page; a nonzero result is the string id of the message and
    // keeps the page open.
    if (const UINT nMessage = CLocPageRules::CheckEntries(m_pRecord->m_nID, nType, m_strName, m_strNumber, m_strCLI)) {
        AfxMessageBox(LoadResString(nMessage));
        return FALSE;
    }
    // Nothing changed, so the record is not written and ApplyLocObject is not called.
    if (!m_bModified)
        return CRecordPageBase::OnApply();

    // Rebuilt from the array so that the stored ids and the shown names match.
    m_strTavIDs = CLocPageRules::JoinTavIDs(m_arrTavIDs);
    m_strTavNames = CLocPageRules::GetTavNames(m_arrTavIDs);
    SetDlgItemText(IDC_LOC_TAVS, m_strTavNames);

    CLocObject& record = *m_pRecord;
    CMerivaneApp* pApp = GetMerivaneApp();
    // With names turned off the record keeps its computer name; otherwise the combo's text, typed
    // or chosen, is what is stored.
    if (pApp && pApp->m_bShowComputerNames) {
        CString text;
        m_wndComputerName.GetWindowText(text);
        record.m_strComputerName = CLocPageRules::GetStoredComputerName(text);
    }
    record.m_strDescription = m_strDescription;
    record.m_strName = m_strName;
    record.m_nLocationType = nType;
    const bool bVoip = nType == LOCATION_VOIP;
    if (bVoip) {
        BYTE address[4] = { 0, 0, 0, 0 };
        m_wndIPAddress.GetAddress(address[0], address[1], address[2], address[3]);
        // The four address bytes are read in field order and joined with the number text by the
        // rules.
        record.m_strNumber = CLocPageRules::JoinVoipNumber(m_strNumber, address);
    } else {
        record.m_strNumber = m_strNumber;
    }
    record.m_bRecord = m_bRecord;
    record.m_strTavIDs = m_strTavIDs;
    record.m_nTavIDToStoreStats = m_nTavIDToStoreStats;
    record.m_nRestrictionID = m_nRestrictionID;
    record.m_nNumberOfRings = m_nNumberOfRings;
    record.m_strCLI = m_strCLI;
    // The soft-phone flags are stored only for VoIP, and each dials-Quorvex flag also needs its
    // soft phone: a non-VoIP type with all CATI boxes checked stores both as false.
    record.m_bCatiSoftPhone = bVoip && m_bCatiSoftPhone;
    record.m_bSupervisorSoftPhone = bVoip && m_bSupervisorSoftPhone;
    record.m_nBusyOnCalls = m_nBusyOnCalls;
    record.m_bCatiUse = m_bCatiUse;
    record.m_bSupervisorUse = m_bSupervisorUse;
    record.m_bCatiDialsQuorvex = bVoip && m_bCatiSoftPhone && m_bCatiDialsQuorvex;
    record.m_bSupervisorDialsQuorvex = bVoip && m_bSupervisorSoftPhone && m_bSupervisorDialsQuorvex;
    record.m_nExternalDiallerID = m_nExternalDiallerID;

    // A failed store keeps m_bModified set, so a later apply writes the record again.
    if (!pApp || !pApp->ApplyLocObject(record))
        return FALSE;
    m_bModified = FALSE;
    return CRecordPageBase::OnApply();
}

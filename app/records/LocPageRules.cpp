/*
 * Holds the location page's rules apart from its window: the type-dependent layout as lists of
 * control ids with shown and enabled flags, the VOIP number split from and joined with its dotted
 * address, the OK and Apply checks against the other locations, the computer-name entries and the
 * Tav id text. Reference lookups share NameOf, which reads a record's name from its type's map,
 * and ActiveNameOf, which first resets an id whose record is not active to -1. The page therefore
 * shows and stores the same cleared reference.
 */
#include "app/records/LocPageRules.h"

#include "store/ExternalDiallerObject.h"
#include "store/LocObject.h"
#include "store/LocResObject.h"
#include "store/ObjectPtr.h"
#include "store/StaticTools.h"
#include "store/TavObject.h"

#include <algorithm>

namespace {

// An empty text also gives true, since all_of over no characters holds, so an empty CLI passes the
// digit check of CheckEntries.
bool IsDigits(const CString& text)
{
    const std::u16string_view s = text;
    return std::all_of(s.begin(), s.end(), [](char16_t ch) { return ch >= u'0' && ch <= u'9'; });
}

// One field of a dotted address: one to three digits, 0..255.
bool ReadAddressField(const CString& text, BYTE& value)
{
    // The length and digit checks run before the parse, which then sees one to three digits only:
    // "256" fails on the range, "1a" on the digits and "0100" on the length.
    LONG n = 0;
    if (text.IsEmpty() || text.GetLength() > 3 || !IsDigits(text) || !CStaticTools::EstLong(text, n) || n > 255)
        return false;
    value = static_cast<BYTE>(n);
    return true;
}

// With bActiveOnly a deleted record gives an empty name; a placeholder, an id GetOrDeleted does
// not find cached, gives an empty name either way.
template <class T> CString NameOf(LONG nID, bool bActiveOnly)
{
    if (nID == -1)
        return CString();
    auto pRecord = T::m_Map.GetOrDeleted(nID);
    CObjectPtr<T> pRead(pRecord.Get(), true, true, INFINITE);
    if (pRecord.IsPlaceholder() || (bActiveOnly && pRecord->m_bDeleted))
        return CString();
    return pRecord->m_strName;
}

// nID is in-out: an id of -1 or of a record the map does not report active comes back as -1 with
// an empty name, so a caller that stores nID drops the reference.
template <class T> CString ActiveNameOf(LONG& nID)
{
    if (nID == -1 || !T::m_Map.IsActive(nID)) {
        nID = -1;
        return CString();
    }
    return NameOf<T>(nID, true);
}

} // namespace

// The first entry for nID decides: 1 when shown or enabled, 0 when hidden or disabled.
int CLocTypeLayout::Find(const std::vector<ControlState>& states, int nID)
{
    for (const ControlState& state : states)
        if (state.nID == nID)
            return state.bValue ? 1 : 0;
    return -1;
}

CLocTypeLayout CLocPageRules::GetTypeLayout(LONG nType, BOOL bCatiSoftPhone, BOOL bSupervisorSoftPhone, BOOL bCatiUse,
    BOOL bSupervisorUse, BOOL bAllowSupervisorSoftPhone)
{
    // A type outside 0..7 returns the default: both label ids 0 and empty lists, so no control
    // changes.
    CLocTypeLayout layout;
    if (nType < 0 || nType >= LOCATION_TYPE_COUNT)
        return layout;

    // Indexed by the type value in LocationType's order, so type 4 (VOIP) gets the IP-or-number
    // label.
    static constexpr UINT kNumberLabels[LOCATION_TYPE_COUNT]
        = { IDS_LABEL_MSI_PORT, IDS_LABEL_MSI_PORT, IDS_LABEL_PHONE_NUMBER, IDS_LABEL_PHONE_NUMBER,
              IDS_LABEL_IP_OR_NUMBER, IDS_LABEL_TAPI_LINE, IDS_LABEL_CSTA_DEVICE, IDS_LABEL_PHONE_NUMBER };
    layout.nNumberLabelID = kNumberLabels[nType];

    const bool bVoip = nType == LOCATION_VOIP;
    const bool bDialler = nType == LOCATION_EXTERNAL_DIALLER;
    // Either soft phone counts, and with one checked, busy on calls is hidden and the number,
    // address and CLI are disabled.
    const bool bSoftPhone = bCatiSoftPhone || bSupervisorSoftPhone;
    if (bVoip)
        layout.nBusyLabelID = IDS_LABEL_BUSY_ON_CALLS;
    else if (bDialler)
        layout.nBusyLabelID = IDS_LABEL_EXTERNAL_DIALLER;

    layout.shown = {
        { IDC_LOC_NUMBER, true },
        { IDC_LOC_IP_ADDRESS, bVoip },
        { IDC_LOC_GW_LABEL, bVoip },
        { IDC_LOC_CATI_SOFT_PHONE, bVoip },
        { IDC_LOC_SUPERVISOR_SOFT_PHONE, bVoip },
        { IDC_LOC_BUSY_LABEL, (bVoip && !bSoftPhone) || bDialler },
        { IDC_LOC_BUSY_ON_CALLS, bVoip && !bSoftPhone },
        { IDC_LOC_CATI_DIALS_QUORVEX, bVoip && bCatiSoftPhone },
        { IDC_LOC_SUPERVISOR_DIALS_QUORVEX, bVoip && bSupervisorSoftPhone },
        { IDC_LOC_EXTERNAL_DIALLER, bDialler },
        { IDC_LOC_SELECT_EXTERNAL_DIALLER, bDialler },
    };

    // Other types enable these four only; the VOIP-only controls are hidden above and left out of
    // enabled.
    if (!bVoip) {
        layout.enabled = {
            { IDC_LOC_CLI, true },
            { IDC_LOC_NUMBER, true },
            { IDC_LOC_CATI_USE, true },
            { IDC_LOC_SUPERVISOR_USE, true },
        };
        return layout;
    }
    // False only with a Cati soft phone and the setting off: then, if supervisor use is checked,
    // the box is disabled and bClearSupervisorUse is true; with the setting on, neither happens.
    const bool bSupervisorUseAllowed = !(bCatiSoftPhone && !bAllowSupervisorSoftPhone);
    layout.enabled = {
        { IDC_LOC_CLI, !bSoftPhone },
        { IDC_LOC_NUMBER, !bSoftPhone },
        { IDC_LOC_IP_ADDRESS, !bSoftPhone },
        { IDC_LOC_BUSY_ON_CALLS, !bSoftPhone },
        { IDC_LOC_CATI_SOFT_PHONE, !bSupervisorSoftPhone },
        { IDC_LOC_SUPERVISOR_SOFT_PHONE, !bCatiSoftPhone },
        { IDC_LOC_CATI_USE, !bSupervisorSoftPhone },
        { IDC_LOC_SUPERVISOR_USE, bSupervisorUseAllowed },
    };
    // Only a checked use is reported for clearing, so an unchecked box needs no change.
    layout.bClearCatiUse = bSupervisorSoftPhone && bCatiUse;
    layout.bClearSupervisorUse = !bSupervisorUseAllowed && bSupervisorUse;
    return layout;
}

bool CLocPageRules::SplitVoipNumber(const CString& stored, CString& number, BYTE address[4])
{
    std::fill(address, address + 4, BYTE(0));
    number = stored;
    CStringArray parts;
    if (CStaticTools::LireChaineSeparateurString(stored, u'@', parts) != 2)
        return false;
    // Only a text this page wrote is taken apart; anything else stays whole in the number, so
    // that OK does not cut off what follows the "@".
    CStringArray fields;
    if (CStaticTools::LireChaineSeparateurString(parts[1], u'.', fields) != 4)
        return false;
    // Fields are read into a local array so that a bad fourth field leaves no half-filled address.
    BYTE read[4];
    for (int i = 0; i < 4; ++i)
        if (!ReadAddressField(fields[i], read[i]))
            return false;
    number = parts[0];
    std::copy(read, read + 4, address);
    return true;
}

CString CLocPageRules::JoinVoipNumber(const CString& number, const BYTE address[4])
{
    if (address[0] == 0)
        return number;
    CString text;
    text.Format(u"%s@%d.%d.%d.%d", number, int(address[0]), int(address[1]), int(address[2]), int(address[3]));
    return text;
}

UINT CLocPageRules::CheckEntries(LONG nID, LONG nType, const CString& name, const CString& number, CString& cli)
{
    if (name.IsEmpty())
        return IDS_ENTER_NAME;
    // The trimmed CLI is used for the checks below and reaches the caller through the reference.
    cli.Trim();
    // VOIP skips the digit check; for other types " 0123 " passes as "0123".
    if (nType != LOCATION_VOIP && !IsDigits(cli))
        return IDS_WRONG_CLI;
    const bool bExternalCLI = nType == LOCATION_EXTERNAL_WITHOUT_DID || nType == LOCATION_EXTERNAL_WITH_DID;
    CLocObject::Loop loop;
    // Name, number and CLI are checked per location in turn, so the first conflicting location
    // decides the message; skipping nID keeps an edited location from matching itself.
    while (loop.m_pos) {
        auto pOther = loop.NextPtr(true, true, INFINITE);
        if (pOther->m_nID == nID)
            continue;
        if (pOther->m_strName == name)
            return IDS_LOC_NAME_EXISTS;
        // This check does not depend on this location's own type, only on the other's.
        if (!number.IsEmpty() && pOther->m_strNumber == number && pOther->m_nLocationType != LOCATION_VOIP)
            return IDS_LOC_NUMBER_EXISTS;
        const bool bOtherExternal = pOther->m_nLocationType == LOCATION_EXTERNAL_WITHOUT_DID
            || pOther->m_nLocationType == LOCATION_EXTERNAL_WITH_DID;
        // Two external locations with empty CLIs also match here.
        if (bExternalCLI && bOtherExternal && pOther->m_strCLI == cli)
            return IDS_LOC_CLI_EXISTS;
    }
    return 0;
}

std::vector<CString> CLocPageRules::GetComputerNameEntries(
    const CString& names, const CString& stored, CString& selected)
{
    CStringArray split;
    CStaticTools::LireChaineSeparateurString(names, u';', split);
    // "(None)" is always first; empty parts, as after a trailing ";", are dropped, but repeated
    // names are kept.
    std::vector<CString> entries { CString(COMPUTER_NAME_NONE) };
    for (INT_PTR i = 0; i < split.GetSize(); ++i)
        if (!split[i].IsEmpty())
            entries.push_back(split[i]);
    selected = COMPUTER_NAME_NONE;
    if (stored.IsEmpty())
        return entries;
    // Names "a;b;" with stored "c" give "(None)", "a", "b", "c" with "c" selected; an empty stored
    // name selects "(None)".
    if (std::find(entries.begin(), entries.end(), stored) == entries.end())
        entries.push_back(stored);
    selected = stored;
    return entries;
}

CString CLocPageRules::GetStoredComputerName(const CString& listText)
{
    CString name(listText);
    name.Trim();
    // Trimming first makes " (None) " store empty too.
    return name == COMPUTER_NAME_NONE ? CString() : name;
}

CDWordArray CLocPageRules::SplitTavIDs(const CString& text)
{
    CDWordArray ids;
    CStaticTools::LireChaineSeparateurLong(text, u',', ids);
    return ids;
}

CString CLocPageRules::JoinTavIDs(const CDWordArray& ids)
{
    CString text;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        text.AppendFormat(i == 0 ? u"%lu" : u", %lu", ids[i]);
    return text;
}

CString CLocPageRules::GetTavNames(const CDWordArray& ids)
{
    CString text;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const LONG nID = static_cast<LONG>(ids[i]);
        // Inactive ids leave no empty slot: {3, 9, 5} with 9 deleted gives the names of 3 and 5.
        if (!CTavObject::m_Map.IsActive(nID))
            continue;
        if (!text.IsEmpty())
            text += u", ";
        text += NameOf<CTavObject>(nID, true);
    }
    return text;
}

// Order matters: {3, 5} and {5, 3} differ.
bool CLocPageRules::IsSameIDs(const CDWordArray& a, const CDWordArray& b)
{
    if (a.GetSize() != b.GetSize())
        return false;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

CString CLocPageRules::GetActiveTavName(LONG& nID)
{
    return ActiveNameOf<CTavObject>(nID);
}

CString CLocPageRules::GetActiveRestrictionName(LONG& nID)
{
    return ActiveNameOf<CLocResObject>(nID);
}

CString CLocPageRules::GetActiveExternalDiallerName(LONG& nID)
{
    return ActiveNameOf<CExternalDiallerObject>(nID);
}

void CLocPageRules::ClearInactiveReferences(CLocObject& location)
{
    // The names are discarded; only the reset of inactive ids to -1 is used.
    GetActiveTavName(location.m_nTavIDToStoreStats);
    GetActiveRestrictionName(location.m_nRestrictionID);
    GetActiveExternalDiallerName(location.m_nExternalDiallerID);
}

// Unlike the Active variants, these leave nID as it is and also name a deleted record.
CString CLocPageRules::GetTavName(LONG nID)
{
    return NameOf<CTavObject>(nID, false);
}

CString CLocPageRules::GetRestrictionName(LONG nID)
{
    return NameOf<CLocResObject>(nID, false);
}

CString CLocPageRules::GetExternalDiallerName(LONG nID)
{
    return NameOf<CExternalDiallerObject>(nID, false);
}

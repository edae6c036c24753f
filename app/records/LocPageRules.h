// CLocPageRules: what the location page decides without its window: the layout of the controls
// that depend on the location type, the VOIP number with its address in one text, the checks of
// OK and Apply, the computer-name list, and the names shown for the referenced records.
#pragma once

#include "platform/base/Array.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

#include <vector>

class CLocObject;

// The location type: the index in the page's type list.
enum LocationType : LONG {
    LOCATION_REGULAR_PHONE = 0,
    LOCATION_PHONE_WITH_HEADSET = 1,
    LOCATION_EXTERNAL_WITHOUT_DID = 2,
    LOCATION_EXTERNAL_WITH_DID = 3,
    LOCATION_VOIP = 4,
    LOCATION_EXTERNAL_TAPI = 5,
    LOCATION_EXTERNAL_CSTA = 6,
    LOCATION_EXTERNAL_DIALLER = 7,
};
constexpr int LOCATION_TYPE_COUNT = 8;

// The location page (dialog 213) and its controls.
constexpr UINT IDD_LOC_PAGE = 213;
constexpr int IDC_LOC_DESCRIPTION = 1001;
constexpr int IDC_LOC_NAME = 1020;
constexpr int IDC_LOC_ID = 1021;
constexpr int IDC_LOC_TYPE = 1023;
constexpr int IDC_LOC_NUMBER = 1024;
constexpr int IDC_LOC_RINGS = 1025;
constexpr int IDC_LOC_RESTRICTION = 1026;
constexpr int IDC_LOC_CLI = 1028;
constexpr int IDC_LOC_BUSY_ON_CALLS = 1029;
constexpr int IDC_LOC_TAVS = 1030;
constexpr int IDC_LOC_SELECT_TAVS = 1031;
constexpr int IDC_LOC_EXTERNAL_DIALLER = 1033;
constexpr int IDC_LOC_SELECT_EXTERNAL_DIALLER = 1034;
constexpr int IDC_LOC_SELECT_RESTRICTION = 1035;
constexpr int IDC_LOC_RECORD = 1036;
constexpr int IDC_LOC_CATI_USE = 1037;
constexpr int IDC_LOC_IP_ADDRESS = 1038;
constexpr int IDC_LOC_STATS_TAV = 1039;
constexpr int IDC_LOC_SELECT_STATS_TAV = 1040;
constexpr int IDC_LOC_SUPERVISOR_USE = 1041;
constexpr int IDC_LOC_COMPUTER_NAME = 1043;
constexpr int IDC_LOC_NUMBER_LABEL = 1044;
constexpr int IDC_LOC_CATI_SOFT_PHONE = 1051;
constexpr int IDC_LOC_GW_LABEL = 1052;
constexpr int IDC_LOC_BUSY_LABEL = 1053;
constexpr int IDC_LOC_SUPERVISOR_SOFT_PHONE = 1054;
constexpr int IDC_LOC_CATI_DIALS_QUORVEX = 1056;
constexpr int IDC_LOC_SUPERVISOR_DIALS_QUORVEX = 1057;

// The page's messages and label texts.
constexpr UINT IDS_ENTER_NAME = 105; // "Please enter a name"
constexpr UINT IDS_LOC_NAME_EXISTS = 214; // "A Location record with the same name exists already"
constexpr UINT IDS_LOC_PROPERTIES = 215; // "Location Properties"
constexpr UINT IDS_LABEL_TAPI_LINE = 229; // "Tapi Line"
constexpr UINT IDS_LOC_NUMBER_EXISTS = 61421; // "A Location record with the same number exists already"
constexpr UINT IDS_WRONG_CLI = 61422; // "Wrong CLI"
constexpr UINT IDS_LABEL_MSI_PORT = 61423; // "MSI Port"
constexpr UINT IDS_LABEL_PHONE_NUMBER = 61424; // "Phone number"
constexpr UINT IDS_LABEL_IP_OR_NUMBER = 61425; // "IP or Number"
constexpr UINT IDS_LABEL_CSTA_DEVICE = 61429; // "CSTA Device"
constexpr UINT IDS_LOC_CLI_EXISTS = 61430; // "A Location record with the same CLI exists already"
constexpr UINT IDS_LABEL_EXTERNAL_DIALLER = 62449; // "External Dialler"
constexpr UINT IDS_LABEL_BUSY_ON_CALLS = 62450; // "Busy on # calls"

// The first entry of the computer-name list: no computer.
constexpr const char16_t* COMPUTER_NAME_NONE = u"(None)";

// What the page does to its type-dependent controls for one type and soft-phone state.
struct CLocTypeLayout {
    struct ControlState {
        int nID;
        bool bValue;
    };
    // String id of the number label (1044); 0 for a type outside 0..7: the label keeps its text.
    UINT nNumberLabelID = 0;
    // String id of the text of 1053, or 0: the text stays.
    UINT nBusyLabelID = 0;
    // Controls shown (true) or hidden; controls not listed keep their state.
    std::vector<ControlState> shown;
    // Controls enabled (true) or disabled; controls not listed keep their state.
    std::vector<ControlState> enabled;
    // VOIP: a supervisor soft phone cannot be used by Cati, and a Cati soft phone by a supervisor
    // unless general setting 31 allows it; the page clears those members.
    bool bClearCatiUse = false;
    bool bClearSupervisorUse = false;

    // The entry for nID among shown or enabled; -1 when not listed.
    static int Find(const std::vector<ControlState>& states, int nID);
};

class CLocPageRules {
public:
    // The layout for type nType (the type list's selection) with the soft-phone and use members
    // of the last exchange and general setting 31.
    static CLocTypeLayout GetTypeLayout(LONG nType, BOOL bCatiSoftPhone, BOOL bSupervisorSoftPhone, BOOL bCatiUse,
        BOOL bSupervisorUse, BOOL bAllowSupervisorSoftPhone);

    // A VOIP number text "1234@10.1.2.3" taken apart: number gets the part before "@" (the whole
    // text without one); with exactly one "@" and four numbers of 0..255 behind it the address
    // goes into address and the result is true, otherwise address is all 0 (the blank control).
    static bool SplitVoipNumber(const CString& stored, CString& number, BYTE address[4]);
    // The stored VOIP number: "%s@%d.%d.%d.%d" when the address's first field is not 0, else the
    // number alone.
    static CString JoinVoipNumber(const CString& number, const BYTE address[4]);

    // The checks of OK and Apply after the exchange, in their order: empty name, a CLI holding a
    // non-digit outside VOIP, then against every location not deleted but nID itself: the same
    // name, the same non-empty number (not against VOIP locations), the same CLI between two
    // locations of type 2 or 3. cli comes back trimmed of white space. The id of the message that
    // refuses the entries, or 0.
    static UINT CheckEntries(LONG nID, LONG nType, const CString& name, const CString& number, CString& cli);

    // The entries of the computer-name list from the lookup's list ("a;b;"): "(None)" and each
    // name (empty parts left out); a stored name that the network did not announce is added, so
    // that OK does not lose it.
    // The list sorts them. selected gets the entry to select.
    static std::vector<CString> GetComputerNameEntries(const CString& names, const CString& stored, CString& selected);
    // The computer name stored from the list's text: empty for "(None)" or no text.
    static CString GetStoredComputerName(const CString& listText);

    // The Tav ids of the stored text ("3, 5" or "3,5").
    static CDWordArray SplitTavIDs(const CString& text);
    // The ids joined by ", " ("%lu" each), as the page stores them.
    static CString JoinTavIDs(const CDWordArray& ids);
    // The names of the ids' Tavs that are active (cached and not deleted), joined by ", ".
    static CString GetTavNames(const CDWordArray& ids);
    // Whether two id arrays hold the same ids in the same order.
    static bool IsSameIDs(const CDWordArray& a, const CDWordArray& b);

    // A referenced Tav, restriction or external dialler as the page shows it: the name when the
    // record is active, else an empty name and the id set to -1.
    static CString GetActiveTavName(LONG& nID);
    static CString GetActiveRestrictionName(LONG& nID);
    static CString GetActiveExternalDiallerName(LONG& nID);
    // The location's statistics Tav, restriction and external dialler as the page stores them:
    // each reference to a record that is not active set to -1.
    static void ClearInactiveReferences(CLocObject& location);
    // The name of the cached record of nID, deleted or not; empty for -1 or a record not cached.
    static CString GetTavName(LONG nID);
    static CString GetRestrictionName(LONG nID);
    static CString GetExternalDiallerName(LONG nID);
};

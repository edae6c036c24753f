// The ten overview tables: columns with their cell-text rules, commands, questions, refusals,
// context menus and registrations of each record type.
#include "app/records/OverviewCellText.h"
#include "app/records/OverviewRecordOps.h"
#include "app/records/OverviewType.h"

#include "store/DIDObject.h"
#include "store/ExternalDiallerObject.h"
#include "store/ExtLengthObject.h"
#include "store/GeneralSettingBase.h"
#include "store/IntNrObject.h"
#include "store/LocObject.h"
#include "store/LocResObject.h"
#include "store/MailboxObject.h"
#include "store/TavObject.h"
#include "store/WebBoxObject.h"
#include "store/WebBoxVarDidObject.h"

#include <iterator>

namespace {

// Every text column is 112 wide.
constexpr int W = 112;

// The two ways a record shows the name of its Tav: a DID only while the Tav is in use; the others
// also when it was deleted during the run and is still cached.
constexpr auto ActiveTavName = &ActiveNameOf<CTavObject>;
constexpr auto TavName = &NameOf<CTavObject>;
constexpr auto RestrictionName = &NameOf<CLocResObject>;

const COverviewColumn kTavColumns[] = {
    { 1, 130, W, &FieldText<&CTavObject::m_strName> }, // "TAV Name"
    { 2, 132, W, &DataSourceText<&CTavObject::m_strDSN> }, // "DSN"
    { 3, 135, 100, &NumberText<&CTavObject::m_nMaxLoggedIn> }, // "Max Logged In"
    { 4, 163, 80, &IDText<CTavObject> }, // "TAV ID"
};

const COverviewColumn kDIDColumns[] = {
    { 1, 164, W, &FieldText<&CDIDObject::m_strDID> }, // "DID Number"
    { 2, 130, W, &ReferenceText<&CDIDObject::m_nTavID, ActiveTavName> }, // "TAV Name"
};

const COverviewColumn kExtLengthColumns[] = {
    { 1, 184, W, &FieldText<&CExtLengthObject::m_strPrefix> }, // "Prefix"
    { 2, 186, W, &NumberText<&CExtLengthObject::m_nMinLength> }, // "Minimum Length"
    { 3, 187, W, &NumberText<&CExtLengthObject::m_nMaxLength> }, // "Maximum Length"
};

const COverviewColumn kIntNrColumns[] = {
    { 1, 200, W, &FieldText<&CIntNrObject::m_strNumber> }, // "Internal Number"
    { 2, 130, W, &ReferenceText<&CIntNrObject::m_nTavID, TavName> }, // "TAV Name"
};

const COverviewColumn kLocResColumns[] = {
    { 1, 207, W, &FieldText<&CLocResObject::m_strName> }, // "Restriction Name"
    { 2, 208, W, &YesNoText<&CLocResObject::m_bInternalCalls> }, // "Internal calls allowed"
    { 3, 209, W, &YesNoText<&CLocResObject::m_bExternalCalls> }, // "External Calls Allowed"
};

const COverviewColumn kLocColumns[] = {
    { 1, 62441, 56, &IDText<CLocObject>, true }, // "Id", sorted by number
    { 2, 219, W, &FieldText<&CLocObject::m_strName> }, // "Location Name"
    { 3, 220, W, &FieldText<&CLocObject::m_strComputerName> }, // "Computer Name"
    { 4, 221, W, &FieldText<&CLocObject::m_strNumber> }, // "Number"
    { 5, 207, W, &ReferenceText<&CLocObject::m_nRestrictionID, RestrictionName> }, // "Restriction Name"
    { 6, 130, W, &ReferenceListText<&CLocObject::m_strTavIDs, TavName> }, // "TAV Name"
    { 7, 139, W, &ActiveText<&CLocObject::m_bRecord> }, // "Record"
};

const COverviewColumn kMailboxColumns[] = {
    { 1, 228, W, &FieldText<&CMailboxObject::m_strName> }, // "Mailbox Name"
    { 2, 130, W, &ReferenceText<&CMailboxObject::m_nTavID, TavName> }, // "TAV Name"
};

const COverviewColumn kExternalDiallerColumns[] = {
    { 1, 62445, W, &FieldText<&CExternalDiallerObject::m_strName> }, // "Name"
    { 2, 62446, W, &FieldText<&CExternalDiallerObject::m_strServer> }, // "Server"
};

const COverviewColumn kWebBoxColumns[] = {
    { 1, 62569, W, &FieldText<&CWebBoxObject::m_strSubject> }, // "Web Contact"
    { 2, 130, W, &ReferenceText<&CWebBoxObject::m_nTavID, TavName> }, // "TAV Name"
};

const COverviewColumn kWebBoxVarDidColumns[] = {
    { 1, 62580, W, &FieldText<&CWebBoxVarDidObject::m_strExternalDID> }, // "External Number"
    { 2, 200, W, &FieldText<&CWebBoxVarDidObject::m_strInternalDID> }, // "Internal Number"
};

// A Tav still in use by any of these is not deleted; a location's Tav list and the web contacts
// do not count.
const CDeleteRefusal kTavRefusals[] = {
    { &IsUsedBy<&CDIDObject::m_nTavID>, 172 },
    { &IsUsedBy<&CIntNrObject::m_nTavID>, 173 },
    { &IsUsedBy<&CMailboxObject::m_nTavID>, 174 },
    { &IsUsedBy<&CLocObject::m_nTavIDToStoreStats>, 176 },
};

const CDeleteRefusal kLocResRefusals[] = {
    { &IsUsedBy<&CLocObject::m_nRestrictionID>, 175 },
};

using App = CMerivaneApp;

// In the order of OverviewKind.
const COverviewType kOverviewTypes[] = {
    {
        .m_nKind = OVERVIEW_TAV,
        .m_nTitleID = 137, // "Overview TAV"
        .m_columns = kTavColumns,
        .m_pOps = &kRecordOps<CTavObject, &App::ApplyTavObject>,
        .m_nPropertiesID = ID_TAV_PROPERTIES,
        .m_nSheetTitleID = 107,
        .m_nDeleteID = ID_TAV_DELETE,
        .m_nQuestionID = 155,
        .m_refusals = kTavRefusals,
        .m_nContextMenu = 0,
        .m_pSlot = &App::m_pTavView,
        .m_bSmallImages = true,
        .m_nSetDefaultID = ID_TAV_SET_DEFAULT,
        .m_nDefaultSettingID = GS_DEFAULT_TAV,
        .m_pszSetDefaultFailed = u"Could not save Default Tav",
    },
    {
        .m_nKind = OVERVIEW_DID,
        .m_nTitleID = 167, // "Overview DID"
        .m_columns = kDIDColumns,
        .m_pOps = &kRecordOps<CDIDObject, &App::ApplyDIDObject>,
        .m_nPropertiesID = ID_DID_PROPERTIES,
        .m_nSheetTitleID = 161,
        .m_nDeleteID = ID_DID_DELETE,
        .m_nQuestionID = 168,
        .m_nContextMenu = 1,
        .m_pSlot = &App::m_pDIDView,
    },
    {
        .m_nKind = OVERVIEW_EXT_LENGTH,
        .m_nTitleID = 182, // "Overview External Number Length"
        .m_columns = kExtLengthColumns,
        .m_pOps = &kRecordOps<CExtLengthObject, &App::ApplyExtLengthObject>,
        .m_nPropertiesID = ID_EXT_LENGTH_PROPERTIES,
        .m_nSheetTitleID = 180,
        .m_nDeleteID = ID_EXT_LENGTH_DELETE,
        .m_nQuestionID = 183,
        .m_nContextMenu = 2,
        .m_pSlot = &App::m_pExtLengthView,
    },
    {
        .m_nKind = OVERVIEW_INT_NR,
        .m_nTitleID = 194, // "Overview Internal Numbers"
        .m_columns = kIntNrColumns,
        .m_pOps = &kRecordOps<CIntNrObject, &App::ApplyIntNrObject>,
        .m_nPropertiesID = ID_INT_NR_PROPERTIES,
        .m_nSheetTitleID = 192,
        .m_nDeleteID = ID_INT_NR_DELETE,
        .m_nQuestionID = 195,
        .m_nContextMenu = 3,
        .m_pSlot = &App::m_pIntNrView,
    },
    {
        .m_nKind = OVERVIEW_LOC_RES,
        .m_nTitleID = 205, // "Overview Location Restrictions"
        .m_columns = kLocResColumns,
        .m_pOps = &kRecordOps<CLocResObject, &App::ApplyLocResObject>,
        .m_nPropertiesID = ID_LOC_RES_PROPERTIES,
        .m_nSheetTitleID = 203,
        .m_nDeleteID = ID_LOC_RES_DELETE,
        .m_nQuestionID = 206,
        .m_refusals = kLocResRefusals,
        .m_nContextMenu = 4,
        .m_pSlot = &App::m_pLocResView,
        .m_bSmallImages = true,
        .m_nSetDefaultID = ID_LOC_RES_SET_DEFAULT,
        .m_nDefaultSettingID = GS_DEFAULT_RESTRICTION_ID,
        .m_pszSetDefaultFailed = u"Could not save Default Restriction",
    },
    {
        .m_nKind = OVERVIEW_LOC,
        .m_nTitleID = 217, // "Overview Locations"
        .m_columns = kLocColumns,
        .m_pOps = &kRecordOps<CLocObject, &App::ApplyLocObject>,
        .m_nPropertiesID = ID_LOC_PROPERTIES,
        .m_nSheetTitleID = 215,
        .m_nDeleteID = ID_LOC_DELETE,
        .m_nQuestionID = 218,
        .m_nContextMenu = 5,
        .m_pSlot = &App::m_pLocView,
    },
    {
        .m_nKind = OVERVIEW_MAILBOX,
        .m_nTitleID = 226, // "Overview Mailboxes"
        .m_columns = kMailboxColumns,
        .m_pOps = &kRecordOps<CMailboxObject, &App::ApplyMailboxObject>,
        .m_nPropertiesID = ID_MAILBOX_PROPERTIES,
        .m_nSheetTitleID = 224,
        .m_nDeleteID = ID_MAILBOX_DELETE,
        .m_nQuestionID = 227,
        .m_nContextMenu = 6,
        .m_pSlot = &App::m_pMailboxView,
    },
    {
        .m_nKind = OVERVIEW_EXTERNAL_DIALLER,
        .m_nTitleID = 62444, // "Overview External Diallers"
        .m_columns = kExternalDiallerColumns,
        .m_pOps = &kRecordOps<CExternalDiallerObject, &App::ApplyExternalDiallerObject>,
        .m_nPropertiesID = ID_EXTERNAL_DIALLER_PROPERTIES,
        .m_nSheetTitleID = 62448,
        .m_nDeleteID = ID_EXTERNAL_DIALLER_DELETE,
        .m_nQuestionID = 62447,
        .m_nContextMenu = 7,
        .m_pSlot = &App::m_pExternalDiallerView,
    },
    {
        .m_nKind = OVERVIEW_WEB_BOX,
        .m_nTitleID = 62568, // "Overview Web Contacts"
        .m_columns = kWebBoxColumns,
        .m_pOps = &kRecordOps<CWebBoxObject, &App::ApplyWebBoxObject>,
        .m_nPropertiesID = ID_WEB_BOX_PROPERTIES,
        .m_nSheetTitleID = 62566,
        .m_nDeleteID = ID_WEB_BOX_DELETE,
        .m_nQuestionID = 62572,
        .m_nContextMenu = 8,
        .m_pSlot = &App::m_pWebBoxView,
    },
    {
        .m_nKind = OVERVIEW_WEB_BOX_VAR_DID,
        .m_nTitleID = 62577, // "Overview Web Contacts Variable DID"
        .m_columns = kWebBoxVarDidColumns,
        .m_pOps = &kRecordOps<CWebBoxVarDidObject, &App::ApplyWebBoxVarDidObject>,
        .m_nPropertiesID = ID_WEB_BOX_VAR_DID_PROPERTIES,
        .m_nSheetTitleID = 62575,
        .m_nDeleteID = ID_WEB_BOX_VAR_DID_DELETE,
        .m_nQuestionID = 62574,
        .m_nContextMenu = 9,
        .m_pSlot = &App::m_pWebBoxVarDidView,
    },
};

static_assert(std::size(kOverviewTypes) == OVERVIEW_COUNT);

} // namespace

const COverviewType& GetOverviewType(OverviewKind nKind)
{
    return kOverviewTypes[nKind];
}

/*
 * Loads the program's configuration tables into the static maps of the record classes and saves
 * single records back, over the one connection that each CDBase opens when it is constructed. A
 * load empties its class's map, walks a query recordset and adds one new record per row.
 * References to other records are checked against the maps already loaded, so Tavs, restrictions
 * and external diallers must be loaded before the lists that point at them. A save writes one row
 * through SaveRow, inside GuardedSave's transaction. Every database call runs inside Guarded,
 * which turns any exception into a message with passwords and row values hidden.
 */
#include "store/DBase.h"

#include "store/SchemaRunner.h"

#include "platform/base/MessageBox.h"
#include "platform/base/OleDateTime.h"
#include "platform/db/DBException.h"
#include "res/StringTable.h"
#include "store/ConnectString.h"
#include "store/DBErrorText.h"
#include "store/DIDObject.h"
#include "store/ExternalDiallerObject.h"
#include "store/ExtLengthObject.h"
#include "store/ForbiddenDestination.h"
#include "store/GeneralSetting.h"
#include "store/IntNrObject.h"
#include "store/LocObject.h"
#include "store/LocResObject.h"
#include "store/MailboxObject.h"
#include "store/QryDIDs.h"
#include "store/QryExternalDiallers.h"
#include "store/QryExternalNumberLength.h"
#include "store/QryForbiddenDestination.h"
#include "store/QryGeneralSettings.h"
#include "store/QryInternalNumbers.h"
#include "store/QryLocationRestrictions.h"
#include "store/QryLocations.h"
#include "store/QryMailboxes.h"
#include "store/QryTAVs.h"
#include "store/QryWebBoxes.h"
#include "store/QryWebBoxVarDids.h"
#include "store/Registry.h"
#include "store/StaticTools.h"
#include "store/TavObject.h"
#include "store/WebBoxObject.h"
#include "store/WebBoxVarDidObject.h"

#include <exception>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

// Until the application hands over its connect string, the configured one.
CString& ConnectString()
{
    // Read from GetMainDatabaseConnect on first use. SetConnectString replaces it for every
    // connection opened afterwards and for the passwords hidden in error reports.
    static CString s_strConnect = GetMainDatabaseConnect();
    return s_strConnect;
}

// An id that names a cached record stays; any other becomes -1.
template <class T> LONG CheckedID(LONG nID)
{
    // For example, a DID row with TAVID 7 keeps 7 only if Tav 7 is in the map. Because deleted
    // Tavs are skipped on load, a reference to a deleted Tav also becomes -1.
    return T::m_Map.Exists(nID) ? nID : -1;
}

// Opens Q filtered on nID, then deletes the row (bDelete) or adds or edits it with fill, and
// copies a new row's key (the member key of Q) into nID.
template <class Q, class Fill> void SaveRow(CDatabase& db, LONG& nID, bool bDelete, LONG Q::*key, Fill&& fill)
{
    Q rs(&db);
    // With the recordset limited to the row keyed nID, IsEOF right after Open means that no row
    // has this key.
    rs.SetFilterID(nID);
    rs.Open();
    if (bDelete) {
        // Deleting a row that is already gone is not an error.
        if (!rs.IsEOF())
            rs.Delete();
        rs.Close();
        return;
    }
    const bool bAdd = rs.IsEOF();
    // A record that had a row before (its deletion undone, its creation redone) comes back
    // under its own id, so that the cache, the overviews and the undo list keep one id for it.
    if (bAdd && nID >= 0)
        rs.AddNewWithKey(nID);
    else if (bAdd)
        rs.AddNew();
    else
        rs.Edit();
    // fill sets the columns and may also clear the dirty flags of columns that must not be
    // written.
    fill(rs);
    rs.Update();
    // The key the database gave the new row, read back by the dialect's own query.
    if (bAdd)
        nID = rs.*key;
    rs.Close();
}

} // namespace

// Takes effect for CDBase objects constructed afterwards. An object whose connection is already
// open keeps it.
void CDBase::SetConnectString(const CString& strConnect)
{
    ConnectString() = strConnect;
}

const CString& CDBase::GetConnectString()
{
    return ConnectString();
}

// Opens without any driver dialog. A failure leaves m_bOpen FALSE, which makes every load and save
// return FALSE at once. When bShowErrors is FALSE, errors only land in m_strLastError.
CDBase::CDBase(BOOL bReadOnly, BOOL bShowErrors)
    : m_bOpen(FALSE)
    , m_bShowErrors(bShowErrors ? TRUE : FALSE)
{
    const char16_t* context = u"CDBase::CDBase";
    try {
        DWORD options = CDatabase::noOdbcDialog;
        if (bReadOnly)
            options |= CDatabase::openReadOnly;
        // An OpenEx that returns false without throwing leaves the object closed and shows no
        // message.
        if (m_db.OpenEx(GetConnectString(), options))
            m_bOpen = TRUE;
    } catch (const CDBException& e) {
        ReportDatabaseError(e, context, nullptr);
    } catch (...) {
        ShowError(LoadResString(IDS_CANNOT_OPEN_DATABASE));
    }
}

CDBase::~CDBase()
{
    m_db.Close();
}

void CDBase::ShowError(const CString& text)
{
    // The text is stored whether or not it is shown, so the latest error can be read after a
    // silent failure.
    m_strLastError = text;
    if (m_bShowErrors)
        AfxMessageBox(text, MB_OK);
}

// Builds the message for a database exception. The driver's text is cleaned by CDBErrorText::Hide
// using the passwords of the current connect string, those of connect (a connect string being
// saved) and secret (a password being saved).
void CDBase::ReportDatabaseError(
    const CDBException& e, const char16_t* context, const CString* secret, const CString* connect)
{
    // Set on every report, so it always describes the latest failure. ReportUnknownError clears
    // it.
    m_bOutcomeUnknown = e.m_bOutcomeUnknown;
    CString text;
    if (e.m_bOutcomeUnknown) {
        // Only the context fills this message: the driver's text is not shown when the outcome is
        // unknown.
        text.Format(LoadResString(IDS_OUTCOME_UNKNOWN), context);
        ShowError(text);
        return;
    }
    // The driver's text may quote the failing row or a connect string: neither the row's values
    // nor a password is ever shown.
    std::vector<CString> secrets = CConnectString::Passwords(GetConnectString());
    // The connect string handed in is scanned as well, since a failing save may quote the connect
    // string being saved rather than the one in use.
    if (connect)
        for (CString& password : CConnectString::Passwords(*connect))
            secrets.push_back(std::move(password));
    if (secret)
        secrets.push_back(*secret);
    CString error = CDBErrorText::Hide(e.m_strError, secrets);
    // The driver's own words for a lost connection name whatever it was doing then (its
    // savepoint, the statement): the message says what happened first. A connection that was
    // open and is closed now was lost with a transaction that could not be ended.
    if (e.m_bConnectionLost || (m_bOpen && m_db.IsConnectionDead())) {
        CString lost;
        lost.Format(LoadResString(IDS_CONNECTION_LOST), error);
        error = lost;
    }
    // The format takes the cleaned driver text first and the context second.
    text.Format(LoadResString(IDS_DATABASE_ERROR), error, context);
    ShowError(text);
}

// For any exception other than a database one, only the context is shown, because no driver text
// is available.
void CDBase::ReportUnknownError(const char16_t* context)
{
    m_bOutcomeUnknown = false;
    CString text;
    text.Format(LoadResString(IDS_UNKNOWN_ERROR_IN), context);
    ShowError(text);
}

// Runs work and turns its result into BOOL. An exception is reported through ShowError and gives
// FALSE, so no exception passes out of a method that runs its calls here. A work that returns
// false gives FALSE with no message. secret and connect are used only to hide passwords in the
// report.
template <class Work>
BOOL CDBase::Guarded(const char16_t* context, Work&& work, const CString* secret, const CString* connect)
{
    try {
        return work() ? TRUE : FALSE;
    } catch (const CDBException& e) {
        ReportDatabaseError(e, context, secret, connect);
    } catch (...) {
        ReportUnknownError(context);
    }
    return FALSE;
}

// Gives work a transaction of its own, except with SQLite or inside an open batch transaction,
// where work runs as it is. On the transaction path a failure resets nKey. For example, a new
// record at -1 that got key 42 from its insert and then failed to commit is left at -1 again.
template <class Work>
BOOL CDBase::GuardedSave(const char16_t* context, LONG& nKey, Work&& work, const CString* secret, const CString* connect)
{
    // SQLite commits in the process, and its lock waits stay those of a statement alone.
    if (m_db.GetDialect() == DBDialect::SQLite || m_db.InTransaction())
        return Guarded(context, work, secret, connect);
    const LONG nOldKey = nKey;
    const BOOL bOK = Guarded(
        context,
        [&] {
            CDBTransaction transaction(m_db);
            if (!work())
                return false;
            // Reached only after work succeeded. A throw from work or from Commit skips it and
            // goes to Guarded's handlers.
            transaction.Commit();
            return true;
        },
        secret, connect);
    // A row added and then not committed leaves no key behind.
    if (!bOK)
        nKey = nOldKey;
    return bOK;
}

// ---- loads
// The recordset's members are read once a row: the texts are moved into the records.

BOOL CDBase::GetTavObjectList()
{
    // Each load first checks the connection: when it is closed, the load returns FALSE with no
    // message.
    if (!m_bOpen)
        return FALSE;
    return Guarded(u"CDBase::GetTavObjectList", [&] {
        // The map is emptied before the query runs, so a failing load leaves it empty or holding
        // only the rows read so far.
        CTavObject::m_Map.RemoveAll();
        CQryTAVs rs(&m_db);
        rs.Open();
        for (; !rs.IsEOF(); rs.MoveNext()) {
            // Deleted Tav rows stay in the table but are not loaded, so every reference to them
            // becomes -1 through CheckedID.
            if (rs.m_bDeleted)
                continue;
            // The unique_ptr owns the record until Add takes the pointer, so an exception thrown
            // while filling it frees it.
            auto p = std::make_unique<CTavObject>();
            p->m_nID = rs.m_nTAVID;
            p->m_strName = std::move(rs.m_strTAVName);
            p->m_strDescription = std::move(rs.m_strDescription);
            p->m_strDSN = std::move(rs.m_strDSN);
            p->m_strIPAddress = std::move(rs.m_strIPAddress);
            p->m_nMaxLoggedIn = rs.m_nMaxLoggedIn;
            p->m_nApplicationID = rs.m_nApplicationID;
            p->m_nLCRTable = rs.m_nLCRTable;
            p->m_bDeleted = false;
            CTavObject::m_Map.Add(p.release());
        }
        rs.Close();
        return true;
    });
}

BOOL CDBase::GetDIDObjectList()
{
    if (!m_bOpen)
        return FALSE;
    return Guarded(u"CDBase::GetDIDObjectList", [&] {
        CDIDObject::m_Map.RemoveAll();
        CQryDIDs rs(&m_db);
        rs.Open();
        for (; !rs.IsEOF(); rs.MoveNext()) {
            auto p = std::make_unique<CDIDObject>();
            p->m_nID = rs.m_nID;
            p->m_strDID = std::move(rs.m_strDID);
            // Depends on GetTavObjectList having run first: with an empty Tav map, every reference
            // here becomes -1.
            p->m_nTavID = CheckedID<CTavObject>(rs.m_nTAVID);
            // Any non-zero stored value reads as true.
            p->m_bIsMaxDID = rs.m_bIsMaxDID != FALSE;
            p->m_nMaxDID = rs.m_nMaxDID;
            p->m_bDeleted = false;
            CDIDObject::m_Map.Add(p.release());
        }
        rs.Close();
        return true;
    });
}

BOOL CDBase::GetExtLengthObjectList()
{
    if (!m_bOpen)
        return FALSE;
    return Guarded(u"CDBase::GetExtLengthObjectList", [&] {
        CExtLengthObject::m_Map.RemoveAll();
        CQryExternalNumberLength rs(&m_db);
        rs.Open();
        for (; !rs.IsEOF(); rs.MoveNext()) {
            auto p = std::make_unique<CExtLengthObject>();
            p->m_nID = rs.m_nExtNrLengthID;
            p->m_strPrefix = std::move(rs.m_strFirstDigits);
            p->m_nMinLength = rs.m_nExtensionMinLength;
            p->m_nMaxLength = rs.m_nExtensionMaxLength;
            p->m_bDeleted = false;
            CExtLengthObject::m_Map.Add(p.release());
        }
        rs.Close();
        return true;
    });
}

BOOL CDBase::GetIntNrObjectList()
{
    if (!m_bOpen)
        return FALSE;
    return Guarded(u"CDBase::GetIntNrObjectList", [&] {
        CIntNrObject::m_Map.RemoveAll();
        CQryInternalNumbers rs(&m_db);
        rs.Open();
        for (; !rs.IsEOF(); rs.MoveNext()) {
            auto p = std::make_unique<CIntNrObject>();
            p->m_nID = rs.m_nInternalNumberID;
            p->m_strNumber = std::move(rs.m_strInternalNumber);
            p->m_nTavID = CheckedID<CTavObject>(rs.m_nTAVID);
            p->m_bDeleted = false;
            CIntNrObject::m_Map.Add(p.release());
        }
        rs.Close();
        return true;
    });
}

BOOL CDBase::GetLocResObjectList()
{
    if (!m_bOpen)
        return FALSE;
    return Guarded(u"CDBase::GetLocResObjectList", [&] {
        CLocResObject::m_Map.RemoveAll();
        // The destinations are read in one pass and handed to their restrictions, in the order
        // their rows come: one query for the table, not one a restriction.
        std::unordered_map<LONG, std::vector<std::unique_ptr<CForbiddenDestination>>> destinations;
        // Destinations are grouped by their restriction id. A group whose restriction is not
        // listed stays in the map and is freed with it.
        CQryForbiddenDestination rsDest(&m_db);
        rsDest.Open();
        for (; !rsDest.IsEOF(); rsDest.MoveNext()) {
            if (rsDest.m_bDeleted)
                continue;
            auto d = std::make_unique<CForbiddenDestination>();
            d->m_nDestinationID = rsDest.m_nID;
            d->m_strDestination = std::move(rsDest.m_strDestination);
            d->m_strDestinationDescription = std::move(rsDest.m_strDescription);
            d->m_bDestinationDeleted = false;
            destinations[rsDest.m_nRestrictionID].push_back(std::move(d));
        }
        rsDest.Close();
        CQryLocationRestrictions rs(&m_db);
        rs.Open();
        for (; !rs.IsEOF(); rs.MoveNext()) {
            auto p = std::make_unique<CLocResObject>();
            p->m_nID = rs.m_nRestrictionID;
            p->m_strName = std::move(rs.m_strRestrictionName);
            p->m_bInternalCalls = rs.m_bInternalCalls;
            p->m_bExternalCalls = rs.m_bExternalCalls;
            p->m_bInternationalCalls = rs.m_bInternationalCalls;
            if (auto it = destinations.find(p->m_nID); it != destinations.end()) {
                for (auto& d : it->second)
                    p->AddForbiddenDestination(d.release());
                // The group goes to a single restriction and is then erased. The released pointers
                // now belong to the restriction, and the vector holds only nulls.
                destinations.erase(it);
            }
            p->m_bDeleted = false;
            CLocResObject::m_Map.Add(p.release());
        }
        rs.Close();
        return true;
    });
}

BOOL CDBase::GetLocObjectList()
{
    if (!m_bOpen)
        return FALSE;
    return Guarded(u"CDBase::GetLocObjectList", [&] {
        CLocObject::m_Map.RemoveAll();
        CQryLocations rs(&m_db);
        rs.Open();
        for (; !rs.IsEOF(); rs.MoveNext()) {
            if (rs.m_strTAVIDs.IsEmpty() && !rs.m_strTAVs.IsEmpty()) {
                // Data of a version before 5.3 keeps its Tav list in the old column: this
                // version cannot read it. Shown even while errors are not.
                AfxMessageBox(LoadResString(IDS_UPGRADE_FIRST), MB_OK);
                return false;
            }
            auto p = std::make_unique<CLocObject>();
            p->m_nID = rs.m_nLocationID;
            p->m_strName = std::move(rs.m_strLocationName);
            p->m_strComputerName = std::move(rs.m_strComputerName);
            p->m_strDescription = std::move(rs.m_strDescription);
            p->m_nLocationType = rs.m_nLocationType;
            p->m_strNumber = std::move(rs.m_strNumber);
            // Restrictions must be loaded before locations, or this becomes -1.
            p->m_nRestrictionID = CheckedID<CLocResObject>(rs.m_nRestrictionsID);
            p->m_nNumberOfRings = rs.m_nNumberOfRings;
            p->m_strCLI = std::move(rs.m_strCLI);
            p->m_nTavIDToStoreStats = CheckedID<CTavObject>(rs.m_nTAVIDToStoreStats);
            p->m_bRecord = rs.m_bRecord;
            p->m_bCatiSoftPhone = rs.m_bCatiSoftPhone;
            p->m_bSupervisorSoftPhone = rs.m_bSupervisorSoftPhone;
            p->m_nBusyOnCalls = rs.m_nBusyOnCalls;
            p->m_bCatiUse = rs.m_bCatiUse;
            p->m_bSupervisorUse = rs.m_bSupervisorUse;
            // The Tav list is comma-separated text, and ids of Tavs not in the map are dropped.
            // For example, "3,9,12" with Tav 9 missing is kept as the ids 3 and 12.
            std::vector<LONG> tavs, kept;
            CStaticTools::FindTokensLong(rs.m_strTAVIDs, u',', tavs);
            for (LONG id : tavs)
                if (CTavObject::m_Map.Exists(id))
                    kept.push_back(id);
            CStaticTools::WriteTokensLong(p->m_strTavIDs, u',', kept);
            p->m_bCatiDialsQuorvex = rs.m_bCatiDialsQuorvex;
            p->m_bSupervisorDialsQuorvex = rs.m_bSupervisorDialsQuorvex;
            // External diallers must be loaded first. Deleted ones are skipped on load, so
            // references to them become -1.
            p->m_nExternalDiallerID = CheckedID<CExternalDiallerObject>(rs.m_nExternalDiallerID);
            p->m_bDeleted = false;
            CLocObject::m_Map.Add(p.release());
        }
        rs.Close();
        return true;
    });
}

BOOL CDBase::GetMailboxObjectList()
{
    if (!m_bOpen)
        return FALSE;
    return Guarded(u"CDBase::GetMailboxObjectList", [&] {
        CMailboxObject::m_Map.RemoveAll();
        CQryMailboxes rs(&m_db);
        rs.Open();
        for (; !rs.IsEOF(); rs.MoveNext()) {
            auto p = std::make_unique<CMailboxObject>();
            p->m_nID = rs.m_nMailboxID;
            p->m_strName = std::move(rs.m_strMailboxName);
            // The password is kept in the record. SaveMailboxObject hands it to the error report
            // as the secret to hide.
            p->m_strPassword = std::move(rs.m_strMBPassword);
            p->m_nTavID = CheckedID<CTavObject>(rs.m_nTAVID);
            p->m_bDeleted = false;
            CMailboxObject::m_Map.Add(p.release());
        }
        rs.Close();
        return true;
    });
}

BOOL CDBase::GetExternalDiallerObjectList()
{
    if (!m_bOpen)
        return FALSE;
    return Guarded(u"CDBase::GetExternalDiallerObjectList", [&] {
        CExternalDiallerObject::m_Map.RemoveAll();
        CQryExternalDiallers rs(&m_db);
        rs.Open();
        for (; !rs.IsEOF(); rs.MoveNext()) {
            if (rs.m_bDeleted)
                continue;
            auto p = std::make_unique<CExternalDiallerObject>();
            p->m_nID = rs.m_nID;
            p->m_strName = std::move(rs.m_strName);
            p->m_strServer = std::move(rs.m_strServer);
            p->m_nPort = rs.m_nPort;
            p->m_strTenant = std::move(rs.m_strTenant);
            p->m_strUser = std::move(rs.m_strUser);
            p->m_strPassword = std::move(rs.m_strPassword);
            p->m_bDeleted = false;
            CExternalDiallerObject::m_Map.Add(p.release());
        }
        rs.Close();
        return true;
    });
}

BOOL CDBase::GetWebBoxObjectList()
{
    if (!m_bOpen)
        return FALSE;
    return Guarded(u"CDBase::GetWebBoxObjectList", [&] {
        CWebBoxObject::m_Map.RemoveAll();
        CQryWebBoxes rs(&m_db);
        rs.Open();
        for (; !rs.IsEOF(); rs.MoveNext()) {
            auto p = std::make_unique<CWebBoxObject>();
            p->m_nID = rs.m_nWebBoxID;
            p->m_strSubject = std::move(rs.m_strSubject);
            p->m_nTavID = CheckedID<CTavObject>(rs.m_nTAVID);
            p->m_bDeleted = false;
            CWebBoxObject::m_Map.Add(p.release());
        }
        rs.Close();
        return true;
    });
}

BOOL CDBase::GetWebBoxVarDidObjectList()
{
    if (!m_bOpen)
        return FALSE;
    return Guarded(u"CDBase::GetWebBoxVarDidObjectList", [&] {
        CWebBoxVarDidObject::m_Map.RemoveAll();
        CQryWebBoxVarDids rs(&m_db);
        rs.Open();
        for (; !rs.IsEOF(); rs.MoveNext()) {
            auto p = std::make_unique<CWebBoxVarDidObject>();
            p->m_nID = rs.m_nID;
            p->m_strExternalDID = std::move(rs.m_strExternalDID);
            p->m_strInternalDID = std::move(rs.m_strInternalDID);
            p->m_bDeleted = false;
            CWebBoxVarDidObject::m_Map.Add(p.release());
        }
        rs.Close();
        return true;
    });
}

// ---- saves

BOOL CDBase::SaveTavObject(CTavObject& tav)
{
    if (!m_bOpen)
        return FALSE;
    // The data source field may be a whole connect string: its password is never shown.
    return GuardedSave(
        u"CDBase::SaveTavObject", tav.m_nID,
        [&] {
            // Deleted Tav rows stay, marked deleted: other tables and programs refer to them.
            SaveRow<CQryTAVs>(m_db, tav.m_nID, false, &CQryTAVs::m_nTAVID, [&](CQryTAVs& rs) {
                rs.m_strTAVName = tav.m_strName;
                rs.m_strDescription = tav.m_strDescription;
                rs.m_strDSN = tav.m_strDSN;
                rs.m_strIPAddress = tav.m_strIPAddress;
                rs.m_nMaxLoggedIn = tav.m_nMaxLoggedIn;
                rs.m_nApplicationID = tav.m_nApplicationID;
                rs.m_nLCRTable = tav.m_nLCRTable;
                // The deletion goes into this column because SaveRow is called with bDelete false,
                // so the row is never removed.
                rs.m_bDeleted = tav.m_bDeleted ? TRUE : FALSE;
            });
            return true;
        },
        nullptr, &tav.m_strDSN);
}

BOOL CDBase::SaveDIDObject(CDIDObject& did)
{
    if (!m_bOpen)
        return FALSE;
    return GuardedSave(u"CDBase::SaveDIDObject", did.m_nID, [&] {
        // Unlike Tavs, a deleted DID's row is removed from the table.
        SaveRow<CQryDIDs>(m_db, did.m_nID, did.m_bDeleted, &CQryDIDs::m_nID, [&](CQryDIDs& rs) {
            rs.m_strDID = did.m_strDID;
            // Written as held, so a -1 that a load gave for a missing Tav is stored as -1.
            rs.m_nTAVID = did.m_nTavID;
            rs.m_bIsMaxDID = did.m_bIsMaxDID ? TRUE : FALSE;
            rs.m_nMaxDID = did.m_nMaxDID;
        });
        return true;
    });
}

BOOL CDBase::SaveExtLengthObject(CExtLengthObject& extLength)
{
    if (!m_bOpen)
        return FALSE;
    return GuardedSave(u"CDBase::SaveExtLengthObject", extLength.m_nID, [&] {
        SaveRow<CQryExternalNumberLength>(m_db, extLength.m_nID, extLength.m_bDeleted,
            &CQryExternalNumberLength::m_nExtNrLengthID, [&](CQryExternalNumberLength& rs) {
                rs.m_strFirstDigits = extLength.m_strPrefix;
                rs.m_nExtensionMinLength = extLength.m_nMinLength;
                rs.m_nExtensionMaxLength = extLength.m_nMaxLength;
            });
        return true;
    });
}

BOOL CDBase::SaveIntNrObject(CIntNrObject& intNr)
{
    if (!m_bOpen)
        return FALSE;
    return GuardedSave(u"CDBase::SaveIntNrObject", intNr.m_nID, [&] {
        SaveRow<CQryInternalNumbers>(m_db, intNr.m_nID, intNr.m_bDeleted, &CQryInternalNumbers::m_nInternalNumberID,
            [&](CQryInternalNumbers& rs) {
                rs.m_strInternalNumber = intNr.m_strNumber;
                rs.m_nTAVID = intNr.m_nTavID;
            });
        return true;
    });
}

BOOL CDBase::SaveLocResObject(CLocResObject& locRes)
{
    if (!m_bOpen)
        return FALSE;
    // The keys as they were: a rolled-back save must not leave keys of rows that never came to
    // be in the record.
    const LONG nOldID = locRes.m_nID;
    // The ids are saved in list order and restored by index below. This works because the save
    // changes destination ids but never the list itself.
    std::vector<LONG> oldDestinationIDs;
    for (INT_PTR i = 0; i < locRes.GetForbiddenDestinationCount(); ++i)
        oldDestinationIDs.push_back(locRes.GetForbiddenDestination(static_cast<int>(i))->m_nDestinationID);
    // Guarded rather than GuardedSave: this save always opens its own transaction, whatever the
    // dialect and whether or not a batch is open.
    BOOL bOK = Guarded(u"CDBase::SaveLocResObject", [&] {
        // The restriction and its destinations are written together or not at all.
        CDBTransaction transaction(m_db);
        SaveRow<CQryLocationRestrictions>(m_db, locRes.m_nID, locRes.m_bDeleted,
            &CQryLocationRestrictions::m_nRestrictionID, [&](CQryLocationRestrictions& rs) {
                rs.m_strRestrictionName = locRes.m_strName;
                rs.m_bInternalCalls = locRes.m_bInternalCalls;
                rs.m_bExternalCalls = locRes.m_bExternalCalls;
                rs.m_bInternationalCalls = locRes.m_bInternationalCalls;
                // Always FALSE, because a deleted restriction's row is removed by SaveRow rather
                // than flagged. Its destinations are then flagged by WriteForbiddenDestinations.
                rs.m_bDeleted = FALSE;
            });
        WriteForbiddenDestinations(locRes);
        transaction.Commit();
        return true;
    });
    if (!bOK) {
        locRes.m_nID = nOldID;
        for (size_t i = 0; i < oldDestinationIDs.size(); ++i)
            locRes.GetForbiddenDestination(static_cast<int>(i))->m_nDestinationID = oldDestinationIDs[i];
    }
    return bOK;
}

// Matches each row of the restriction against the list by destination id and edits it. List
// entries that no row matched are then inserted and receive the new row's id. It runs inside the
// caller's transaction and lets exceptions pass to it. A row that no entry matches is left
// untouched.
bool CDBase::WriteForbiddenDestinations(CLocResObject& locRes)
{
    const int count = static_cast<int>(locRes.GetForbiddenDestinationCount());
    // written[i] marks list entry i as matched to an existing row, so the insert pass skips it.
    std::vector<bool> written(static_cast<size_t>(count), false);
    CQryForbiddenDestination rs(&m_db);
    rs.SetFilterID(locRes.m_nID);
    rs.Open();
    // Rows flagged deleted are matched too: a destination whose removal is undone takes its own
    // row back instead of a second one, so that its id stays the one the cache holds.
    for (; !rs.IsEOF(); rs.MoveNext()) {
        // A restriction that goes takes every destination along, flagged deleted: none is left
        // for a restriction that no longer exists, and its return takes them back by their ids.
        if (locRes.m_bDeleted) {
            if (!rs.m_bDeleted) {
                rs.Edit();
                rs.m_bDeleted = TRUE;
                // These columns are cleared from the update, so [Deleted] is the only column
                // written.
                rs.SetFieldDirty(&rs.m_nRestrictionID, FALSE);
                rs.SetFieldDirty(&rs.m_strDestination, FALSE);
                rs.SetFieldDirty(&rs.m_strDescription, FALSE);
                rs.Update();
            }
            continue;
        }
        for (int i = 0; i < count; ++i) {
            CForbiddenDestination* d = locRes.GetForbiddenDestination(i);
            if (d->m_nDestinationID != rs.m_nID)
                continue;
            rs.Edit();
            rs.m_strDestination = d->m_strDestination;
            rs.m_strDescription = d->m_strDestinationDescription;
            rs.m_bDeleted = d->m_bDestinationDeleted ? TRUE : FALSE;
            // The owner of an existing row stays as it is.
            rs.SetFieldDirty(&rs.m_nRestrictionID, FALSE);
            rs.Update();
            written[static_cast<size_t>(i)] = true;
            break;
        }
    }
    for (int i = 0; i < count; ++i) {
        CForbiddenDestination* d = locRes.GetForbiddenDestination(i);
        // A deleted entry that never had a row gets none. Nothing at all is inserted for a deleted
        // restriction.
        if (written[static_cast<size_t>(i)] || d->m_bDestinationDeleted || locRes.m_bDeleted)
            continue;
        rs.AddNew();
        rs.m_nRestrictionID = locRes.m_nID;
        rs.m_strDestination = d->m_strDestination;
        rs.m_strDescription = d->m_strDestinationDescription;
        rs.m_bDeleted = FALSE;
        rs.Update();
        // The key of the inserted row is read back, so a second save edits this row instead of
        // adding another.
        d->m_nDestinationID = rs.m_nID;
    }
    rs.Close();
    return true;
}

namespace {

// Shared by SaveLocObject and SaveNewLocObject so that both write the same columns. [Deleted] is
// always FALSE, because a deleted location's row is removed by SaveRow.
void FillLocationRow(CQryLocations& rs, const CLocObject& loc)
{
    rs.m_strLocationName = loc.m_strName;
    rs.m_strComputerName = loc.m_strComputerName;
    rs.m_strDescription = loc.m_strDescription;
    rs.m_nLocationType = loc.m_nLocationType;
    rs.m_strNumber = loc.m_strNumber;
    rs.m_nRestrictionsID = loc.m_nRestrictionID;
    // The Tav list of older versions is emptied: only [TAVIDs] counts from 5.3 on.
    rs.m_strTAVs.Empty();
    rs.m_nNumberOfRings = loc.m_nNumberOfRings;
    rs.m_strCLI = loc.m_strCLI;
    rs.m_nTAVIDToStoreStats = loc.m_nTavIDToStoreStats;
    rs.m_bRecord = loc.m_bRecord;
    rs.m_bDeleted = FALSE;
    rs.m_bCatiSoftPhone = loc.m_bCatiSoftPhone;
    rs.m_bSupervisorSoftPhone = loc.m_bSupervisorSoftPhone;
    rs.m_nBusyOnCalls = loc.m_nBusyOnCalls;
    rs.m_bCatiUse = loc.m_bCatiUse;
    rs.m_bSupervisorUse = loc.m_bSupervisorUse;
    rs.m_strTAVIDs = loc.m_strTavIDs;
    rs.m_bCatiDialsQuorvex = loc.m_bCatiDialsQuorvex;
    rs.m_bSupervisorDialsQuorvex = loc.m_bSupervisorDialsQuorvex;
    rs.m_nExternalDiallerID = loc.m_nExternalDiallerID;
}

} // namespace

BOOL CDBase::SaveLocObject(CLocObject& loc)
{
    if (!m_bOpen)
        return FALSE;
    return GuardedSave(u"CDBase::SaveLocObject", loc.m_nID, [&] {
        SaveRow<CQryLocations>(m_db, loc.m_nID, loc.m_bDeleted, &CQryLocations::m_nLocationID,
            [&](CQryLocations& rs) { FillLocationRow(rs, loc); });
        return true;
    });
}

// Inserts a location whose name depends on its own key. The row is added with "[ID]" taken out of
// the name, its key is read back, nameOfKey builds the final name, and a second update writes that
// name alone. Both updates share one transaction. On failure the record's id and name are
// restored. For example, "Room [ID]" is first stored as "Room ", gets key 57, and is then renamed
// to nameOfKey(57).
BOOL CDBase::SaveNewLocObject(CLocObject& loc, const std::function<CString(LONG)>& nameOfKey)
{
    if (!m_bOpen)
        return FALSE;
    const LONG nOldID = loc.m_nID;
    const CString strOldName = loc.m_strName;
    BOOL bOK = Guarded(u"CDBase::SaveLocObject", [&] {
        CDBTransaction transaction(m_db);
        CQryLocations rs(&m_db);
        rs.SetFilterID(loc.m_nID);
        rs.Open();
        // AddNew is called whatever the filter finds, so this method always inserts.
        rs.AddNew();
        FillLocationRow(rs, loc);
        rs.m_strLocationName.Replace(u"[ID]", u"");
        rs.Update();
        loc.m_nID = rs.m_nLocationID;
        // The row just added, named by its key.
        loc.m_strName = nameOfKey(loc.m_nID);
        rs.Edit();
        // Every column is cleared from the update and then only the name is marked, so the second
        // Update writes the name alone.
        rs.SetFieldDirty(nullptr, FALSE);
        rs.m_strLocationName = loc.m_strName;
        rs.SetFieldDirty(&rs.m_strLocationName);
        rs.Update();
        rs.Close();
        transaction.Commit();
        return true;
    });
    if (!bOK) {
        loc.m_nID = nOldID;
        loc.m_strName = strOldName;
    }
    return bOK;
}

BOOL CDBase::SaveMailboxObject(CMailboxObject& mailbox)
{
    if (!m_bOpen)
        return FALSE;
    // The mailbox password is passed as the secret, so an error report never shows it.
    return GuardedSave(
        u"CDBase::SaveMailboxObject", mailbox.m_nID,
        [&] {
            SaveRow<CQryMailboxes>(
                m_db, mailbox.m_nID, mailbox.m_bDeleted, &CQryMailboxes::m_nMailboxID, [&](CQryMailboxes& rs) {
                    rs.m_strMailboxName = mailbox.m_strName;
                    rs.m_strMBPassword = mailbox.m_strPassword;
                    rs.m_nTAVID = mailbox.m_nTavID;
                });
            return true;
        },
        &mailbox.m_strPassword);
}

BOOL CDBase::SaveExternalDiallerObject(CExternalDiallerObject& dialler)
{
    if (!m_bOpen)
        return FALSE;
    return GuardedSave(
        u"CDBase::SaveExternalDiallerObject", dialler.m_nID,
        [&] {
            // Deleted dialler rows stay, marked deleted.
            SaveRow<CQryExternalDiallers>(
                m_db, dialler.m_nID, false, &CQryExternalDiallers::m_nID, [&](CQryExternalDiallers& rs) {
                    rs.m_strName = dialler.m_strName;
                    rs.m_strServer = dialler.m_strServer;
                    rs.m_nPort = dialler.m_nPort;
                    rs.m_strTenant = dialler.m_strTenant;
                    rs.m_strUser = dialler.m_strUser;
                    // Passed below as the secret to hide, like a mailbox password.
                    rs.m_strPassword = dialler.m_strPassword;
                    rs.m_bDeleted = dialler.m_bDeleted ? TRUE : FALSE;
                });
            return true;
        },
        &dialler.m_strPassword);
}

BOOL CDBase::SaveWebBoxObject(CWebBoxObject& webBox)
{
    if (!m_bOpen)
        return FALSE;
    return GuardedSave(u"CDBase::SaveWebBoxObject", webBox.m_nID, [&] {
        SaveRow<CQryWebBoxes>(m_db, webBox.m_nID, webBox.m_bDeleted, &CQryWebBoxes::m_nWebBoxID, [&](CQryWebBoxes& rs) {
            rs.m_strSubject = webBox.m_strSubject;
            rs.m_nTAVID = webBox.m_nTavID;
            // [Deleted] is not written: a new row takes the column's default.
            rs.SetFieldDirty(&rs.m_bDeleted, FALSE);
        });
        return true;
    });
}

BOOL CDBase::SaveWebBoxVarDidObject(CWebBoxVarDidObject& webBoxVarDid)
{
    if (!m_bOpen)
        return FALSE;
    return GuardedSave(u"CDBase::SaveWebBoxVarDidObject", webBoxVarDid.m_nID, [&] {
        SaveRow<CQryWebBoxVarDids>(
            m_db, webBoxVarDid.m_nID, webBoxVarDid.m_bDeleted, &CQryWebBoxVarDids::m_nID, [&](CQryWebBoxVarDids& rs) {
                rs.m_strExternalDID = webBoxVarDid.m_strExternalDID;
                rs.m_strInternalDID = webBoxVarDid.m_strInternalDID;
                // As with web boxes, [Deleted] is left out of the update.
                rs.SetFieldDirty(&rs.m_bDeleted, FALSE);
            });
        return true;
    });
}

// ---- batches

BOOL CDBase::BeginTransaction()
{
    // Opens a batch transaction. While it is open, GuardedSave runs each save inside it with no
    // transaction of its own and does not reset the key on failure.
    if (!m_bOpen)
        return FALSE;
    return Guarded(u"CDBase::BeginTransaction", [&] { return m_db.BeginTrans() != FALSE; });
}

BOOL CDBase::CommitTransaction()
{
    if (!m_bOpen)
        return FALSE;
    // A CommitTrans that returns false gives FALSE without a message. Only a thrown exception is
    // reported.
    return Guarded(u"CDBase::CommitTransaction", [&] { return m_db.CommitTrans() != FALSE; });
}

// ---- general settings

BOOL CDBase::GetGeneralSettingsMap()
{
    if (!m_bOpen)
        return FALSE;
    return Guarded(u"CRozODBC::GetGeneralSettingsMap", [&] {
        CGeneralSetting::m_Map.RemoveAll();
        CQryGeneralSettings rs(&m_db);
        rs.Open();
        for (; !rs.IsEOF(); rs.MoveNext()) {
            // The setting's type and defaults are known from its id alone. The row supplies only
            // the stored value.
            auto p = std::make_unique<CGeneralSetting>(rs.m_nID);
            switch (p->m_nType) {
            case GST_BOOL:
                // Any non-zero stored number reads as true.
                p->m_nValue = rs.m_nValue != 0 ? 1 : 0;
                p->m_bUseDefault = 0;
                break;
            case GST_LONG:
                p->m_nValue = p->Clamp(rs.m_nValue);
                p->m_bUseDefault = 0;
                break;
            case GST_STRING:
                p->m_strValue = rs.m_strStringValue;
                p->m_bUseDefault = 0;
                break;
            case GST_DATETIME:
                p->m_dtValue = rs.m_dtDateTimeValue;
                p->m_bUseDefault = 0;
                break;
            default:
                // The other types are not stored: they keep their defaults.
                break;
            }
            p->m_bDeleted = false;
            CGeneralSetting::m_Map.Add(p.release());
        }
        rs.Close();
        return true;
    });
}

BOOL CDBase::SaveGeneralSetting(CGeneralSetting& setting)
{
    if (!m_bOpen)
        return FALSE;
    // A local copy, so SaveRow never changes setting.m_nID. A new row's key is the setting's own
    // id, written by fill and passed to AddNewWithKey.
    LONG nID = setting.m_nID;
    return GuardedSave(u"CDBase::SaveGeneralSetting", nID, [&] {
        SaveRow<CQryGeneralSettings>(
            m_db, nID, setting.m_bDeleted, &CQryGeneralSettings::m_nID, [&](CQryGeneralSettings& rs) {
                rs.m_nID = setting.m_nID;
                // At most the first 50 characters of the name are written.
                rs.m_strDescription = setting.m_strName.Left(50);
                // Only the value column of the setting's type is written.
                rs.SetFieldDirty(&rs.m_nValue, FALSE);
                rs.SetFieldDirty(&rs.m_strStringValue, FALSE);
                rs.SetFieldDirty(&rs.m_dtDateTimeValue, FALSE);
                const bool bDefault = setting.m_bUseDefault != 0;
                switch (setting.m_nType) {
                case GST_BOOL:
                    // With m_bUseDefault set, the default is written in place of the value, so the
                    // row holds the value in effect.
                    rs.m_nValue = (bDefault ? setting.m_nDefault : setting.m_nValue) != 0 ? 1 : 0;
                    rs.SetFieldDirty(&rs.m_nValue);
                    break;
                case GST_LONG:
                    rs.m_nValue = setting.GetClampedLong(bDefault);
                    rs.SetFieldDirty(&rs.m_nValue);
                    break;
                case GST_STRING:
                    rs.m_strStringValue = bDefault ? setting.m_strDefault : setting.m_strValue;
                    rs.SetFieldDirty(&rs.m_strStringValue);
                    break;
                case GST_DATETIME:
                    rs.m_dtDateTimeValue = bDefault ? setting.m_dtDefault : setting.m_dtValue;
                    rs.SetFieldDirty(&rs.m_dtDateTimeValue);
                    break;
                default:
                    break;
                }
            });
        return true;
    });
}

BOOL CDBase::SaveGeneralSettingList()
{
    if (!m_bOpen)
        return FALSE;
    CGeneralSetting::Loop loop(false);
    while (loop.m_pos) {
        CGeneralSetting* p = loop.Next();
        // A row of a setting this version does not know belongs to another version or program:
        // writing it back would replace its value with "Unknown" and 0.
        CGeneralSettingBase probe(p->m_nID);
        if (!probe.InitFromId())
            continue;
        // Each setting is saved on its own: a failure is reported for that setting, the loop goes
        // on, and the method returns TRUE regardless.
        SaveGeneralSetting(*p);
    }
    return TRUE;
}

// Runs sql and reports any error under context. Nothing is returned, so a failure shows only as
// the message or in m_strLastError.
void CDBase::RunSQL(const CString& sql, const CString& context)
{
    Guarded(context.GetString(), [&] {
        m_db.ExecuteSQL(sql);
        return true;
    });
}

// The same, with messages passed to ExecuteSQL to collect what the server sends back.
void CDBase::RunSQL(const CString& sql, const CString& context, CStringArray& messages)
{
    Guarded(context.GetString(), [&] {
        m_db.ExecuteSQL(sql, messages);
        return true;
    });
}

// SQL Server receives the whole script in one ExecuteSQL. Other dialects on an open connection go
// through CSchemaRunner, whose messages are appended. A closed connection also takes the RunSQL
// path.
void CDBase::RunSchemaScript(const CString& strScript, const CString& context, CStringArray* pMessages)
{
    CStringArray ignored;
    // Without pMessages, the messages are collected into a local array and dropped.
    CStringArray& messages = pMessages ? *pMessages : ignored;
    if (m_db.IsOpen() && m_db.GetDialect() != DBDialect::SQLServer) {
        Guarded(context.GetString(), [&] {
            CSchemaRunner runner(m_db);
            runner.Run(strScript);
            messages.Append(runner.GetMessages());
            return true;
        });
        return;
    }
    RunSQL(strScript, context, messages);
}

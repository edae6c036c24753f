#include "app/AllowedLocationSync.h"

#include "app/MerivaneApp.h"
#include "platform/base/MessageBox.h"
#include "platform/db/Database.h"
#include "platform/db/DBException.h"
#include "platform/db/DBStatement.h"
#include "res/StringTable.h"
#include "store/ConnectString.h"
#include "store/DBErrorText.h"
#include "store/LocObject.h"
#include "store/StaticTools.h"
#include "store/TavObject.h"

#include <algorithm>
#include <optional>

namespace {

CArray<LONG, LONG> SplitTavIDs(const CString& strTavIDs)
{
    CArray<LONG, LONG> ids;
    CStaticTools::ReadStringSeparatorArrayLong(strTavIDs, u',', ids);
    return ids;
}

bool Contains(const CArray<LONG, LONG>& ids, LONG nID)
{
    return std::find(ids.begin(), ids.end(), nID) != ids.end();
}

} // namespace

CAllowedLocationSync::CAllowedLocationSync(bool bPaste)
    : m_bPaste(bPaste)
{
}

CAllowedLocationSync::~CAllowedLocationSync() = default;

void CAllowedLocationSync::Sync(const CLocObject& location)
{
    CArray<LONG, LONG> newList;
    if (!location.m_bDeleted)
        newList = SplitTavIDs(location.m_strTavIDs);

    CArray<LONG, LONG> oldList;
    if (CLocObject::m_Map.IsActive(location.m_nID)) {
        CLocObject* pCached = CLocObject::m_Map.GetAt(location.m_nID);
        CObjectPtr<CLocObject> pRead(pCached, true, true, INFINITE);
        oldList = SplitTavIDs(pCached->m_strTavIDs);
    }

    // Every Tav that only loses the row comes first, so that one sharing its database with a Tav
    // of the new list does not take away the row that Tav writes: those the location left, then,
    // for a location the cache knows, every other Tav (ids are never given twice, so only such a
    // location can have rows anywhere).
    for (LONG nTavID : oldList) {
        if (!Contains(newList, nTavID))
            SyncOneTav(nTavID, location, false);
    }
    if (CLocObject::m_Map.Exists(location.m_nID)) {
        std::vector<LONG> others;
        CTavObject::Loop loop;
        while (loop.m_pos) {
            const LONG nTavID = loop.Next()->m_nID;
            if (!Contains(newList, nTavID) && !Contains(oldList, nTavID))
                others.push_back(nTavID);
        }
        std::sort(others.begin(), others.end());
        for (LONG nTavID : others)
            SyncOneTav(nTavID, location, false);
    }
    for (LONG nTavID : newList)
        SyncOneTav(nTavID, location, true);
}

CDatabase& CAllowedLocationSync::Connection(LONG nTavID, const CString& strConnect, std::unique_ptr<CDatabase>& own)
{
    std::unique_ptr<CDatabase>& slot = m_bPaste ? m_tavs[nTavID].pDB : own;
    if (!slot) {
        auto db = std::make_unique<CDatabase>();
        db->OpenEx(strConnect, CDatabase::noOdbcDialog);
        slot = std::move(db);
    }
    if (m_bPaste && m_bBatch && !slot->InTransaction())
        slot->BeginTrans();
    return *slot;
}

// A Tav id without a Tav record, and a Tav without a data source, have no database: they are
// passed over (an empty "DSN=" would make the driver manager pick a data source of its own).
void CAllowedLocationSync::SyncOneTav(LONG nTavID, const CLocObject& location, bool bInsert)
{
    if (!CTavObject::m_Map.Exists(nTavID))
        return;
    CString strDSN;
    CString strName;
    {
        auto pTav = CTavObject::m_Map.GetOrDeleted(nTavID);
        CObjectPtr<CTavObject> pRead(pTav.Get(), true, true, INFINITE);
        strDSN = pTav->m_strDSN;
        strName = pTav->m_strName;
    }
    CString strTrimmed(strDSN);
    strTrimmed.Trim();
    if (strTrimmed.IsEmpty())
        return;
    if (m_bPaste) {
        TavState& tav = m_tavs[nTavID];
        tav.strName = strName;
        // Failed earlier in this batch: the next batch tries it again.
        if (tav.bDownInBatch) {
            tav.missed.insert(location.m_nID);
            return;
        }
    }
    const CString strConnect = CMerivaneApp::MakeTavConnectString(strDSN);
    std::unique_ptr<CDatabase> own;
    try {
        CDatabase& db = Connection(nTavID, strConnect, own);
        // Inside a batch's transaction a failure takes back this location's rows alone.
        std::optional<CDBTransaction> part;
        if (db.InTransaction())
            part.emplace(db);
        CDBStatement statement(db);
        statement.Execute(db.QuoteNames(u"DELETE FROM [AllowedLocations] WHERE [LocationID] = ?"), { location.m_nID });
        if (bInsert) {
            statement.Execute(db.QuoteNames(u"INSERT INTO [AllowedLocations] ([LocationID], [LocationName], "
                                            u"[ComputerName], [CatiUse], [SupervisorUse]) VALUES (?, ?, ?, ?, ?)"),
                { location.m_nID, location.m_strName, location.m_strComputerName,
                    static_cast<LONG>(location.m_bCatiUse ? 1 : 0),
                    static_cast<LONG>(location.m_bSupervisorUse ? 1 : 0) });
        }
        statement.Close();
        if (part) {
            part->Commit();
            m_tavs[nTavID].pending.push_back(location.m_nID);
        }
        return;
    } catch (const CDBException& e) {
        Fail(nTavID, location.m_nID, e.m_strError, strConnect, true);
    } catch (const std::exception&) {
        Fail(nTavID, location.m_nID, CString(), strConnect, false);
    }
}

CString CAllowedLocationSync::FailureText(const CString& strError, const CString& strConnect, bool bDBError)
{
    if (!bDBError)
        return LoadResString(152);
    CString text;
    text.Format(
        LoadResString(150), CDBErrorText::Hide(strError, CConnectString::Passwords(strConnect)), u"CLocPage::OnApply");
    return text;
}

void CAllowedLocationSync::Fail(
    LONG nTavID, LONG nLocationID, const CString& strError, const CString& strConnect, bool bDBError)
{
    if (!m_bPaste) {
        AfxMessageBox(FailureText(strError, strConnect, bDBError), MB_OK);
        return;
    }
    TavState& tav = m_tavs[nTavID];
    tav.missed.insert(nLocationID);
    // The batch's rows before the failure still go in, where the database lets them.
    try {
        if (tav.pDB && tav.pDB->IsOpen() && tav.pDB->InTransaction())
            tav.pDB->CommitTrans();
        tav.pending.clear();
    } catch (const CDBException&) {
        // The Tav's first failure is the one told.
    }
    NoteMissed(nTavID, tav, FailureText(strError, strConnect, bDBError));
    tav.pDB.reset();
    tav.bDownInBatch = m_bBatch;
}

void CAllowedLocationSync::NoteMissed(LONG nTavID, TavState& tav, const CString& strFailure)
{
    tav.missed.insert(tav.pending.begin(), tav.pending.end());
    tav.pending.clear();
    if (tav.strFirstFailure.IsEmpty())
        tav.strFirstFailure = strFailure;
    if (!tav.bListed && !tav.missed.empty()) {
        tav.bListed = true;
        m_missedOrder.push_back(nTavID);
    }
}

void CAllowedLocationSync::BeginBatch()
{
    m_bBatch = m_bPaste;
    for (auto& [nTavID, tav] : m_tavs)
        tav.bDownInBatch = false;
}

void CAllowedLocationSync::EndBatch()
{
    m_bBatch = false;
    for (auto& [nTavID, tav] : m_tavs) {
        tav.bDownInBatch = false;
        if (!tav.pDB || !tav.pDB->InTransaction())
            continue;
        // Taken first: a connection whose commit cannot be ended is closed, and forgets it.
        const CString strConnect = tav.pDB->GetConnect();
        try {
            tav.pDB->CommitTrans();
            tav.pending.clear();
        } catch (const CDBException& e) {
            NoteMissed(nTavID, tav, FailureText(e.m_strError, strConnect, true));
            tav.pDB.reset();
        }
    }
}

CString CAllowedLocationSync::MissedRowsText() const
{
    CString text;
    for (LONG nTavID : m_missedOrder) {
        const TavState& tav = m_tavs.at(nTavID);
        CString count;
        count.Format(LoadResString(IDS_PASTE_TAV_MISSED), static_cast<int>(tav.missed.size()), tav.strName);
        if (!text.IsEmpty())
            text += u"\n\n";
        text += tav.strFirstFailure + u"\n" + count;
    }
    return text;
}

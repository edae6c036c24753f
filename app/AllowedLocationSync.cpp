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

    for (LONG nTavID : newList)
        SyncOneTav(nTavID, location, true);
    for (LONG nTavID : oldList) {
        if (std::find(newList.begin(), newList.end(), nTavID) == newList.end())
            SyncOneTav(nTavID, location, false);
    }
}

CDatabase& CAllowedLocationSync::Connection(LONG nTavID, const CString& strConnect, std::unique_ptr<CDatabase>& own)
{
    std::unique_ptr<CDatabase>& slot = m_bPaste ? m_open[nTavID] : own;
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
    if (!CTavObject::m_Map.Exists(nTavID) || m_failed.count(nTavID))
        return;
    CString strDSN;
    {
        auto pTav = CTavObject::m_Map.GetOrDeleted(nTavID);
        CObjectPtr<CTavObject> pRead(pTav.Get(), true, true, INFINITE);
        strDSN = pTav->m_strDSN;
    }
    CString strTrimmed(strDSN);
    strTrimmed.Trim();
    if (strTrimmed.IsEmpty())
        return;
    const CString strConnect = CMerivaneApp::MakeTavConnectString(strDSN);
    std::unique_ptr<CDatabase> own;
    CDatabase* pDB = nullptr;
    try {
        CDatabase& db = Connection(nTavID, strConnect, own);
        pDB = &db;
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
        if (part)
            part->Commit();
        return;
    } catch (const CDBException& e) {
        Report(e.m_strError, strConnect);
    } catch (const std::exception&) {
        AfxMessageBox(LoadResString(152), MB_OK);
    }
    if (m_bPaste) {
        // The batch's rows before the failure still go in, where the database lets them.
        try {
            if (pDB && pDB->IsOpen() && pDB->InTransaction())
                pDB->CommitTrans();
        } catch (const CDBException&) {
            // Reported already: the Tav's first failure is the one shown.
        }
        m_failed.insert(nTavID);
        m_open.erase(nTavID);
    }
}

void CAllowedLocationSync::Report(const CString& strError, const CString& strConnect)
{
    CString text;
    text.Format(
        LoadResString(150), CDBErrorText::Hide(strError, CConnectString::Passwords(strConnect)), u"CLocPage::OnApply");
    AfxMessageBox(text, MB_OK);
}

void CAllowedLocationSync::BeginBatch()
{
    m_bBatch = m_bPaste;
}

void CAllowedLocationSync::EndBatch()
{
    m_bBatch = false;
    for (auto it = m_open.begin(); it != m_open.end();) {
        CDatabase& db = *it->second;
        if (!db.InTransaction()) {
            ++it;
            continue;
        }
        // Taken first: a connection whose commit cannot be ended is closed, and forgets it.
        const CString strConnect = db.GetConnect();
        try {
            db.CommitTrans();
            ++it;
        } catch (const CDBException& e) {
            Report(e.m_strError, strConnect);
            m_failed.insert(it->first);
            it = m_open.erase(it);
        }
    }
}

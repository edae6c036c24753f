// The allowed-location sync: each Tav database learns which locations may work there.
#include "app/MerivaneApp.h"
#include "platform/base/MessageBox.h"
#include "platform/db/Database.h"
#include "platform/db/DBException.h"
#include "platform/db/DBStatement.h"
#include "res/StringTable.h"
#include "store/DBErrorText.h"
#include "store/LocObject.h"
#include "store/StaticTools.h"
#include "store/TavObject.h"

#include <algorithm>

namespace {

CArray<LONG, LONG> SplitTavIDs(const CString& strTavIDs)
{
    CArray<LONG, LONG> ids;
    CStaticTools::ReadStringSeparatorArrayLong(strTavIDs, u',', ids);
    return ids;
}

// Writes (or, with bInsert false, only removes) the location's row in one Tav database. A Tav id
// without a Tav record, and a Tav without a data source, have no database: they are passed over
// (an empty "DSN=" would make the driver manager pick a data source of its own).
void SyncOneTav(LONG nTavID, const CLocObject& location, bool bInsert)
{
    if (!CTavObject::m_Map.Exists(nTavID))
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
    try {
        CDatabase db;
        db.OpenEx(strConnect, CDatabase::noOdbcDialog);
        CDBStatement statement(db);
        statement.Execute(db.QuoteNames(u"DELETE FROM [AllowedLocations] WHERE [LocationID] = ?"), {location.m_nID});
        if (bInsert) {
            statement.Execute(db.QuoteNames(u"INSERT INTO [AllowedLocations] ([LocationID], [LocationName], "
                                            u"[ComputerName], [CatiUse], [SupervisorUse]) VALUES (?, ?, ?, ?, ?)"),
                              {location.m_nID, location.m_strName, location.m_strComputerName,
                               static_cast<LONG>(location.m_bCatiUse ? 1 : 0),
                               static_cast<LONG>(location.m_bSupervisorUse ? 1 : 0)});
        }
        statement.Close();
        db.Close();
    } catch (const CDBException& e) {
        CString text;
        const CString strPassword = CDBErrorText::ConnectPassword(strConnect);
        text.Format(LoadResString(150), CDBErrorText::Hide(e.m_strError, { &strPassword }), u"CLocPage::OnApply");
        AfxMessageBox(text, MB_OK);
    } catch (const std::exception&) {
        AfxMessageBox(LoadResString(152), MB_OK);
    }
}

bool IsWordChar(char16_t ch)
{
    return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9') || ch == u'_';
}

} // namespace

CString CMerivaneApp::MakeTavConnectString(const CString& strDSN)
{
    // A DRIVER keyword only counts as the name of an attribute: at the start or after a ';'.
    CString upper(strDSN);
    upper.MakeUpper();
    for (int pos = upper.Find(u"DRIVER"); pos >= 0; pos = upper.Find(u"DRIVER", pos + 1)) {
        int before = pos - 1;
        while (before >= 0 && (upper[before] == u' ' || upper[before] == u'\t'))
            --before;
        if (before >= 0 && upper[before] != u';')
            continue;
        int after = pos + 6;
        if (after < upper.GetLength() && IsWordChar(upper[after]))
            continue;
        while (after < upper.GetLength() && (upper[after] == u' ' || upper[after] == u'\t'))
            ++after;
        if (after < upper.GetLength() && upper[after] == u'=')
            return strDSN;
    }
    CString connect;
    connect.Format(u"DSN=%s", strDSN);
    return connect;
}

void CMerivaneApp::SyncAllowedLocations(const CLocObject& location)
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

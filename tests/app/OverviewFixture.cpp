#include "tests/app/OverviewFixture.h"

#include "platform/db/Database.h"
#include "store/DBase.h"
#include "store/DIDObject.h"
#include "store/ExternalDiallerObject.h"
#include "store/ExtLengthObject.h"
#include "store/IntNrObject.h"
#include "store/LocObject.h"
#include "store/LocResObject.h"
#include "store/MailboxObject.h"
#include "store/TavObject.h"
#include "store/WebBoxObject.h"
#include "store/WebBoxVarDidObject.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

using App = CMerivaneApp;

// Stores a new record of T with the key text and, when T has one, the Tav id.
template <class T, bool (App::*Apply)(T&), CString T::*Key, LONG T::*Tav = nullptr>
LONG StoreKeyed(App& app, const CString& key, LONG nTavID)
{
    T record;
    record.*Key = key;
    if constexpr (Tav != nullptr)
        record.*Tav = nTavID;
    EXPECT_TRUE((app.*Apply)(record)) << key.ToUtf8();
    return record.m_nID;
}

using StoreFunction = LONG (*)(App&, const CString&, LONG);

// In the order of OverviewKind.
const StoreFunction kStore[] = {
    &StoreKeyed<CTavObject, &App::ApplyTavObject, &CTavObject::m_strName>,
    &StoreKeyed<CDIDObject, &App::ApplyDIDObject, &CDIDObject::m_strDID, &CDIDObject::m_nTavID>,
    &StoreKeyed<CExtLengthObject, &App::ApplyExtLengthObject, &CExtLengthObject::m_strPrefix>,
    &StoreKeyed<CIntNrObject, &App::ApplyIntNrObject, &CIntNrObject::m_strNumber, &CIntNrObject::m_nTavID>,
    &StoreKeyed<CLocResObject, &App::ApplyLocResObject, &CLocResObject::m_strName>,
    &StoreKeyed<CLocObject, &App::ApplyLocObject, &CLocObject::m_strName, &CLocObject::m_nTavIDToStoreStats>,
    &StoreKeyed<CMailboxObject, &App::ApplyMailboxObject, &CMailboxObject::m_strName, &CMailboxObject::m_nTavID>,
    &StoreKeyed<CExternalDiallerObject, &App::ApplyExternalDiallerObject, &CExternalDiallerObject::m_strName>,
    &StoreKeyed<CWebBoxObject, &App::ApplyWebBoxObject, &CWebBoxObject::m_strSubject, &CWebBoxObject::m_nTavID>,
    &StoreKeyed<CWebBoxVarDidObject, &App::ApplyWebBoxVarDidObject, &CWebBoxVarDidObject::m_strExternalDID>,
};
static_assert(std::size(kStore) == OVERVIEW_COUNT);

} // namespace

namespace apptest {

void OverviewTest::SetUp()
{
    AppTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    {
        CDatabase db;
        db.OpenEx(ConnectString(), CDatabase::noOdbcDialog);
        for (const char16_t* table : { u"[TAVs]", u"[DIDs]", u"[ExternalNumberLength]", u"[InternalNumbers]",
                 u"[ForbiddenDestinations]", u"[LocationRestrictions]", u"[Locations]", u"[Mailboxes]",
                 u"[ExternalDiallers]", u"[WebBoxes]", u"[WebBoxVarDIDs]" })
            db.ExecuteSQL(db.QuoteNames(CString(u"DELETE FROM ") + table));
    }
    ReloadCaches();
}

LONG OverviewTest::StoreRecord(OverviewKind nKind, const CString& key, LONG nTavID)
{
    return kStore[nKind](m_app, key, nTavID);
}

void OverviewTest::StoreDeletion(OverviewKind nKind, LONG nID)
{
    EXPECT_TRUE(GetOverviewType(nKind).DeleteRecord(m_app, nID));
}

void OverviewTest::ReloadCaches()
{
    ClearCaches();
    CDBase db(FALSE);
    ASSERT_TRUE(db.GetTavObjectList());
    ASSERT_TRUE(db.GetDIDObjectList());
    ASSERT_TRUE(db.GetExtLengthObjectList());
    ASSERT_TRUE(db.GetIntNrObjectList());
    ASSERT_TRUE(db.GetLocResObjectList());
    ASSERT_TRUE(db.GetExternalDiallerObjectList());
    ASSERT_TRUE(db.GetLocObjectList());
    ASSERT_TRUE(db.GetMailboxObjectList());
    ASSERT_TRUE(db.GetGeneralSettingsMap());
    ASSERT_TRUE(db.GetWebBoxObjectList());
    ASSERT_TRUE(db.GetWebBoxVarDidObjectList());
}

std::string OverviewTest::Cell(OverviewKind nKind, LONG nID, int nColumnID)
{
    CString text(u"?");
    EXPECT_TRUE(GetOverviewType(nKind).GetCellText(nID, nColumnID, text));
    return text.ToUtf8();
}

std::vector<std::string> OverviewTest::FirstFillKeys(OverviewKind nKind)
{
    const COverviewType& type = GetOverviewType(nKind);
    // The location's first column is its id; its name is the second.
    const int nKeyColumn = nKind == OVERVIEW_LOC ? 2 : 1;
    std::vector<std::string> keys;
    for (LONG nID : type.GetFirstFill())
        keys.push_back(Cell(nKind, nID, nKeyColumn));
    return keys;
}

} // namespace apptest

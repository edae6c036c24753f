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

namespace apptest {

namespace {

    template <class T>
    LONG StoreNew(bool (CMerivaneApp::*apply)(T&), CMerivaneApp& app, CString T::*key, const CString& text)
    {
        T record;
        record.*key = text;
        EXPECT_TRUE((app.*apply)(record)) << text.ToUtf8();
        return record.m_nID;
    }

} // namespace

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

LONG OverviewTest::StoreRecord(OverviewKind nKind, const CString& key)
{
    using App = CMerivaneApp;
    switch (nKind) {
    case OVERVIEW_TAV:
        return StoreNew(&App::ApplyTavObject, m_app, &CTavObject::m_strName, key);
    case OVERVIEW_DID:
        return StoreNew(&App::ApplyDIDObject, m_app, &CDIDObject::m_strDID, key);
    case OVERVIEW_EXT_LENGTH:
        return StoreNew(&App::ApplyExtLengthObject, m_app, &CExtLengthObject::m_strPrefix, key);
    case OVERVIEW_INT_NR:
        return StoreNew(&App::ApplyIntNrObject, m_app, &CIntNrObject::m_strNumber, key);
    case OVERVIEW_LOC_RES:
        return StoreNew(&App::ApplyLocResObject, m_app, &CLocResObject::m_strName, key);
    case OVERVIEW_LOC:
        return StoreNew(&App::ApplyLocObject, m_app, &CLocObject::m_strName, key);
    case OVERVIEW_MAILBOX:
        return StoreNew(&App::ApplyMailboxObject, m_app, &CMailboxObject::m_strName, key);
    case OVERVIEW_EXTERNAL_DIALLER:
        return StoreNew(&App::ApplyExternalDiallerObject, m_app, &CExternalDiallerObject::m_strName, key);
    case OVERVIEW_WEB_BOX:
        return StoreNew(&App::ApplyWebBoxObject, m_app, &CWebBoxObject::m_strSubject, key);
    case OVERVIEW_WEB_BOX_VAR_DID:
        return StoreNew(&App::ApplyWebBoxVarDidObject, m_app, &CWebBoxVarDidObject::m_strExternalDID, key);
    case OVERVIEW_COUNT:
        break;
    }
    ADD_FAILURE() << "no such overview";
    return -1;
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

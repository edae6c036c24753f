/*
 * Tests the application's apply functions against a real database. It checks what a new record, a
 * change, a deletion, a failed save and a new record already flagged deleted leave in the table,
 * the caches, the undo list, the notification queue and the recording overviews. The caches are
 * static and shared, while the queue and the undo list belong to the TestApp in use.
 */
#include "app/Action.h"
#include "res/StringTable.h"
#include "store/DIDObject.h"
#include "store/ExternalDiallerObject.h"
#include "store/ExtLengthObject.h"
#include "store/GeneralSetting.h"
#include "store/IntNrObject.h"
#include "store/LocObject.h"
#include "store/LocResObject.h"
#include "store/MailboxObject.h"
#include "store/TavObject.h"
#include "store/WebBoxObject.h"
#include "store/WebBoxVarDidObject.h"
#include "tests/app/AppFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace apptest {
namespace {

using Calls = std::vector<std::string>;

class ApplyTest : public AppTest {};

TEST_P(ApplyTest, ANewRecordGetsTheDatabaseKeyARowAndOneAction)
{
    RecordingOverview view;
    m_app.m_pMailboxView = &view;
    CMailboxObject box;
    box.m_strName = u"Sales";
    ASSERT_TRUE(m_app.ApplyMailboxObject(box));
    // Apply writes the database key back into the caller's record, so the id is known only after
    // the call.
    ASSERT_GT(box.m_nID, 0);
    EXPECT_EQ(CountRows(u"[Mailboxes]", u"[MailboxID]", box.m_nID), 1);
    ASSERT_EQ(m_app.m_arrActions.size(), 1u);
    EXPECT_EQ(m_app.m_arrActions[0]->m_nType, RT_MAILBOX);
    // The state kept for undoing an insert is flagged deleted, since the record had no row before.
    EXPECT_TRUE(m_app.m_arrActions[0]->m_pState->m_bDeleted);
    const std::string id = std::to_string(box.m_nID);
    EXPECT_EQ(view.m_calls, (Calls{"add " + id, "refresh " + id, "paint"}));
    // A mailbox change is queued like any other; the link sends nothing for it.
    EXPECT_EQ(m_app.m_queued, (std::vector<std::pair<WORD, DWORD>>{{NOTIFY_MAILBOX, static_cast<DWORD>(box.m_nID)}}));
}

TEST_P(ApplyTest, AChangeKeepsThePreviousStateAndADeletionKeepsTheRecordCached)
{
    CDIDObject did;
    did.m_strDID = u"100";
    ASSERT_TRUE(m_app.ApplyDIDObject(did));
    // The pointer is taken after the first apply to show that later applies update this cached
    // object in place rather than replacing it.
    CDIDObject* pCached = CDIDObject::m_Map.GetAt(did.m_nID);
    RecordingOverview view;
    // The overview is attached only now, so the first apply's calls are not recorded.
    m_app.m_pDIDView = &view;

    did.m_strDID = u"200";
    ASSERT_TRUE(m_app.ApplyDIDObject(did));
    EXPECT_EQ(CDIDObject::m_Map.GetAt(did.m_nID), pCached);
    EXPECT_EQ(pCached->m_strDID, CString(u"200"));
    // The second action's state holds the DID as it was before the change.
    EXPECT_EQ(static_cast<CDIDObject*>(m_app.m_arrActions[1]->m_pState)->m_strDID, CString(u"100"));

    did.m_bDeleted = true;
    ASSERT_TRUE(m_app.ApplyDIDObject(did));
    // A deletion removes the row but keeps the record cached as inactive. Its action's state is
    // the record before the deletion, so it is not flagged deleted.
    EXPECT_EQ(CountRows(u"[DIDs]", u"[ID]", did.m_nID), 0);
    EXPECT_TRUE(CDIDObject::m_Map.Exists(did.m_nID));
    EXPECT_FALSE(CDIDObject::m_Map.IsActive(did.m_nID));
    EXPECT_FALSE(m_app.m_arrActions[2]->m_pState->m_bDeleted);
    const std::string id = std::to_string(did.m_nID);
    // A change reports refresh and paint; a deletion reports remove before them.
    EXPECT_EQ(view.m_calls, (Calls{"refresh " + id, "paint", "remove " + id, "refresh " + id, "paint"}));
}

TEST_P(ApplyTest, AFailedSaveChangesNothing)
{
    CLocObject loc;
    // A name of 300 characters, which the save refuses, as the expectations below show.
    loc.m_strName = CString(u'x', 300);
    const INT_PTR cached = CLocObject::m_Map.GetCount();
    EXPECT_FALSE(m_app.ApplyLocObject(loc));
    EXPECT_EQ(CLocObject::m_Map.GetCount(), cached);
    EXPECT_TRUE(m_app.m_arrActions.empty());
    EXPECT_TRUE(m_app.m_queued.empty());
    // Exactly one message is reported, and it names the save function that failed.
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_NE(m_messages.Messages()[0].text.Find(u"in CDBase::SaveLocObject"), -1);
}

struct PlaceholderCase {
    const char16_t* name;
    const char16_t* expected; // "#" stands for the new id
    size_t nActions;
};

// [ID], [NUMBER] and [CLI] are each replaced at every occurrence by the new id, the number and the
// CLI. With id 7, "Desk [ID] ([NUMBER])" becomes "Desk 7 (123)".
TEST_P(ApplyTest, ANewLocationFillsItsNamePlaceholders)
{
    const PlaceholderCase cases[] = {
        { u"Desk [NUMBER]", u"Desk 123", 1 },
        { u"Desk [CLI]/[CLI]", u"Desk 456/456", 1 },
        { u"Desk [ID] ([NUMBER])", u"Desk # (123)", 1 },
        { u"Plain", u"Plain", 1 },
    };
    for (const PlaceholderCase& c : cases) {
        // A fresh TestApp per case starts its undo list and queue empty, so each case counts only
        // its own action and notification. The caches and the database carry over between cases.
        TestApp app;
        CLocObject loc;
        loc.m_strName = c.name;
        loc.m_strNumber = u"123";
        loc.m_strCLI = u"456";
        ASSERT_TRUE(app.ApplyLocObject(loc));
        CString expected(c.expected);
        CString id;
        id.Format(u"%ld", loc.m_nID);
        // The expected text gets the id that the apply has just assigned in place of #.
        expected.Replace(u"#", id);
        EXPECT_EQ(CLocObject::m_Map.GetAt(loc.m_nID)->m_strName, expected);
        EXPECT_EQ(app.m_arrActions.size(), c.nActions) << expected;
        EXPECT_EQ(app.m_queued.size(), c.nActions) << expected;
    }
}

TEST_P(ApplyTest, AChangedLocationKeepsItsPlaceholdersAsTyped)
{
    CLocObject loc;
    loc.m_strName = u"Desk";
    ASSERT_TRUE(m_app.ApplyLocObject(loc));
    loc.m_strName = u"Desk [ID] [NUMBER] [CLI]";
    loc.m_strNumber = u"9";
    ASSERT_TRUE(m_app.ApplyLocObject(loc));
    // Placeholders are filled only when the record is first stored; a changed record keeps its
    // text as typed.
    EXPECT_EQ(CLocObject::m_Map.GetAt(loc.m_nID)->m_strName, CString(u"Desk [ID] [NUMBER] [CLI]"));
    EXPECT_EQ(m_app.m_arrActions.size(), 2u);
}

TEST_P(ApplyTest, WithoutALinkNothingIsQueued)
{
    // HasLinkObject now reports false, so the apply queues no notification.
    m_app.m_bLink = false;
    CDIDObject did;
    did.m_strDID = u"5";
    ASSERT_TRUE(m_app.ApplyDIDObject(did));
    EXPECT_TRUE(m_app.m_queued.empty());
}

// A record that was never stored (id -1), already flagged deleted, through its apply function.
template <class T> bool ApplyNewDeleted(CMerivaneApp& app, bool (CMerivaneApp::*apply)(T&))
{
    // The default record has id -1, so the apply treats it as never stored.
    T record;
    record.m_bDeleted = true;
    return (app.*apply)(record);
}

TEST_P(ApplyTest, ANewRecordAlreadyFlaggedDeletedStoresAndChangesNothing)
{
    struct Case {
        const char* name;
        const char16_t* table;
        std::function<INT_PTR()> cached;
        std::function<bool(CMerivaneApp&)> apply;
    };
    using App = CMerivaneApp;
    const Case cases[] = {
        { "Tav", u"[TAVs]", [] { return CTavObject::m_Map.GetCount(); },
            [](App& a) { return ApplyNewDeleted(a, &App::ApplyTavObject); } },
        { "DID", u"[DIDs]", [] { return CDIDObject::m_Map.GetCount(); },
            [](App& a) { return ApplyNewDeleted(a, &App::ApplyDIDObject); } },
        { "external number length", u"[ExternalNumberLength]", [] { return CExtLengthObject::m_Map.GetCount(); },
            [](App& a) { return ApplyNewDeleted(a, &App::ApplyExtLengthObject); } },
        { "internal number", u"[InternalNumbers]", [] { return CIntNrObject::m_Map.GetCount(); },
            [](App& a) { return ApplyNewDeleted(a, &App::ApplyIntNrObject); } },
        { "location restriction", u"[LocationRestrictions]", [] { return CLocResObject::m_Map.GetCount(); },
            [](App& a) {
                CLocResObject res;
                res.m_bDeleted = true;
                // A forbidden destination is attached so that the check on [ForbiddenDestinations]
                // shows it is not stored either.
                res.AddForbiddenDestination(new CForbiddenDestination);
                return a.ApplyLocResObject(res);
            } },
        { "location", u"[Locations]", [] { return CLocObject::m_Map.GetCount(); },
            [](App& a) { return ApplyNewDeleted(a, &App::ApplyLocObject); } },
        { "mailbox", u"[Mailboxes]", [] { return CMailboxObject::m_Map.GetCount(); },
            [](App& a) { return ApplyNewDeleted(a, &App::ApplyMailboxObject); } },
        { "external dialler", u"[ExternalDiallers]", [] { return CExternalDiallerObject::m_Map.GetCount(); },
            [](App& a) { return ApplyNewDeleted(a, &App::ApplyExternalDiallerObject); } },
        { "web contact", u"[WebBoxes]", [] { return CWebBoxObject::m_Map.GetCount(); },
            [](App& a) { return ApplyNewDeleted(a, &App::ApplyWebBoxObject); } },
        { "web contact variable DID", u"[WebBoxVarDIDs]", [] { return CWebBoxVarDidObject::m_Map.GetCount(); },
            [](App& a) { return ApplyNewDeleted(a, &App::ApplyWebBoxVarDidObject); } },
        { "general setting", u"[GeneralSettings]", [] { return CGeneralSetting::m_Map.GetCount(); },
            [](App& a) {
                // A general setting is built from its key; it has no overview among those opened
                // below.
                CGeneralSetting setting(GS_REMOTE_HOST);
                setting.m_bDeleted = true;
                return a.ApplyGeneralSetting(setting);
            } },
    };
    RecordingOverview view;
    auto openOverviews = [&](IRecordOverview* pView) {
        for (IRecordOverview** ppView : { &m_app.m_pTavView, &m_app.m_pDIDView, &m_app.m_pExtLengthView,
                 &m_app.m_pIntNrView, &m_app.m_pLocResView, &m_app.m_pLocView, &m_app.m_pMailboxView,
                 &m_app.m_pExternalDiallerView, &m_app.m_pWebBoxView, &m_app.m_pWebBoxVarDidView })
            *ppView = pView;
    };
    openOverviews(&view);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counts are taken before each case. Since m_app is shared, the empty checks also catch
        // any action, notification, call or message that an earlier case left.
        const long rows = CountAllRows(c.table);
        const long destinations = CountAllRows(u"[ForbiddenDestinations]");
        const INT_PTR cached = c.cached();
        EXPECT_TRUE(c.apply(m_app));
        EXPECT_EQ(CountAllRows(c.table), rows);
        EXPECT_EQ(CountAllRows(u"[ForbiddenDestinations]"), destinations);
        EXPECT_EQ(c.cached(), cached);
        EXPECT_TRUE(m_app.m_arrActions.empty());
        EXPECT_TRUE(m_app.m_queued.empty());
        EXPECT_TRUE(view.m_calls.empty());
        EXPECT_TRUE(m_messages.Messages().empty());
    }
    // The overviews are detached before view, a local, goes out of scope.
    openOverviews(nullptr);
}

INSTANTIATE_DATABASE_TEST(ApplyTest);

} // namespace
} // namespace apptest

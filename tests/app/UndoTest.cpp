/*
 * Tests undo and redo on each database engine: every test applies a record change through the test
 * app, then runs OnEditUndo, OnEditRedo or the redo command id, and checks that the cache maps,
 * the database rows, the overviews' recorded calls and the queued notifications agree. UndoTest
 * adds two readers of a restriction's forbidden destinations, one from the cache and one from the
 * database, both giving sorted "id:destination" texts so they compare directly. A change must be
 * applied before it can be undone. m_nUndoCursor moves back by one on a successful undo and
 * forward by one on a successful redo, and stays where it was when a step fails.
 */
#include "app/Action.h"
#include "platform/db/DBStatement.h"
#include "platform/ui/CmdUI.h"
#include "store/DBase.h"
#include "store/DIDObject.h"
#include "store/GeneralSetting.h"
#include "store/LocObject.h"
#include "store/LocResObject.h"
#include "store/TavObject.h"
#include "tests/app/AppFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace apptest {
namespace {

using Calls = std::vector<std::string>;

class UndoTest : public AppTest {
protected:
    // The forbidden destinations of restriction nID that are not flagged deleted, as
    // "id:destination", sorted: as the cache holds them, and as the database does.
    static std::vector<std::string> CachedDestinations(LONG nID)
    {
        std::vector<std::string> list;
        // When the map has no restriction nID, the loop condition stops at once and the list is
        // empty.
        const CLocResObject* pRes = CLocResObject::m_Map.GetAt(nID);
        for (INT_PTR i = 0; pRes && i < pRes->GetForbiddenDestinationCount(); ++i) {
            const CForbiddenDestination* d = pRes->GetForbiddenDestination(static_cast<int>(i));
            // Entries flagged deleted are left out, so that the list matches the database query
            // below, which keeps only rows with [Deleted] = 0.
            if (!d->m_bDestinationDeleted)
                list.push_back(std::to_string(d->m_nDestinationID) + ":" + d->m_strDestination.ToUtf8());
        }
        // Sorting makes the order of the cache's list and of the result set irrelevant to the
        // comparison.
        std::sort(list.begin(), list.end());
        return list;
    }
    std::vector<std::string> StoredDestinations(LONG nID)
    {
        CDatabase db;
        // A separate connection reads what is stored, independent of the cache.
        db.OpenEx(ConnectString(), CDatabase::noOdbcDialog);
        CDBStatement statement(db);
        statement.Execute(db.QuoteNames(u"SELECT [ID], [Destination] FROM [ForbiddenDestinations] "
                                        u"WHERE [RestrictionID] = ? AND [Deleted] = 0"),
            { nID });
        std::vector<std::string> list;
        while (statement.Fetch())
            list.push_back(
                std::to_string(statement.GetValue(0).AsLong()) + ":" + statement.GetValue(1).AsText().ToUtf8());
        std::sort(list.begin(), list.end());
        return list;
    }
};

TEST_P(UndoTest, UndoAndRedoOfForbiddenDestinationsLeaveTheDatabaseAsTheCache)
{
    CLocResObject res;
    res.m_strName = u"Evening";
    auto* p0800 = new CForbiddenDestination;
    p0800->m_strDestination = u"0800";
    res.AddForbiddenDestination(p0800);
    ASSERT_TRUE(m_app.ApplyLocResObject(res));
    // Applying the new restriction fills res.m_nID with the id it was given.
    const LONG nID = res.m_nID;
    const std::vector<std::string> before = CachedDestinations(nID);
    ASSERT_EQ(before.size(), 1u);

    // As the page edits it: a copy of the cached restriction, 0800 flagged deleted, 0900 added.
    CLocResObject edit(*CLocResObject::m_Map.GetAt(nID));
    // The entry is flagged rather than removed, so the cache still holds it but CachedDestinations
    // skips it: after therefore holds only 0900.
    edit.GetForbiddenDestination(0)->m_bDestinationDeleted = true;
    auto* p0900 = new CForbiddenDestination;
    p0900->m_strDestination = u"0900";
    edit.AddForbiddenDestination(p0900);
    ASSERT_TRUE(m_app.ApplyLocResObject(edit));
    const std::vector<std::string> after = CachedDestinations(nID);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(StoredDestinations(nID), after);
    // Counted without a Deleted filter, so flagged rows count too; a redo that inserted 0900
    // again, instead of reusing its row, would raise this count.
    const long rows = CountRows(u"[ForbiddenDestinations]", u"[RestrictionID]", nID);

    // Several rounds catch a step that only works the first time it is run.
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        m_app.OnEditUndo();
        EXPECT_EQ(CachedDestinations(nID), before);
        EXPECT_EQ(StoredDestinations(nID), before);
        m_app.OnEditRedo();
        EXPECT_EQ(CachedDestinations(nID), after);
        EXPECT_EQ(StoredDestinations(nID), after);
        // No row piles up: each destination keeps its one row.
        EXPECT_EQ(CountRows(u"[ForbiddenDestinations]", u"[RestrictionID]", nID), rows);
    }
    // The last undo leaves the before state, which the reload below must reproduce from the
    // database.
    m_app.OnEditUndo();
    EXPECT_TRUE(m_messages.Messages().empty());

    // The next start loads what the cache held.
    CDBase db(FALSE);
    // Reloading fills the cache from the stored rows, so the check compares what was stored after
    // the last undo.
    ASSERT_TRUE(db.GetLocResObjectList());
    EXPECT_EQ(CachedDestinations(nID), before);
}

TEST_P(UndoTest, UndoOfANewRestrictionTakesItsDestinationsAlongAndRedoBringsThemBackUnderTheirIds)
{
    CLocResObject res;
    res.m_strName = u"Night";
    for (const char16_t* text : { u"0088", u"0900*" }) {
        auto* pDest = new CForbiddenDestination;
        pDest->m_strDestination = text;
        res.AddForbiddenDestination(pDest);
    }
    ASSERT_TRUE(m_app.ApplyLocResObject(res));
    const LONG nID = res.m_nID;
    const std::vector<std::string> created = StoredDestinations(nID);
    ASSERT_EQ(created.size(), 2u);

    m_app.OnEditUndo();
    // Counted with no Deleted filter: the restriction's row is removed, not flagged.
    EXPECT_EQ(CountRows(u"[LocationRestrictions]", u"[RestrictionID]", nID), 0);
    EXPECT_TRUE(StoredDestinations(nID).empty());
    // A later start finds no destination of a restriction that is gone.
    EXPECT_EQ(CountRows(u"[ForbiddenDestinations]", u"[RestrictionID]", nID, u"[Deleted] = 0"), 0);

    m_app.OnEditRedo();
    EXPECT_EQ(CountRows(u"[LocationRestrictions]", u"[RestrictionID]", nID), 1);
    // Equal "id:destination" texts show that redo brought the destinations back under their old
    // ids.
    EXPECT_EQ(StoredDestinations(nID), created);
    EXPECT_EQ(CachedDestinations(nID), created);
    // Exactly two rows: nothing left over from before the undo piles up beside the restored ones.
    EXPECT_EQ(CountRows(u"[ForbiddenDestinations]", u"[RestrictionID]", nID), 2);
    EXPECT_TRUE(m_messages.Messages().empty());
}

struct FailedStepCase {
    const char* name;
    bool bUndo;
    // The DID texts the cache and the database hold before the step and after it succeeded.
    const char16_t* before;
    // nullptr means the record no longer exists once the step has succeeded.
    const char16_t* after;
};

TEST_P(UndoTest, AFailedUndoOrRedoChangesNothingAndCanBeTriedAgain)
{
    CDIDObject did;
    did.m_strDID = u"100";
    ASSERT_TRUE(m_app.ApplyDIDObject(did));
    did.m_strDID = u"200";
    // A creation and then a change give two actions; the cases go back (200 to 100), forward (100
    // to 200), back again, and finally undo the creation.
    ASSERT_TRUE(m_app.ApplyDIDObject(did));
    const LONG nID = did.m_nID;
    RecordingOverview view;
    m_app.m_pDIDView = &view;
    // Emptied so that only notifications queued by the steps below are counted.
    m_app.m_queued.clear();

    const FailedStepCase cases[] = {
        { "undo of the change", true, u"200", u"100" },
        { "redo of the change", false, u"100", u"200" },
        { "undo of the change again", true, u"200", u"100" },
        // The record is new again: undoing its creation removes its row.
        { "undo of the creation", true, u"100", nullptr },
    };
    for (const FailedStepCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The same step runs twice: once while writes to the table are refused, then again once
        // they are allowed.
        auto step = [&] { c.bUndo ? m_app.OnEditUndo() : m_app.OnEditRedo(); };
        const CString matches = u"[DID] = '" + CString(c.before) + u"'";
        const INT_PTR cursor = m_app.m_nUndoCursor;
        RefuseWrites(u"DIDs");
        step();
        // Writes are allowed again at once, so the retry and the later cases can save.
        AllowWrites(u"DIDs");
        ASSERT_EQ(m_messages.Messages().size(), 1u);
        const CString& text = m_messages.Messages()[0].text;
        EXPECT_EQ(text.Find(u"Database error '"), 0) << text;
        EXPECT_NE(text.Find(u"' in CDBase::SaveDIDObject"), -1) << text;
        // The failed step is not counted, so the retried command acts on the same action.
        EXPECT_EQ(m_app.m_nUndoCursor, cursor);
        EXPECT_TRUE(CDIDObject::m_Map.IsActive(nID));
        EXPECT_EQ(CDIDObject::m_Map.GetAt(nID)->m_strDID, CString(c.before));
        EXPECT_EQ(CountRows(u"[DIDs]", u"[ID]", nID, matches), 1);
        // A failed step reaches neither the overview nor the notification queue.
        EXPECT_TRUE(view.m_calls.empty());
        EXPECT_TRUE(m_app.m_queued.empty());

        // The same command tried again works.
        m_messages.Clear();
        step();
        EXPECT_TRUE(m_messages.Messages().empty());
        // Undo moves the cursor one back and redo one forward, e.g. 2 to 1 for the first case.
        EXPECT_EQ(m_app.m_nUndoCursor, cursor + (c.bUndo ? -1 : 1));
        if (c.after) {
            EXPECT_EQ(CDIDObject::m_Map.GetAt(nID)->m_strDID, CString(c.after));
            EXPECT_EQ(CountRows(u"[DIDs]", u"[ID]", nID, u"[DID] = '" + CString(c.after) + u"'"), 1);
        } else {
            EXPECT_FALSE(CDIDObject::m_Map.IsActive(nID));
            EXPECT_EQ(CountRows(u"[DIDs]", u"[ID]", nID), 0);
        }
        // A successful step queues one notification; view calls and queue are then emptied for the
        // next case.
        EXPECT_EQ(m_app.m_queued.size(), 1u);
        view.m_calls.clear();
        m_app.m_queued.clear();
    }
}

TEST_P(UndoTest, UndoOfANewDidRemovesItsRowAndRedoBringsItBackUnderItsId)
{
    RecordingOverview view;
    m_app.m_pDIDView = &view;
    // A count of all rows shows that the undo removes the row rather than flagging it.
    const long before = CountAllRows(u"[DIDs]");
    CDIDObject did;
    did.m_strDID = u"0301234";
    ASSERT_TRUE(m_app.ApplyDIDObject(did));
    const LONG nID = did.m_nID;
    ASSERT_GT(nID, 0);
    EXPECT_EQ(CountRows(u"[DIDs]", u"[ID]", nID), 1);

    m_app.OnEditUndo();
    EXPECT_EQ(CountAllRows(u"[DIDs]"), before);
    ASSERT_TRUE(CDIDObject::m_Map.Exists(nID));
    // The cache keeps the record as inactive, which lets redo revive it under the same id.
    EXPECT_FALSE(CDIDObject::m_Map.IsActive(nID));
    EXPECT_FALSE(m_app.CanUndo());
    EXPECT_TRUE(m_app.CanRedo());

    // Redo by its command id, as the menu and the accelerator send it.
    m_app.OnCmdMsg(ID_EDIT_REDO, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(CountAllRows(u"[DIDs]"), before + 1);
    EXPECT_EQ(CountRows(u"[DIDs]", u"[ID]", nID), 1);
    EXPECT_TRUE(CDIDObject::m_Map.IsActive(nID));
    EXPECT_EQ(CDIDObject::m_Map.GetAt(nID)->m_nID, nID);

    const std::string id = std::to_string(nID);
    // Apply gives add, refresh and paint; undo gives remove and paint; redo gives add and paint;
    // each of the three steps queues one notification.
    EXPECT_EQ(view.m_calls, (Calls{"add " + id, "refresh " + id, "paint", "remove " + id, "paint", "add " + id, "paint"}));
    const std::vector<std::pair<WORD, DWORD>> sent(3, {NOTIFY_DID, static_cast<DWORD>(nID)});
    EXPECT_EQ(m_app.m_queued, sent);
}

TEST_P(UndoTest, UndoOfANewTavKeepsItsRowFlaggedDeleted)
{
    CTavObject tav;
    tav.m_strName = u"Second";
    ASSERT_TRUE(m_app.ApplyTavObject(tav));
    m_app.OnEditUndo();
    // Unlike a DID, an undone Tav keeps its row with Deleted = 1.
    EXPECT_EQ(CountRows(u"[TAVs]", u"[TAVID]", tav.m_nID, u"[Deleted] = 1"), 1);
    m_app.OnEditRedo();
    EXPECT_EQ(CountRows(u"[TAVs]", u"[TAVID]", tav.m_nID, u"[Deleted] = 0"), 1);
}

TEST_P(UndoTest, AUndoOfADeletionBringsTheRowBackUnderItsOwnId)
{
    CDIDObject did;
    did.m_strDID = u"111";
    ASSERT_TRUE(m_app.ApplyDIDObject(did));
    RecordingOverview view;
    // The view is attached after the creation, so only the deletion and its undo are recorded.
    m_app.m_pDIDView = &view;
    CDIDObject gone(did);
    gone.m_bDeleted = true;
    ASSERT_TRUE(m_app.ApplyDIDObject(gone));
    // The deleted DID's row is removed, not flagged.
    EXPECT_EQ(CountRows(u"[DIDs]", u"[ID]", did.m_nID), 0);
    m_app.OnEditUndo();
    EXPECT_EQ(CountRows(u"[DIDs]", u"[ID]", did.m_nID), 1);
    const std::string id = std::to_string(did.m_nID);
    EXPECT_EQ(view.m_calls, (Calls{"remove " + id, "refresh " + id, "paint", "add " + id, "paint"}));
}

struct CursorCase {
    int nUndos;
    size_t nActionsAfter;
};

TEST_P(UndoTest, ANewEditDropsEveryRedoableAction)
{
    // Three applies make three actions; after k undos the cursor is at 3 - k, and the new edit
    // drops the redoable ones and appends one, e.g. k = 2 gives 3 - 2 + 1 = 2.
    const CursorCase cases[] = {{2, 2}, {1, 3}, {0, 4}};
    for (const CursorCase& c : cases) {
        // Empty caches and a fresh app keep actions of earlier cases out of this one.
        ClearCaches();
        TestApp app;
        CDIDObject did;
        did.m_strDID = u"1";
        ASSERT_TRUE(app.ApplyDIDObject(did));
        for (const char16_t* text : {u"2", u"3"}) {
            did.m_strDID = text;
            ASSERT_TRUE(app.ApplyDIDObject(did));
        }
        for (int i = 0; i < c.nUndos; ++i)
            app.OnEditUndo();
        // The undos changed the cached record, so the new edit starts from the undone state.
        did = *CDIDObject::m_Map.GetAt(did.m_nID);
        did.m_strDID = u"new";
        ASSERT_TRUE(app.ApplyDIDObject(did));
        EXPECT_EQ(app.m_arrActions.size(), c.nActionsAfter) << c.nUndos << " undos";
        EXPECT_EQ(app.m_nUndoCursor, static_cast<INT_PTR>(c.nActionsAfter));
        // The commands as the menu asks them.
        CCmdUI undo(ID_EDIT_UNDO), redo(ID_EDIT_REDO);
        // The menu's update asks the app; with the cursor at the end, only undo is enabled.
        undo.DoUpdate(&app, true);
        redo.DoUpdate(&app, true);
        EXPECT_TRUE(undo.m_bEnabled);
        EXPECT_FALSE(redo.m_bEnabled);
    }
}

TEST_P(UndoTest, UndoOfATavRenameRepaintsEveryOverviewThatShowsTavNames)
{
    // A copy of the first Tav the loop yields, so that the rename goes through ApplyTavObject.
    CTavObject tav = *CTavObject::m_Map.GetAt(CTavObject::Loop().Next()->m_nID);
    tav.m_strName = u"Renamed";
    RecordingOverview tavs, dids, intNrs, locs, mailboxes, webBoxes, extLengths;
    m_app.m_pTavView = &tavs;
    m_app.m_pDIDView = &dids;
    m_app.m_pIntNrView = &intNrs;
    m_app.m_pLocView = &locs;
    m_app.m_pMailboxView = &mailboxes;
    m_app.m_pWebBoxView = &webBoxes;
    m_app.m_pExtLengthView = &extLengths;
    ASSERT_TRUE(m_app.ApplyTavObject(tav));
    m_app.OnEditUndo();
    EXPECT_NE(CTavObject::m_Map.GetAt(tav.m_nID)->m_strName, CString(u"Renamed"));
    for (RecordingOverview* view : {&dids, &intNrs, &locs, &mailboxes, &webBoxes})
        EXPECT_EQ(view->m_calls, (Calls{"paint", "paint"}));
    EXPECT_TRUE(extLengths.m_calls.empty());
}

TEST_P(UndoTest, UndoOfADefaultSettingRestoresItAndRedrawsItsOverview)
{
    RecordingOverview tavs, restrictions;
    m_app.m_pTavView = &tavs;
    m_app.m_pLocResView = &restrictions;
    CGeneralSetting setting(GS_DEFAULT_TAV);
    setting.m_nValue = 77;
    setting.m_bUseDefault = FALSE;
    // The value before the change: the stored setting when it exists, otherwise the one a fresh
    // setting gives.
    const LONG before = CGeneralSetting::m_Map.Exists(GS_DEFAULT_TAV)
                            ? CGeneralSetting::m_Map.GetAt(GS_DEFAULT_TAV)->GetClampedLong(false)
                            : CGeneralSetting(GS_DEFAULT_TAV).GetClampedLong(true);
    ASSERT_TRUE(m_app.ApplyGeneralSetting(setting));
    EXPECT_EQ(CGeneralSetting::m_Map.GetAt(GS_DEFAULT_TAV)->m_nValue, 77);
    m_app.OnEditUndo();
    EXPECT_EQ(CGeneralSetting::m_Map.GetAt(GS_DEFAULT_TAV)->GetClampedLong(false), before);
    // The Tav overview is redrawn for the change and for its undo; the restrictions overview is
    // untouched and no notification is queued.
    EXPECT_EQ(tavs.m_calls, (Calls{"redraw", "redraw"}));
    EXPECT_TRUE(restrictions.m_calls.empty());
    EXPECT_TRUE(m_app.m_queued.empty());
}

TEST_P(UndoTest, AnActionOfAnUnknownTypeSucceedsAndChangesNothing)
{
    const long before = CountAllRows(u"[DIDs]");
    // An action type of 99 matches no handled type: Execute reports success and no row changes.
    CAction action(99, new CDIDObject, 5u);
    EXPECT_TRUE(action.Execute(true));
    EXPECT_EQ(CountAllRows(u"[DIDs]"), before);
}

INSTANTIATE_DATABASE_TEST(UndoTest);

} // namespace
} // namespace apptest

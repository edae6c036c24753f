#include "app/Action.h"
#include "platform/ui/CmdUI.h"
#include "store/DIDObject.h"
#include "store/GeneralSetting.h"
#include "store/LocObject.h"
#include "store/TavObject.h"
#include "tests/app/AppFixture.h"

#include <gtest/gtest.h>

namespace apptest {
namespace {

using Calls = std::vector<std::string>;

class UndoTest : public AppTest {};

TEST_P(UndoTest, UndoOfANewDidRemovesItsRowAndRedoBringsItBackUnderItsId)
{
    RecordingOverview view;
    m_app.m_pDIDView = &view;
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
    m_app.m_pDIDView = &view;
    CDIDObject gone(did);
    gone.m_bDeleted = true;
    ASSERT_TRUE(m_app.ApplyDIDObject(gone));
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
    const CursorCase cases[] = {{2, 2}, {1, 3}, {0, 4}};
    for (const CursorCase& c : cases) {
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
        did = *CDIDObject::m_Map.GetAt(did.m_nID);
        did.m_strDID = u"new";
        ASSERT_TRUE(app.ApplyDIDObject(did));
        EXPECT_EQ(app.m_arrActions.size(), c.nActionsAfter) << c.nUndos << " undos";
        EXPECT_EQ(app.m_nUndoCursor, static_cast<INT_PTR>(c.nActionsAfter));
        // The commands as the menu asks them.
        CCmdUI undo(ID_EDIT_UNDO), redo(ID_EDIT_REDO);
        undo.DoUpdate(&app, true);
        redo.DoUpdate(&app, true);
        EXPECT_TRUE(undo.m_bEnabled);
        EXPECT_FALSE(redo.m_bEnabled);
    }
}

TEST_P(UndoTest, UndoOfATavRenameRepaintsEveryOverviewThatShowsTavNames)
{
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
    const LONG before = CGeneralSetting::m_Map.Exists(GS_DEFAULT_TAV)
                            ? CGeneralSetting::m_Map.GetAt(GS_DEFAULT_TAV)->GetClampedLong(false)
                            : CGeneralSetting(GS_DEFAULT_TAV).GetClampedLong(true);
    ASSERT_TRUE(m_app.ApplyGeneralSetting(setting));
    EXPECT_EQ(CGeneralSetting::m_Map.GetAt(GS_DEFAULT_TAV)->m_nValue, 77);
    m_app.OnEditUndo();
    EXPECT_EQ(CGeneralSetting::m_Map.GetAt(GS_DEFAULT_TAV)->GetClampedLong(false), before);
    EXPECT_EQ(tavs.m_calls, (Calls{"redraw", "redraw"}));
    EXPECT_TRUE(restrictions.m_calls.empty());
    EXPECT_TRUE(m_app.m_queued.empty());
}

TEST_P(UndoTest, AnActionOfAnUnknownTypeSucceedsAndChangesNothing)
{
    const long before = CountAllRows(u"[DIDs]");
    CAction action(99, new CDIDObject, 5u);
    EXPECT_TRUE(action.Execute(true));
    EXPECT_EQ(CountAllRows(u"[DIDs]"), before);
}

INSTANTIATE_DATABASE_TEST(UndoTest);

} // namespace
} // namespace apptest

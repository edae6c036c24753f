#include "platform/base/MessageBox.h"
#include "res/StringTable.h"
#include "store/GeneralSetting.h"
#include "store/GeneralSettings.h"
#include "store/LocObject.h"
#include "store/LocResObject.h"
#include "store/TavObject.h"
#include "tests/app/OverviewFixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace apptest;

namespace {

using Calls = std::vector<std::string>;
constexpr UINT kQuestion = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2;

class OverviewDeleteTest : public OverviewTest {
protected:
    // Whether record nID of the overview's type is cached and not deleted.
    static bool IsActive(OverviewKind nKind, LONG nID)
    {
        const std::vector<LONG> rows = GetOverviewType(nKind).GetFirstFill();
        return std::find(rows.begin(), rows.end(), nID) != rows.end();
    }
    // Registers a recording overview in the type's slot.
    void Open(OverviewKind nKind, RecordingOverview& view) { m_app.*GetOverviewType(nKind).m_pSlot = &view; }
    void CloseAll()
    {
        for (int kind = 0; kind < OVERVIEW_COUNT; ++kind)
            m_app.*GetOverviewType(static_cast<OverviewKind>(kind)).m_pSlot = nullptr;
    }
    void TearDown() override
    {
        CloseAll();
        OverviewTest::TearDown();
    }
};

TEST_P(OverviewDeleteTest, TheAnswerToTheQuestionDecides)
{
    for (int kind = 0; kind < OVERVIEW_COUNT; ++kind) {
        const auto nKind = static_cast<OverviewKind>(kind);
        const COverviewType& type = GetOverviewType(nKind);
        SCOPED_TRACE(kind);
        const LONG nID = StoreRecord(nKind, u"Doomed");
        RecordingOverview view;
        Open(nKind, view);
        const size_t nActions = m_app.m_arrActions.size();
        m_messages.Clear();

        m_messages.Answer(IDNO);
        EXPECT_FALSE(type.Delete(m_app, nID));
        EXPECT_TRUE(IsActive(nKind, nID));
        EXPECT_EQ(m_app.m_arrActions.size(), nActions);
        EXPECT_TRUE(view.m_calls.empty());

        m_messages.Answer(IDYES);
        EXPECT_TRUE(type.Delete(m_app, nID));
        EXPECT_FALSE(IsActive(nKind, nID));
        EXPECT_EQ(m_app.m_arrActions.size(), nActions + 1);
        EXPECT_EQ(view.m_calls.front(), "remove " + std::to_string(nID));

        ASSERT_EQ(m_messages.Messages().size(), 2u);
        for (const auto& message : m_messages.Messages()) {
            EXPECT_EQ(message.text, LoadResString(type.m_nQuestionID));
            EXPECT_EQ(message.flags, kQuestion);
        }
        // The deletion reached the database: a restart lists it no more.
        ReloadCaches();
        EXPECT_FALSE(IsActive(nKind, nID));
        CloseAll();
    }
}

struct Users {
    bool did = false, intNr = false, mailbox = false, locStats = false, locList = false, webBox = false;
    bool deletedDID = false;
};

// A Tav still used by a DID, an internal number, a mailbox or as a location's statistics Tav is not
// deleted; the first of these in that order names the reason. A location's Tav list, a web contact
// and records deleted already do not hold it.
TEST_P(OverviewDeleteTest, ATavInUseIsRefusedWithTheFirstReasonInOrder)
{
    const struct {
        const char* what;
        Users users;
        UINT nRefusal;
    } cases[] = {
        { "every user", { true, true, true, true }, 172 },
        { "all but the DID", { false, true, true, true }, 173 },
        { "mailbox and location", { false, false, true, true }, 174 },
        { "statistics Tav of a location", { false, false, false, true }, 176 },
        { "only in a location's Tav list", { .locList = true }, 0 },
        { "a web contact", { .webBox = true }, 0 },
        { "a deleted DID", { .deletedDID = true }, 0 },
        { "nothing", {}, 0 },
    };
    const COverviewType& type = GetOverviewType(OVERVIEW_TAV);
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CString key = CString::FromUtf8("Tav " + std::to_string(n++));
        const LONG nTav = StoreRecord(OVERVIEW_TAV, key);
        CString tavText;
        tavText.Format(u"%ld", nTav);
        if (c.users.did || c.users.deletedDID) {
            const LONG nDID = StoreRecord(OVERVIEW_DID, key, nTav);
            if (c.users.deletedDID)
                StoreDeletion(OVERVIEW_DID, nDID);
        }
        if (c.users.intNr)
            StoreRecord(OVERVIEW_INT_NR, key, nTav);
        if (c.users.mailbox)
            StoreRecord(OVERVIEW_MAILBOX, key, nTav);
        if (c.users.locStats || c.users.locList) {
            CLocObject loc;
            loc.m_strName = key;
            if (c.users.locStats)
                loc.m_nTavIDToStoreStats = nTav;
            if (c.users.locList)
                loc.m_strTavIDs = tavText;
            ASSERT_TRUE(m_app.ApplyLocObject(loc));
        }
        if (c.users.webBox)
            StoreRecord(OVERVIEW_WEB_BOX, key, nTav);
        EXPECT_EQ(type.FindDeleteRefusal(nTav), c.nRefusal);

        // A refusal is shown and asks nothing; otherwise the question comes (answered No here).
        m_messages.Clear();
        m_messages.Answer(IDNO);
        EXPECT_FALSE(type.Delete(m_app, nTav));
        EXPECT_TRUE(CTavObject::m_Map.IsActive(nTav));
        ASSERT_EQ(m_messages.Messages().size(), 1u);
        const auto& shown = m_messages.Messages()[0];
        if (c.nRefusal) {
            EXPECT_EQ(shown.text, LoadResString(c.nRefusal));
            EXPECT_EQ(shown.flags, MB_OK);
        } else {
            EXPECT_EQ(shown.text, LoadResString(155));
            EXPECT_EQ(shown.flags, kQuestion);
        }
    }
}

TEST_P(OverviewDeleteTest, ARestrictionUsedByALocationIsRefused)
{
    const COverviewType& type = GetOverviewType(OVERVIEW_LOC_RES);
    const LONG nUsed = StoreRecord(OVERVIEW_LOC_RES, u"Used");
    const LONG nFormer = StoreRecord(OVERVIEW_LOC_RES, u"Formerly used");
    CLocObject user;
    user.m_strName = u"User";
    user.m_nRestrictionID = nUsed;
    ASSERT_TRUE(m_app.ApplyLocObject(user));
    CLocObject gone;
    gone.m_strName = u"Gone";
    gone.m_nRestrictionID = nFormer;
    ASSERT_TRUE(m_app.ApplyLocObject(gone));
    StoreDeletion(OVERVIEW_LOC, gone.m_nID);

    EXPECT_EQ(type.FindDeleteRefusal(nUsed), 175u);
    EXPECT_EQ(type.FindDeleteRefusal(nFormer), 0u);
    m_messages.Clear();
    EXPECT_FALSE(type.Delete(m_app, nUsed));
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_EQ(m_messages.Messages()[0].text, LoadResString(175));
    EXPECT_EQ(m_messages.Messages()[0].flags, MB_OK);
    EXPECT_TRUE(CLocResObject::m_Map.IsActive(nUsed));

    m_messages.Answer(IDYES);
    EXPECT_TRUE(type.Delete(m_app, nFormer));
    EXPECT_FALSE(CLocResObject::m_Map.IsActive(nFormer));
    // The other types refuse nothing.
    for (int kind = 0; kind < OVERVIEW_COUNT; ++kind) {
        if (kind != OVERVIEW_TAV && kind != OVERVIEW_LOC_RES) {
            EXPECT_TRUE(GetOverviewType(static_cast<OverviewKind>(kind)).m_refusals.empty()) << kind;
        }
    }
}

// Set As Default stores the record's id as the value of the type's setting, redraws its overview,
// and can be undone; when the setting cannot be saved, the database error and the type's own
// message are shown.
TEST_P(OverviewDeleteTest, SetAsDefaultStoresTheSettingOfTheType)
{
    const struct {
        OverviewKind kind;
        LONG nSetting;
        const char16_t* failed;
    } cases[] = {
        { OVERVIEW_TAV, GS_DEFAULT_TAV, u"Could not save Default Tav" },
        { OVERVIEW_LOC_RES, GS_DEFAULT_RESTRICTION_ID, u"Could not save Default Restriction" },
    };
    for (const auto& c : cases) {
        const COverviewType& type = GetOverviewType(c.kind);
        SCOPED_TRACE(c.kind);
        ASSERT_TRUE(type.HasDefault());
        const LONG nFirst = StoreRecord(c.kind, u"First");
        const LONG nSecond = StoreRecord(c.kind, u"Second");
        const LONG nBefore = GetSettingLong(c.nSetting, false);
        RecordingOverview view;
        Open(c.kind, view);

        EXPECT_TRUE(type.SetAsDefault(m_app, nSecond));
        EXPECT_EQ(GetSettingLong(c.nSetting, false), nSecond);
        EXPECT_TRUE(type.IsDefault(nSecond));
        EXPECT_FALSE(type.IsDefault(nFirst));
        EXPECT_EQ(view.m_calls, Calls { "redraw" });
        // The setting keeps what the settings define for it, and the value reached the database.
        CGeneralSetting defined(c.nSetting);
        {
            const CGeneralSetting* pCached = CGeneralSetting::m_Map.GetAt(c.nSetting);
            ASSERT_NE(pCached, nullptr);
            EXPECT_EQ(pCached->m_strName, defined.m_strName);
            EXPECT_EQ(pCached->m_nMin, defined.m_nMin);
            EXPECT_EQ(pCached->m_nMax, defined.m_nMax);
            EXPECT_EQ(pCached->m_bVisible, defined.m_bVisible);
            EXPECT_FALSE(pCached->m_bUseDefault);
        }
        ReloadCaches();
        EXPECT_EQ(GetSettingLong(c.nSetting, false), nSecond);

        m_app.OnEditUndo();
        EXPECT_EQ(GetSettingLong(c.nSetting, false), nBefore);

        m_messages.Clear();
        RefuseWrites(u"GeneralSettings");
        EXPECT_FALSE(type.SetAsDefault(m_app, nFirst));
        AllowWrites(u"GeneralSettings");
        ASSERT_EQ(m_messages.Messages().size(), 2u);
        EXPECT_NE(m_messages.Messages()[0].text.Find(u"CDBase::SaveGeneralSetting"), -1);
        EXPECT_EQ(m_messages.Messages()[1].text, CString(c.failed));
        EXPECT_EQ(m_messages.Messages()[1].flags, MB_OK);
        EXPECT_EQ(GetSettingLong(c.nSetting, false), nBefore);
        CloseAll();
    }
    for (int kind = 0; kind < OVERVIEW_COUNT; ++kind) {
        if (kind != OVERVIEW_TAV && kind != OVERVIEW_LOC_RES) {
            EXPECT_FALSE(GetOverviewType(static_cast<OverviewKind>(kind)).HasDefault()) << kind;
        }
    }
}

INSTANTIATE_DATABASE_TEST(OverviewDeleteTest);

} // namespace

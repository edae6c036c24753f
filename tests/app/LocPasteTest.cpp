#include "app/Action.h"
#include "app/LocPasteJob.h"
#include "app/LocPasteUI.h"
#include "platform/db/DBStatement.h"
#include "store/DBase.h"
#include "store/LocObject.h"
#include "store/StaticTools.h"
#include "store/TavObject.h"
#include "tests/app/AppFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace apptest {
namespace {

    using Calls = std::vector<std::string>;

    // Answers the paste's windows as a user would, and records what they were asked: "count",
    // "sheet <number> <CLI>", "run <count>" (cancelled after m_nCancelAfter batches: "cancel"),
    // "begin" and "end" of a batch, "stored i/n", "over". The sheet stores the clone as the
    // location page's OK does: it writes the Tav ids back joined by ", " and calls the apply
    // function.
    class ScriptedPasteUI : public ILocPasteUI {
    public:
        explicit ScriptedPasteUI(CMerivaneApp& app)
            : m_app(app)
        {
        }

        INT_PTR RunCountDialog(LONG& nCount) override
        {
            m_calls.push_back("count");
            EXPECT_EQ(nCount, 1);
            nCount = m_nCount;
            return m_countAnswer;
        }

        INT_PTR RunLocationSheet(CLocObject& clone) override
        {
            m_calls.push_back("sheet " + clone.m_strNumber.ToUtf8() + " " + clone.m_strCLI.ToUtf8());
            EXPECT_EQ(clone.m_nID, -1);
            if (m_sheetAnswer != IDOK)
                return m_sheetAnswer;
            if (m_edit)
                m_edit(clone);
            std::vector<LONG> ids;
            CStaticTools::FindTokensLong(clone.m_strTavIDs, u',', ids);
            CString text;
            for (LONG id : ids)
                text.AppendFormat(text.IsEmpty() ? u"%lu" : u", %lu", static_cast<DWORD>(id));
            clone.m_strTavIDs = text;
            EXPECT_TRUE(m_app.ApplyLocObject(clone));
            m_stored.push_back(clone.m_nID);
            return IDOK;
        }

        bool RunBatches(int nCount, const std::function<bool()>& storeBatch) override
        {
            m_calls.push_back("run " + std::to_string(nCount));
            for (int nBatch = 1; storeBatch(); ++nBatch)
                if (nBatch == m_nCancelAfter) {
                    m_calls.push_back("cancel");
                    return true;
                }
            return false;
        }
        void OnBatchBegin() override
        {
            m_calls.push_back("begin");
            if (m_onBatchBegin)
                m_onBatchBegin(++m_nBegun);
        }
        void OnBatchEnd() override
        {
            m_calls.push_back("end");
            if (m_onBatchEnd)
                m_onBatchEnd();
        }
        void OnCloneStored(int nClone, int nCount) override
        {
            m_calls.push_back("stored " + std::to_string(nClone) + "/" + std::to_string(nCount));
            if (m_onCloneStored)
                m_onCloneStored();
        }
        void OnPasteEnd() override { m_calls.push_back("over"); }

        CMerivaneApp& m_app;
        INT_PTR m_countAnswer = IDOK;
        LONG m_nCount = 1;
        INT_PTR m_sheetAnswer = IDOK;
        std::function<void(CLocObject&)> m_edit;
        int m_nCancelAfter = 0;
        // Called at the begin of batch n (1-based) and at the end of every batch.
        std::function<void(int)> m_onBatchBegin;
        std::function<void()> m_onBatchEnd;
        std::function<void()> m_onCloneStored;
        int m_nBegun = 0;
        Calls m_calls;
        std::vector<LONG> m_stored;
    };

    // Batches of n clones, never cut by time, for the length of a test.
    struct BatchLimits {
        explicit BatchLimits(int nClones) { CLocPasteJob::SetBatchLimits(nClones, 1000000000); }
        ~BatchLimits() { CLocPasteJob::SetBatchLimits(250, 100); }
    };

    class LocPasteTest : public AppTest {
    protected:
        // A batch ends at its count alone: the time cut would split batches on a busy machine.
        void SetUp() override
        {
            CLocPasteJob::SetBatchLimits(250, 3600000);
            AppTest::SetUp();
        }
        void TearDown() override
        {
            AppTest::TearDown();
            CLocPasteJob::SetBatchLimits(250, 100);
        }

        LONG AddLocation(const char16_t* name, const char16_t* number, const char16_t* cli = u"", LONG nType = 0,
            const CString& tavIDs = CString())
        {
            CLocObject loc;
            loc.m_strName = name;
            loc.m_strNumber = number;
            loc.m_strCLI = cli;
            loc.m_nLocationType = nType;
            loc.m_strTavIDs = tavIDs;
            EXPECT_TRUE(m_app.ApplyLocObject(loc));
            return loc.m_nID;
        }

        // The stored name and number of a location, as "name|number".
        std::string StoredRow(LONG nID)
        {
            CDatabase db;
            db.OpenEx(ConnectString(), CDatabase::noOdbcDialog);
            CDBStatement statement(db);
            statement.Execute(
                db.QuoteNames(u"SELECT [LocationName], [Number] FROM [Locations] WHERE [LocationID] = ?"), { nID });
            std::string row = statement.Fetch()
                ? statement.GetValue(0).AsText().ToUtf8() + "|" + statement.GetValue(1).AsText().ToUtf8()
                : "missing";
            statement.Close();
            return row;
        }

        // The stored locations whose name holds the placeholder.
        size_t PlaceholderRows()
        {
            return testsupport::QueryRows(
                ConnectString(), u"SELECT [LocationID] FROM [Locations] WHERE [LocationName] LIKE '%[ID]%'")
                .size();
        }

        static std::string DeskName(LONG nID) { return "Desk ID " + std::to_string(nID); }
        static CString DeskNameText(LONG nID) { return CString::FromUtf8(DeskName(nID)); }

        ScriptedPasteUI m_ui { m_app };
        BOOL m_bConfirmed = FALSE;
    };

    TEST_P(LocPasteTest, AcceptedUnchangedTheNextPasteStoresManyWithTheNextFreeNumbers)
    {
        const LONG nDesk = AddLocation(u"Desk", u"100");
        AddLocation(u"Other", u"103");
        CLocPasteJob::Copy(m_app, nDesk, m_bConfirmed);

        // The first paste shows the clone in the page with the next number; OK stores it.
        CLocPasteJob::Paste(m_app, m_bConfirmed, m_ui);
        EXPECT_EQ(m_ui.m_calls, (Calls { "begin", "sheet 101 ", "end", "over" }));
        ASSERT_EQ(m_ui.m_stored.size(), 1u);
        EXPECT_EQ(StoredRow(m_ui.m_stored[0]), DeskName(m_ui.m_stored[0]) + "|101");
        EXPECT_TRUE(m_bConfirmed);

        // Confirmed: the count dialog, then three clones without the page, 103 skipped.
        m_ui.m_calls.clear();
        m_ui.m_nCount = 3;
        const INT_PTR nCached = CLocObject::m_Map.GetCount();
        CLocPasteJob::Paste(m_app, m_bConfirmed, m_ui);
        EXPECT_EQ(m_ui.m_calls,
            (Calls { "count", "run 3", "begin", "stored 1/3", "stored 2/3", "stored 3/3", "end", "over" }));
        EXPECT_TRUE(m_bConfirmed);
        ASSERT_EQ(CLocObject::m_Map.GetCount(), nCached + 3);

        CLocObject::Loop loop;
        loop.Sort();
        std::vector<std::string> clones;
        while (loop.m_pos) {
            CLocObject* pLoc = loop.Next();
            if (pLoc->m_nID > m_ui.m_stored[0]) {
                EXPECT_EQ(pLoc->m_strName.ToUtf8(), DeskName(pLoc->m_nID));
                clones.push_back(StoredRow(pLoc->m_nID));
                EXPECT_EQ(clones.back(), DeskName(pLoc->m_nID) + "|" + pLoc->m_strNumber.ToUtf8());
            }
        }
        ASSERT_EQ(clones.size(), 3u);
        const char* numbers[] = { "102", "104", "105" };
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(clones[i].substr(clones[i].find('|') + 1), numbers[i]);
        EXPECT_TRUE(m_messages.Messages().empty());
    }

    TEST_P(LocPasteTest, TheCliCountsUpForTheExternalTypesOnlyAgainstEveryType)
    {
        // A regular phone already has the next CLI: the external clones skip it all the same.
        AddLocation(u"Regular", u"", u"0301001", 0);
        for (LONG nType = 0; nType <= 7; ++nType) {
            CString name;
            name.Format(u"Type %ld", nType);
            CString number;
            number.Format(u"%ld00", nType + 1);
            const LONG nID = AddLocation(name, number, u"0301000", nType);
            CLocPasteJob job(nID);
            CLocObject clone;
            ASSERT_EQ(job.MakeClone(clone), CLocPasteJob::CLONE_MADE) << nType;
            EXPECT_EQ(clone.m_nID, -1);
            EXPECT_EQ(clone.m_strName, name + u" ID [ID]");
            EXPECT_EQ(clone.m_strCLI, CString(nType > 1 ? u"0301002" : u"0301000")) << nType;
            // Every field but id, name, number and CLI is the source's.
            CLocObject proposal(clone);
            proposal.m_strNumber = number;
            proposal.m_strCLI = u"0301000";
            EXPECT_TRUE(proposal.IsEqualExceptName(*CLocObject::m_Map.GetAt(nID))) << nType;
        }
    }

    TEST_P(LocPasteTest, ADirectCloneWithoutAFreeNumberOrCliStopsThePasteWithAMessage)
    {
        struct Case {
            const char16_t* number;
            const char16_t* cli;
            LONG nType;
            const char16_t* message;
        };
        const Case cases[] = {
            { u"Reception", u"", 0,
                u"The number 'Reception' is used by another location and cannot be counted up to a free one: the "
                u"paste stopped. 0 of 3 locations were pasted." },
            { u"200", u"withheld", 3,
                u"The CLI 'withheld' is used by another location and cannot be counted up to a free one: the paste "
                u"stopped. 0 of 3 locations were pasted." },
            // Types 0 and 1 keep their CLI: nothing to make free.
            { u"300", u"withheld", 1, nullptr },
        };
        for (const Case& c : cases) {
            m_messages.Clear();
            m_ui.m_calls.clear();
            const LONG nSource = AddLocation(u"Desk", c.number, c.cli, c.nType);
            const INT_PTR nCached = CLocObject::m_Map.GetCount();
            CLocPasteJob job(nSource);
            const int nStored = job.PasteDirect(m_app, 3, m_ui);
            if (!c.message) {
                EXPECT_EQ(nStored, 3);
                EXPECT_TRUE(m_messages.Messages().empty());
                continue;
            }
            EXPECT_EQ(nStored, 0) << CString(c.number);
            EXPECT_EQ(CLocObject::m_Map.GetCount(), nCached);
            EXPECT_EQ(m_ui.m_calls, (Calls { "run 3", "begin", "end", "over" }));
            ASSERT_EQ(m_messages.Messages().size(), 1u);
            EXPECT_EQ(m_messages.Messages()[0].text, CString(c.message));
        }
    }

    TEST_P(LocPasteTest, AFailedStoreStopsThePasteWithItsOneMessageAndTheCount)
    {
        // Cached only: a name the table cannot hold makes every save fail.
        auto* pSource = new CLocObject;
        pSource->m_nID = 9000;
        pSource->m_strName = CString(u'x', 300);
        pSource->m_strNumber = u"100";
        CLocObject::m_Map.Add(pSource);
        const long nRows = CountAllRows(u"[Locations]");
        CLocPasteJob job(9000);
        EXPECT_EQ(job.PasteDirect(m_app, 3, m_ui), 0);
        EXPECT_EQ(m_ui.m_calls, (Calls { "run 3", "begin", "end", "over" }));
        ASSERT_EQ(m_messages.Messages().size(), 1u);
        const CString& text = m_messages.Messages()[0].text;
        EXPECT_NE(text.Find(u"in CDBase::SaveLocObject"), -1) << text;
        EXPECT_NE(text.Find(u"\n\nThe paste stopped. 0 of 3 locations were pasted."), -1) << text;
        EXPECT_EQ(CountAllRows(u"[Locations]"), nRows);
    }

    TEST_P(LocPasteTest, OfTwentyClonesOneRefusedByTheDatabaseStopsThePasteWithOneMessage)
    {
        const LONG nDesk = AddLocation(u"Desk", u"100");
        RefuseChanges(u"[Locations]", u"INSERT", u"NEW.Number = '105'");
        const long nRows = CountAllRows(u"[Locations]");
        CLocPasteJob job(nDesk);
        EXPECT_EQ(job.PasteDirect(m_app, 20, m_ui), 4);
        ASSERT_EQ(m_messages.Messages().size(), 1u);
        const CString& text = m_messages.Messages()[0].text;
        EXPECT_NE(text.Find(u"change refused"), -1) << text;
        EXPECT_NE(text.Find(u"4 of 20 locations were pasted."), -1) << text;
        EXPECT_EQ(CountAllRows(u"[Locations]"), nRows + 4);
        EXPECT_EQ(m_app.m_arrActions.size(), 5u);
    }

    TEST_P(LocPasteTest, APasteOfFiveWhoseThirdRenameFailsStoresNoPlaceholderAndSaysSo)
    {
        const LONG nDesk = AddLocation(u"Desk", u"100");
        // The clones take the next ids: the third one's naming is refused.
        CString condition;
        condition.Format(u"NEW.LocationID = %ld", nDesk + 3);
        RefuseChanges(u"[Locations]", u"UPDATE", condition);
        CLocPasteJob job(nDesk);
        EXPECT_EQ(job.PasteDirect(m_app, 5, m_ui), 2);
        ASSERT_EQ(m_messages.Messages().size(), 1u);
        EXPECT_NE(m_messages.Messages()[0].text.Find(u"2 of 5 locations were pasted."), -1)
            << m_messages.Messages()[0].text;
        EXPECT_EQ(PlaceholderRows(), 0u);
        EXPECT_EQ(CountRows(u"[Locations]", u"[LocationID]", nDesk + 3), 0);
        for (LONG nID : { nDesk + 1, nDesk + 2 })
            EXPECT_EQ(StoredRow(nID), DeskName(nID) + "|" + std::to_string(100 + nID - nDesk));
        // What was stored is what the cache and the undo list hold: one step a clone.
        EXPECT_FALSE(CLocObject::m_Map.Exists(nDesk + 3));
        EXPECT_EQ(m_app.m_arrActions.size(), 3u);
    }

    TEST_P(LocPasteTest, ANewLocationNamedWithItsIdIsOneStepAndALongNameFitsAtOnce)
    {
        // 43 characters and " ID [ID]" do not fit the 50 of the column; with the id they do.
        const CString name = CString(u'x', 43) + u" ID [ID]";
        CLocObject loc;
        loc.m_strName = name;
        ASSERT_TRUE(m_app.ApplyLocObject(loc));
        CString expected;
        expected.Format(u"%s ID %ld", CString(u'x', 43), loc.m_nID);
        EXPECT_EQ(loc.m_strName, expected);
        EXPECT_EQ(CLocObject::m_Map.GetAt(loc.m_nID)->m_strName, expected);
        EXPECT_EQ(StoredRow(loc.m_nID), expected.ToUtf8() + "|");
        EXPECT_EQ(m_app.m_arrActions.size(), 1u);
        EXPECT_EQ(m_app.m_queued.size(), 1u);
        EXPECT_TRUE(m_messages.Messages().empty());

        // Undone in one step: the location is gone entirely.
        m_app.OnEditUndo();
        EXPECT_EQ(CountRows(u"[Locations]", u"[LocationID]", loc.m_nID), 0);
        EXPECT_FALSE(CLocObject::m_Map.IsActive(loc.m_nID));
        EXPECT_FALSE(m_app.CanUndo());
    }

    TEST_P(LocPasteTest, AFailingNameWithTheIdFailsTheApplyWithOneMessageAndStoresNothing)
    {
        RefuseChanges(u"[Locations]", u"UPDATE", u"1 = 1");
        const long nRows = CountAllRows(u"[Locations]");
        CLocObject loc;
        loc.m_strName = u"Desk [ID]";
        EXPECT_FALSE(m_app.ApplyLocObject(loc));
        EXPECT_EQ(loc.m_nID, -1);
        EXPECT_EQ(loc.m_strName, CString(u"Desk [ID]"));
        EXPECT_EQ(CountAllRows(u"[Locations]"), nRows);
        ASSERT_EQ(m_messages.Messages().size(), 1u);
        EXPECT_NE(m_messages.Messages()[0].text.Find(u"in CDBase::SaveLocObject"), -1);
        EXPECT_TRUE(m_app.m_arrActions.empty());
        EXPECT_TRUE(m_app.m_queued.empty());
    }

    TEST_P(LocPasteTest, ACloneNameAnotherLocationHasIsCountedOn)
    {
        const LONG nDesk = AddLocation(u"Desk", u"100");
        // The clone will take the id after this one, whose name already is the clone's.
        const LONG nTaken = AddLocation(DeskNameText(nDesk + 2), u"");
        ASSERT_EQ(nTaken, nDesk + 1);
        CLocPasteJob job(nDesk);
        EXPECT_EQ(job.PasteDirect(m_app, 2, m_ui), 2);
        EXPECT_EQ(StoredRow(nDesk + 2), DeskName(nDesk + 2) + " (2)|101");
        EXPECT_EQ(StoredRow(nDesk + 3), DeskName(nDesk + 3) + "|102");
        // Through the page's apply the same.
        CLocObject single;
        single.m_strName = u"Desk ID [ID]";
        CLocObject taken;
        taken.m_strName = DeskNameText(nDesk + 5);
        ASSERT_TRUE(m_app.ApplyLocObject(taken));
        ASSERT_TRUE(m_app.ApplyLocObject(single));
        ASSERT_EQ(single.m_nID, nDesk + 5);
        EXPECT_EQ(single.m_strName.ToUtf8(), DeskName(nDesk + 5) + " (2)");
        EXPECT_TRUE(m_messages.Messages().empty());
    }

    TEST_P(LocPasteTest, TheVoipCountUpStopsAtTheLastAddressThatFits)
    {
        const LONG nDesk = AddLocation(u"Desk", u"1234@10.1.2.253", u"", 4);
        CLocPasteJob job(nDesk);
        EXPECT_EQ(job.PasteDirect(m_app, 5, m_ui), 2);
        EXPECT_EQ(StoredRow(nDesk + 2), DeskName(nDesk + 2) + "|1234@10.1.2.255");
        ASSERT_EQ(m_messages.Messages().size(), 1u);
        EXPECT_EQ(m_messages.Messages()[0].text,
            CString(u"The IP address cannot be counted up beyond 10.1.2.255: the paste stopped. 2 of 5 locations "
                    u"were pasted."));

        // From the last address the page is not even shown.
        m_messages.Clear();
        m_ui.m_calls.clear();
        const LONG nLast = nDesk + 2;
        CLocPasteJob::Copy(m_app, nLast, m_bConfirmed);
        CLocPasteJob::Paste(m_app, m_bConfirmed, m_ui);
        EXPECT_EQ(m_ui.m_calls, (Calls { "begin", "end", "over" }));
        ASSERT_EQ(m_messages.Messages().size(), 1u);
        EXPECT_NE(m_messages.Messages()[0].text.Find(u"beyond 10.1.2.255: the paste stopped. 0 of 1"), -1);
        // Other kinds of number count up as ever.
        const LONG nPhone = AddLocation(u"Phone", u"1234@10.1.2.255", u"", 0);
        CLocPasteJob phone(nPhone);
        EXPECT_EQ(phone.PasteDirect(m_app, 1, m_ui), 1);
        EXPECT_EQ(StoredRow(nPhone + 1), "Phone ID " + std::to_string(nPhone + 1) + "|1234@10.1.2.256");
    }

    TEST_P(LocPasteTest, ACancelledPasteKeepsWhatWasStored)
    {
        CLocPasteJob::SetBatchLimits(2, 3600000);
        const LONG nDesk = AddLocation(u"Desk", u"100");
        const long nRows = CountAllRows(u"[Locations]");
        m_ui.m_nCancelAfter = 2;
        CLocPasteJob job(nDesk);
        EXPECT_EQ(job.PasteDirect(m_app, 10, m_ui), 4);
        EXPECT_EQ(m_ui.m_calls,
            (Calls { "run 10", "begin", "stored 1/10", "stored 2/10", "end", "begin", "stored 3/10", "stored 4/10",
                "end", "cancel", "over" }));
        EXPECT_EQ(CountAllRows(u"[Locations]"), nRows + 4);
        EXPECT_EQ(m_app.m_arrActions.size(), 5u);
        EXPECT_TRUE(m_messages.Messages().empty());
    }

    // Two Tav databases reached by whole connect strings, so that the location's Tav list is synced.
    class LocPasteTavTest : public LocPasteTest {
    protected:
        void SetUp() override
        {
            LocPasteTest::SetUp();
            if (IsSkipped() || HasFatalFailure())
                return;
            CString ids;
            for (int i = 0; i < 2; ++i) {
                CString name;
                name.Format(u"Tav %d", i);
                const LONG nTav = AddTavDatabase(name, TavConnect(i));
                ASSERT_NE(nTav, -1);
                ids.AppendFormat(i ? u",%ld" : u"%ld", nTav);
            }
            // As the database gives them: joined by ",".
            m_nDesk = AddLocation(u"Desk", u"100", u"", 0, ids);
            CLocPasteJob::Copy(m_app, m_nDesk, m_bConfirmed);
        }

        CString TavConnect(int i) const
        {
            return u"Driver=SQLite3;Database=" + CString::FromUtf8(m_dir.File("tav" + std::to_string(i)));
        }
        // The names in the AllowedLocations of Tav database i, by location id.
        std::vector<std::string> TavNames(int i)
        {
            return testsupport::QueryRows(
                TavConnect(i), u"SELECT LocationName FROM AllowedLocations ORDER BY LocationID");
        }
        // The names of the active locations after the desk, as the cache holds them and as the
        // main database does; both by id.
        std::vector<std::string> CachedClones()
        {
            std::vector<std::string> names;
            CLocObject::Loop loop;
            loop.Sort();
            while (loop.m_pos)
                if (CLocObject* p = loop.Next(); p->m_nID > m_nDesk)
                    names.push_back(p->m_strName.ToUtf8());
            return names;
        }
        std::vector<std::string> StoredClones()
        {
            return testsupport::QueryRows(ConnectString(),
                u"SELECT [LocationName] FROM [Locations] WHERE [LocationID] > ? ORDER BY [LocationID]", { m_nDesk });
        }

        testsupport::TempDir m_dir;
        LONG m_nDesk = -1;
    };

    TEST_P(LocPasteTavTest, UndoAfterAPasteOfFiveTakesFiveStepsAndNoStepLeavesAPlaceholderAnywhere)
    {
        CLocPasteJob job(m_nDesk);
        ASSERT_EQ(job.PasteDirect(m_app, 5, m_ui), 5);
        std::vector<std::string> clones;
        for (LONG nID = m_nDesk + 1; nID <= m_nDesk + 5; ++nID)
            clones.push_back(DeskName(nID));
        EXPECT_EQ(CachedClones(), clones);
        EXPECT_EQ(StoredClones(), clones);
        std::vector<std::string> allowed { "Desk" };
        allowed.insert(allowed.end(), clones.begin(), clones.end());
        EXPECT_EQ(TavNames(0), allowed);
        EXPECT_EQ(TavNames(1), allowed);
        EXPECT_EQ(m_app.m_queued.size(), 2u + 1u + 5u);

        for (int nStep = 1; nStep <= 5; ++nStep) {
            SCOPED_TRACE(nStep);
            m_app.OnEditUndo();
            clones.pop_back();
            allowed.pop_back();
            EXPECT_EQ(CachedClones(), clones);
            EXPECT_EQ(StoredClones(), clones);
            EXPECT_EQ(TavNames(0), allowed);
            EXPECT_EQ(TavNames(1), allowed);
        }
        // The step before the paste is the desk's own.
        EXPECT_EQ(static_cast<CLocObject*>(m_app.m_arrActions[m_app.m_nUndoCursor - 1]->m_pState)->m_nID, m_nDesk);
        EXPECT_TRUE(m_messages.Messages().empty());
    }

    TEST_P(LocPasteTavTest, ATavDatabaseThatCannotBeReachedIsReportedOncePerPaste)
    {
        CTavObject gone;
        gone.m_strName = u"Gone";
        gone.m_strDSN = u"MerivaneNoSuchTavSource";
        ASSERT_TRUE(m_app.ApplyTavObject(gone));
        CLocObject desk(*CLocObject::m_Map.GetAt(m_nDesk));
        desk.m_strTavIDs.AppendFormat(u",%ld", gone.m_nID);
        ASSERT_TRUE(m_app.ApplyLocObject(desk));
        ASSERT_EQ(m_messages.Messages().size(), 1u);
        m_messages.Clear();

        CLocPasteJob job(m_nDesk);
        EXPECT_EQ(job.PasteDirect(m_app, 5, m_ui), 5);
        ASSERT_EQ(m_messages.Messages().size(), 1u);
        EXPECT_NE(m_messages.Messages()[0].text.Find(u"in CLocPage::OnApply\n5 of the pasted locations are missing "
                                                     u"from the AllowedLocations of the TAV 'Gone'."),
            -1)
            << m_messages.Messages()[0].text;
        // The locations are stored, and the Tav databases that can be reached know them.
        EXPECT_EQ(StoredClones().size(), 5u);
        EXPECT_EQ(TavNames(0).size(), 6u);
        EXPECT_EQ(TavNames(1).size(), 6u);
        // The next paste tries it again.
        m_messages.Clear();
        CLocPasteJob next(m_nDesk);
        EXPECT_EQ(next.PasteDirect(m_app, 2, m_ui), 2);
        EXPECT_EQ(m_messages.Messages().size(), 1u);
    }

    // A batch that the database loses, however it loses it, reaches neither the cache, the
    // overview, the undo list nor the Tav databases, and the message names its first error. The
    // paste of 20 goes in batches of 5; the second batch (numbers 106 to 110) meets the fault.
    TEST_P(LocPasteTavTest, ABatchTheDatabaseLostIsNotShownAndTheMessageNamesItsFirstError)
    {
        struct Case {
            const char* name;
            testsupport::TestEngine engine;
            const char16_t* firstError;
        };
        const Case cases[] = {
            // Another program reads the file across the commit (the driver waits briefly).
            { "file held by a reader", testsupport::TestEngine::SQLite, u"database is locked" },
            // The whole transaction ends at the third clone, as on a full disk.
            { "transaction ended inside", testsupport::TestEngine::SQLite, u"disk full" },
            // The server ends the connection at the third clone.
            { "connection terminated", testsupport::TestEngine::PostgreSQL, u"terminating connection" },
            // A constraint checked only at the commit refuses it.
            { "commit refused", testsupport::TestEngine::PostgreSQL, u"refused at commit" },
        };
        int nDone = 0;
        for (const Case& c : cases) {
            if (c.engine != Engine())
                continue;
            SCOPED_TRACE(c.name);
            // Each case's paste counts on from the numbers of the cases before it.
            CString strFault;
            strFault.Format(u"'%d'", 100 + 5 * nDone + 8);
            CDatabase reader;
            const CString strTable = u"[Locations]";
            CDatabase setup;
            setup.OpenEx(ConnectString(), CDatabase::noOdbcDialog);
            const CString table = setup.QuoteName(strTable);
            if (std::string(c.name) == "file held by a reader") {
                CDBase::SetConnectString(ConnectString() + u";Timeout=200");
                m_ui.m_onBatchBegin = [&](int nBatch) {
                    if (nBatch != 2)
                        return;
                    reader.OpenEx(ConnectString() + u";Timeout=200", CDatabase::noOdbcDialog);
                    reader.BeginTrans();
                    reader.ExecuteSQL(u"SELECT COUNT(*) FROM " + table);
                };
                m_ui.m_onBatchEnd = [&] {
                    if (reader.IsOpen())
                        reader.Close();
                };
            } else if (std::string(c.name) == "transaction ended inside") {
                setup.ExecuteSQL(u"CREATE TRIGGER end_all BEFORE INSERT ON " + table + u" WHEN NEW.Number = " + strFault
                    + u" BEGIN SELECT RAISE(ROLLBACK, 'disk full stand-in'); END");
            } else if (std::string(c.name) == "connection terminated") {
                setup.ExecuteSQL(u"CREATE OR REPLACE FUNCTION end_me() RETURNS trigger LANGUAGE plpgsql AS "
                                 u"$$ BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NEW; END $$");
                setup.ExecuteSQL(u"CREATE TRIGGER end_me BEFORE INSERT ON " + table
                    + u" FOR EACH ROW WHEN (NEW.Number = " + strFault + u") EXECUTE FUNCTION end_me()");
            } else {
                setup.ExecuteSQL(u"CREATE OR REPLACE FUNCTION refuse_at_commit() RETURNS trigger LANGUAGE plpgsql AS "
                                 u"$$ BEGIN RAISE EXCEPTION 'refused at commit'; END $$");
                setup.ExecuteSQL(u"CREATE CONSTRAINT TRIGGER refuse_at_commit AFTER INSERT ON " + table
                    + u" DEFERRABLE INITIALLY DEFERRED FOR EACH ROW WHEN (NEW.Number = " + strFault
                    + u") "
                      u"EXECUTE FUNCTION refuse_at_commit()");
            }
            setup.Close();

            RecordingOverview overview;
            m_app.m_pLocView = &overview;
            const size_t nActions = m_app.m_arrActions.size();
            BatchLimits limits(5);
            CLocPasteJob job(m_nDesk);
            const int nStored = job.PasteDirect(m_app, 20, m_ui);
            m_app.m_pLocView = nullptr;
            m_ui.m_onBatchBegin = nullptr;
            m_ui.m_onBatchEnd = nullptr;
            m_ui.m_nBegun = 0;
            CDBase::SetConnectString(ConnectString());
            ++nDone;
            setup.OpenEx(ConnectString(), CDatabase::noOdbcDialog);
            for (const char16_t* trigger : { u"end_all", u"end_me", u"refuse_at_commit" })
                setup.ExecuteSQL(CString(u"DROP TRIGGER IF EXISTS ") + trigger
                    + (Engine() == testsupport::TestEngine::PostgreSQL ? u" ON " + table : CString()));
            setup.Close();

            EXPECT_EQ(nStored, 5);
            const std::vector<std::string> stored = StoredClones();
            EXPECT_EQ(CachedClones(), stored);
            EXPECT_EQ(stored.size(), 5u * nDone);
            std::vector<std::string> allowed { "Desk" };
            allowed.insert(allowed.end(), stored.begin(), stored.end());
            EXPECT_EQ(TavNames(0), allowed);
            EXPECT_EQ(TavNames(1), allowed);
            EXPECT_EQ(std::count_if(overview.m_calls.begin(), overview.m_calls.end(),
                          [](const std::string& call) { return call.rfind("add ", 0) == 0; }),
                5);
            EXPECT_EQ(m_app.m_arrActions.size(), nActions + 5);
            ASSERT_EQ(m_messages.Messages().size(), 1u);
            const CString& text = m_messages.Messages()[0].text;
            EXPECT_NE(text.Find(c.firstError), -1) << text;
            EXPECT_NE(text.Find(u"5 of 20 locations were pasted."), -1) << text;
            m_messages.Clear();
        }
        EXPECT_EQ(nDone, 2);
    }

    // Each Tav database takes a batch's rows together: while the rows go in, another connection
    // sees whole batches only, so a kill leaves no part of one.
    TEST_P(LocPasteTavTest, ATavDatabaseTakesTheRowsOfABatchAllTogether)
    {
        BatchLimits limits(4);
        std::vector<size_t> seen;
        m_ui.m_onCloneStored = [&] { seen.push_back(TavNames(1).size() - 1); };
        CLocPasteJob job(m_nDesk);
        EXPECT_EQ(job.PasteDirect(m_app, 10, m_ui), 10);
        m_ui.m_onCloneStored = nullptr;
        EXPECT_EQ(seen, (std::vector<size_t> { 0, 0, 0, 0, 4, 4, 4, 4, 8, 8 }));
        EXPECT_EQ(TavNames(0).size(), 11u);
        EXPECT_EQ(TavNames(1).size(), 11u);
        EXPECT_TRUE(m_messages.Messages().empty());
    }

    // A further Tav database for a fault, added to the desk's Tav list: a SQLite file of its own,
    // or on PostgreSQL this test's own database. Each holds the desk's row once it is added.
    class LocPasteFaultyTavTest : public LocPasteTavTest {
    protected:
        void TearDown() override
        {
            m_ui.m_onBatchBegin = nullptr;
            m_ui.m_onBatchEnd = nullptr;
            LocPasteTavTest::TearDown();
        }

        // The Tav "Faulty" on connect, its table made anew. The desk's Tav list takes it on.
        void AddFaultyTav(const CString& connect)
        {
            m_faultyConnect = connect;
            const LONG nTav = AddTavDatabase(u"Faulty", connect);
            ASSERT_NE(nTav, -1);
            CLocObject desk(*CLocObject::m_Map.GetAt(m_nDesk));
            m_strDeskTavs = desk.m_strTavIDs;
            desk.m_strTavIDs.AppendFormat(u",%ld", nTav);
            ASSERT_TRUE(m_app.ApplyLocObject(desk));
            ASSERT_EQ(FaultyNames(), std::vector<std::string> { "Desk" });
        }
        // The desk leaves the Tav again (and so does its row).
        void DropFaultyTav()
        {
            CLocObject desk(*CLocObject::m_Map.GetAt(m_nDesk));
            desk.m_strTavIDs = m_strDeskTavs;
            EXPECT_TRUE(m_app.ApplyLocObject(desk));
        }
        std::vector<std::string> FaultyNames()
        {
            return testsupport::QueryRows(
                m_faultyConnect, u"SELECT [LocationName] FROM [AllowedLocations] ORDER BY [LocationID]");
        }
        // The id the next location will get: ids are never given twice.
        static LONG NextLocationID()
        {
            LONG nLast = 0;
            CLocObject::Loop loop(true);
            while (loop.m_pos)
                nLast = std::max(nLast, loop.Next()->m_nID);
            return nLast + 1;
        }
        CString SQLiteTavConnect(const std::string& name)
        {
            // A lock held by another connection is given up after 200 ms.
            return u"Driver=SQLite3;Database=" + CString::FromUtf8(m_dir.File(name)) + u";Timeout=200";
        }

        CString m_faultyConnect;
        CString m_strDeskTavs;
    };

    // A Tav database that fails for one batch of a paste (eight clones in batches of two, the
    // second batch meets the fault) misses that batch alone: each later batch tries it again.
    // The paste's one closing message gives its first error and counts what it misses.
    TEST_P(LocPasteFaultyTavTest, ATavThatFailsInTheSecondOfFourBatchesMissesThatBatchAloneAndIsCounted)
    {
        enum Fault { WRITER, READER, TERMINATED, COMMIT_REFUSED };
        struct Case {
            const char* name;
            Fault fault;
            const char16_t* firstError;
        };
        const Case cases[] = {
            // Another program writes the Tav's file for the span of the batch.
            { "file held by a writer", WRITER, u"database is locked" },
            // Another program reads it across the batch: the batch's commit cannot go through.
            { "file held by a reader", READER, u"database is locked" },
            // The Tav's server ends the Tav's connection as the batch begins.
            { "backend terminated", TERMINATED, nullptr },
            // A constraint checked at the commit refuses the batch.
            { "commit refused", COMMIT_REFUSED, u"refused at commit" },
        };
        const bool bPostgres = Engine() == testsupport::TestEngine::PostgreSQL;
        int nCase = 0;
        for (const Case& c : cases) {
            const bool bServerFault = c.fault == TERMINATED || c.fault == COMMIT_REFUSED;
            if (bServerFault && !bPostgres)
                continue;
            SCOPED_TRACE(c.name);
            ++nCase;
            const CString connect = !bServerFault ? SQLiteTavConnect("faulty" + std::to_string(nCase))
                : c.fault == TERMINATED           ? ConnectString() + u";pqopt={application_name=merivane_faulty_tav}"
                                                  : ConnectString();
            AddFaultyTav(connect);
            if (HasFatalFailure())
                return;
            CDatabase other;
            if (c.fault == COMMIT_REFUSED) {
                other.OpenEx(connect, CDatabase::noOdbcDialog);
                other.ExecuteSQL(u"DROP TABLE IF EXISTS refuse_now");
                other.ExecuteSQL(u"CREATE TABLE refuse_now (x integer)");
                other.ExecuteSQL(u"CREATE OR REPLACE FUNCTION refuse_tav_commit() RETURNS trigger LANGUAGE plpgsql AS "
                                 u"$$ BEGIN IF EXISTS (SELECT 1 FROM refuse_now) THEN RAISE EXCEPTION 'refused at "
                                 u"commit'; END IF; RETURN NULL; END $$");
                other.ExecuteSQL(u"CREATE CONSTRAINT TRIGGER refuse_tav_commit AFTER INSERT ON "
                    + other.QuoteName(u"AllowedLocations")
                    + u" DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION refuse_tav_commit()");
            }
            m_ui.m_onBatchBegin = [&](int nBatch) {
                if (nBatch != 2)
                    return;
                switch (c.fault) {
                case WRITER:
                case READER:
                    other.OpenEx(connect, CDatabase::noOdbcDialog);
                    other.BeginTrans();
                    other.ExecuteSQL(c.fault == WRITER ? u"INSERT INTO AllowedLocations (LocationID) VALUES (-1)"
                                                       : u"SELECT COUNT(*) FROM AllowedLocations");
                    break;
                case TERMINATED:
                    // The connection the Tav kept from the first batch; gone when this returns.
                    EXPECT_EQ(testsupport::QueryRows(ConnectString(),
                                  u"SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity WHERE datname = "
                                  u"current_database() AND application_name = 'merivane_faulty_tav'"),
                        std::vector<std::string> { "1" });
                    break;
                case COMMIT_REFUSED:
                    other.ExecuteSQL(u"INSERT INTO refuse_now VALUES (1)");
                    break;
                }
            };
            m_ui.m_onBatchEnd = [&] {
                if (m_ui.m_nBegun != 2)
                    return;
                if (c.fault == COMMIT_REFUSED)
                    other.ExecuteSQL(u"DELETE FROM refuse_now");
                else if (other.IsOpen())
                    other.Close();
            };
            const LONG nFirst = NextLocationID();
            BatchLimits limits(2);
            CLocPasteJob job(m_nDesk);
            const int nStored = job.PasteDirect(m_app, 8, m_ui);
            m_ui.m_onBatchBegin = nullptr;
            m_ui.m_onBatchEnd = nullptr;
            m_ui.m_nBegun = 0;
            if (other.IsOpen())
                other.Close();

            EXPECT_EQ(nStored, 8);
            std::vector<std::string> expected { "Desk" };
            for (LONG nID = nFirst; nID < nFirst + 8; ++nID)
                if (nID - nFirst != 2 && nID - nFirst != 3)
                    expected.push_back(DeskName(nID));
            EXPECT_EQ(FaultyNames(), expected);
            // The other Tav databases have every row.
            std::vector<std::string> all { "Desk" };
            const std::vector<std::string> stored = StoredClones();
            all.insert(all.end(), stored.begin(), stored.end());
            EXPECT_EQ(TavNames(0), all);
            EXPECT_EQ(TavNames(1), all);
            ASSERT_EQ(m_messages.Messages().size(), 1u);
            const CString& text = m_messages.Messages()[0].text;
            if (c.firstError) {
                EXPECT_NE(text.Find(c.firstError), -1) << text;
            }
            EXPECT_EQ(text.Find(u"Database error '"), 0) << text;
            EXPECT_NE(text.Find(u"' in CLocPage::OnApply\n2 of the pasted locations are missing from the "
                                u"AllowedLocations of the TAV 'Faulty'."),
                -1)
                << text;
            EXPECT_EQ(text.Find(u"paste stopped"), -1) << text;
            m_messages.Clear();
            DropFaultyTav();
            EXPECT_TRUE(m_messages.Messages().empty());
            m_messages.Clear();
        }
        EXPECT_EQ(nCase, bPostgres ? 4 : 2);
    }

    // A Tav database that refuses one clone's row keeps the rows of its batch before it: each
    // location's rows are a part of their own in the batch's transaction, also where the driver
    // leaves the transaction of a failed statement aborted (psqlODBC with Protocol=7.4-0). The
    // rest of that batch is missed, the next batch goes in, and the message counts the two.
    TEST_P(LocPasteFaultyTavTest, ATavThatRefusesOneRowKeepsTheRowsOfItsBatchBeforeIt)
    {
        const bool bPostgres = Engine() == testsupport::TestEngine::PostgreSQL;
        for (const bool bServer : { false, true }) {
            if (bServer && !bPostgres)
                continue;
            SCOPED_TRACE(bServer ? "PostgreSQL Tav" : "SQLite Tav");
            const CString connect = bServer ? ConnectString() + u";Protocol=7.4-0" : SQLiteTavConnect("refusing");
            AddFaultyTav(connect);
            if (HasFatalFailure())
                return;
            // The third clone's row is refused.
            const LONG nFirst = NextLocationID();
            CString refused;
            refused.Format(u"%ld", nFirst + 2);
            CDatabase db;
            db.OpenEx(connect, CDatabase::noOdbcDialog);
            const CString table = db.QuoteName(u"AllowedLocations");
            const CString column = db.QuoteName(u"LocationID");
            if (bServer) {
                db.ExecuteSQL(u"CREATE OR REPLACE FUNCTION refuse_row() RETURNS trigger LANGUAGE plpgsql AS "
                              u"$$ BEGIN RAISE EXCEPTION 'row refused'; END $$");
                db.ExecuteSQL(u"CREATE TRIGGER refuse_row BEFORE INSERT ON " + table + u" FOR EACH ROW WHEN (NEW."
                    + column + u" = " + refused + u") EXECUTE FUNCTION refuse_row()");
            } else {
                db.ExecuteSQL(u"CREATE TRIGGER refuse_row BEFORE INSERT ON " + table + u" WHEN NEW." + column + u" = "
                    + refused + u" BEGIN SELECT RAISE(ABORT, 'row refused'); END");
            }
            db.Close();

            BatchLimits limits(4);
            CLocPasteJob job(m_nDesk);
            EXPECT_EQ(job.PasteDirect(m_app, 8, m_ui), 8);
            std::vector<std::string> expected { "Desk", DeskName(nFirst), DeskName(nFirst + 1) };
            for (LONG nID = nFirst + 4; nID < nFirst + 8; ++nID)
                expected.push_back(DeskName(nID));
            EXPECT_EQ(FaultyNames(), expected);
            ASSERT_EQ(m_messages.Messages().size(), 1u);
            const CString& text = m_messages.Messages()[0].text;
            EXPECT_NE(text.Find(u"row refused"), -1) << text;
            EXPECT_NE(text.Find(u"\n2 of the pasted locations are missing from the AllowedLocations of the TAV "
                                u"'Faulty'."),
                -1)
                << text;
            m_messages.Clear();
            DropFaultyTav();
            EXPECT_TRUE(m_messages.Messages().empty());
            m_messages.Clear();
        }
    }

    // A paste that stops and a Tav database that failed before: one closing message says both.
    TEST_P(LocPasteFaultyTavTest, APasteThatStopsTellsWhatTheFailedTavMissesInTheSameMessage)
    {
        AddFaultyTav(SQLiteTavConnect("held"));
        if (HasFatalFailure())
            return;
        CDatabase writer;
        writer.OpenEx(m_faultyConnect, CDatabase::noOdbcDialog);
        writer.BeginTrans();
        writer.ExecuteSQL(u"INSERT INTO AllowedLocations (LocationID) VALUES (-1)");
        // The fourth clone (number 104) is refused.
        RefuseChanges(u"[Locations]", u"INSERT", u"NEW.Number = '104'");
        BatchLimits limits(2);
        CLocPasteJob job(m_nDesk);
        EXPECT_EQ(job.PasteDirect(m_app, 8, m_ui), 3);
        writer.Close();
        ASSERT_EQ(m_messages.Messages().size(), 1u);
        const CString& text = m_messages.Messages()[0].text;
        const int nStop = text.Find(u"\n\nThe paste stopped. 3 of 8 locations were pasted.\n\nDatabase error '");
        EXPECT_NE(nStop, -1) << text;
        EXPECT_NE(text.Find(u"database is locked"), -1) << text;
        EXPECT_NE(text.Find(u"' in CLocPage::OnApply\n3 of the pasted locations are missing from the AllowedLocations "
                            u"of the TAV 'Faulty'."),
            -1)
            << text;
    }

    // The paste's connection to the main database opens under the first batch's wait cursor: a
    // locked file can keep it waiting for seconds. Here the database is named only once that
    // batch began.
    TEST_P(LocPasteTest, ThePastesConnectionOpensUnderTheFirstBatchsWaitCursor)
    {
        const LONG nDesk = AddLocation(u"Desk", u"100");
        CDBase::SetConnectString(u"DSN=MerivaneNoSuchMainSource");
        m_ui.m_onBatchBegin = [this](int nBatch) {
            if (nBatch == 1)
                CDBase::SetConnectString(ConnectString());
        };
        CLocPasteJob job(nDesk);
        const int nStored = job.PasteDirect(m_app, 3, m_ui);
        m_ui.m_onBatchBegin = nullptr;
        CDBase::SetConnectString(ConnectString());
        EXPECT_EQ(nStored, 3);
        EXPECT_EQ(m_ui.m_calls, (Calls { "run 3", "begin", "stored 1/3", "stored 2/3", "stored 3/3", "end", "over" }));
        EXPECT_TRUE(m_messages.Messages().empty()) << m_messages.Messages()[0].text;
    }

    // A new location named with its id is stored in one transaction; a commit that the locked
    // file refuses stores nothing, then or later, and the second try stores it once.
    TEST_P(LocPasteTest, ANewLocationWhoseCommitTheLockedFileRefusesIsNotStoredLater)
    {
        if (Engine() != testsupport::TestEngine::SQLite)
            GTEST_SKIP() << "a read transaction holds off a commit on SQLite only";
        CDBase::SetConnectString(ConnectString() + u";Timeout=200");
        CDatabase reader;
        reader.OpenEx(ConnectString() + u";Timeout=200", CDatabase::noOdbcDialog);
        reader.BeginTrans();
        reader.ExecuteSQL(reader.QuoteNames(u"SELECT COUNT(*) FROM [Locations]"));
        CLocObject loc;
        loc.m_strName = u"Desk [ID]";
        loc.m_strNumber = u"100";
        const size_t nActions = m_app.m_arrActions.size();
        EXPECT_FALSE(m_app.ApplyLocObject(loc));
        reader.Close();
        ASSERT_EQ(m_messages.Messages().size(), 1u);
        EXPECT_NE(m_messages.Messages()[0].text.Find(u"database is locked"), -1) << m_messages.Messages()[0].text;
        EXPECT_EQ(loc.m_nID, -1);
        EXPECT_EQ(m_app.m_arrActions.size(), nActions);
        // Another change on a connection of its own, then the rows as they stand.
        AddLocation(u"Other", u"200");
        EXPECT_EQ(
            testsupport::QueryRows(ConnectString(), u"SELECT [LocationName] FROM [Locations] WHERE [Number] = '100'"),
            std::vector<std::string> {});
        EXPECT_TRUE(m_app.ApplyLocObject(loc));
        EXPECT_EQ(
            testsupport::QueryRows(ConnectString(), u"SELECT [LocationName] FROM [Locations] WHERE [Number] = '100'"),
            std::vector<std::string> { "Desk " + std::to_string(loc.m_nID) });
    }

    TEST_P(LocPasteTavTest, AcceptingTheFirstCloneUnchangedConfirmsAlsoWithTwoTavs)
    {
        CLocPasteJob::Paste(m_app, m_bConfirmed, m_ui);
        ASSERT_EQ(m_ui.m_stored.size(), 1u);
        EXPECT_NE(CLocObject::m_Map.GetAt(m_ui.m_stored[0])->m_strTavIDs.Find(u", "), -1);
        EXPECT_TRUE(m_bConfirmed);
        EXPECT_TRUE(m_messages.Messages().empty());
    }

    TEST_P(LocPasteTavTest, AChangedOrCancelledFirstCloneKeepsPastesGoingThroughThePage)
    {
        struct Case {
            const char* what;
            INT_PTR answer;
            std::function<void(CLocObject&)> edit;
            size_t nStored;
        };
        const Case cases[] = {
            { "description", IDOK, [](CLocObject& l) { l.m_strDescription = u"by the window"; }, 1 },
            { "tav order", IDOK,
                [](CLocObject& l) {
                    int comma = l.m_strTavIDs.Find(u',');
                    l.m_strTavIDs = l.m_strTavIDs.Mid(comma + 1) + u"," + l.m_strTavIDs.Left(comma);
                },
                1 },
            // The name alone may change.
            { "name", IDOK, [](CLocObject& l) { l.m_strName = u"Window desk [ID]"; }, 1 },
            { "cancel", IDCANCEL, nullptr, 0 },
        };
        for (const Case& c : cases) {
            m_bConfirmed = FALSE;
            m_ui.m_stored.clear();
            m_ui.m_sheetAnswer = c.answer;
            m_ui.m_edit = c.edit;
            const INT_PTR nCached = CLocObject::m_Map.GetCount();
            CLocPasteJob::Paste(m_app, m_bConfirmed, m_ui);
            EXPECT_EQ(m_bConfirmed, std::string(c.what) == "name") << c.what;
            EXPECT_EQ(m_ui.m_stored.size(), c.nStored) << c.what;
            EXPECT_EQ(CLocObject::m_Map.GetCount(), nCached + static_cast<INT_PTR>(c.nStored)) << c.what;
        }
    }

    TEST_P(LocPasteTavTest, CancellingTheCountDialogPastesOneCloneThroughThePage)
    {
        m_bConfirmed = TRUE;
        m_ui.m_countAnswer = IDCANCEL;
        m_ui.m_nCount = 5;
        CLocPasteJob::Paste(m_app, m_bConfirmed, m_ui);
        EXPECT_EQ(m_ui.m_calls, (Calls { "count", "begin", "sheet 101 ", "end", "over" }));
        EXPECT_EQ(m_ui.m_stored.size(), 1u);
        // Accepted unchanged through the page: confirmed again.
        EXPECT_TRUE(m_bConfirmed);

        // A new Copy clears the confirmation.
        CLocPasteJob::Copy(m_app, m_nDesk, m_bConfirmed);
        EXPECT_FALSE(m_bConfirmed);
    }

    TEST_P(LocPasteTest, PasteNeedsACopiedLocationThatIsStillThereAndNotDeleted)
    {
        EXPECT_FALSE(CLocPasteJob::CanPaste(m_app));
        CLocObject desk;
        desk.m_strName = u"Desk";
        desk.m_strNumber = u"100";
        ASSERT_TRUE(m_app.ApplyLocObject(desk));
        CLocPasteJob::Copy(m_app, desk.m_nID, m_bConfirmed);
        EXPECT_EQ(m_app.m_nCopiedLocationID, desk.m_nID);
        EXPECT_EQ(m_app.m_nCopiedKind, 0);
        EXPECT_TRUE(CLocPasteJob::CanPaste(m_app));

        m_app.m_nCopiedKind = 1;
        EXPECT_FALSE(CLocPasteJob::CanPaste(m_app));
        CLocPasteJob::Copy(m_app, desk.m_nID + 1000, m_bConfirmed);
        EXPECT_FALSE(CLocPasteJob::CanPaste(m_app));

        CLocPasteJob::Copy(m_app, desk.m_nID, m_bConfirmed);
        desk.m_bDeleted = true;
        ASSERT_TRUE(m_app.ApplyLocObject(desk));
        EXPECT_FALSE(CLocPasteJob::CanPaste(m_app));
        const INT_PTR nCached = CLocObject::m_Map.GetCount();
        m_bConfirmed = TRUE;
        CLocPasteJob::Paste(m_app, m_bConfirmed, m_ui);
        EXPECT_TRUE(m_ui.m_calls.empty());
        EXPECT_EQ(CLocObject::m_Map.GetCount(), nCached);
    }

    INSTANTIATE_DATABASE_TEST(LocPasteTest);
    INSTANTIATE_DATABASE_TEST(LocPasteTavTest);
    INSTANTIATE_DATABASE_TEST(LocPasteFaultyTavTest);

} // namespace
} // namespace apptest

// Saves whose commit the PostgreSQL server made while the answer was lost with the connection: the
// commit is held on the server (no synchronous standby ever confirms it) and its backend ended.
// The program asks the server and carries on as for a success; when it cannot ask, it says that
// the outcome is unknown and shows nothing of the change.
#include "app/LocPasteJob.h"
#include "platform/db/DBStatement.h"
#include "store/DBase.h"
#include "store/ForbiddenDestination.h"
#include "store/LocObject.h"
#include "store/LocResObject.h"
#include "store/StaticTools.h"
#include "tests/app/AppFixture.h"
#include "tests/app/DirectPasteUI.h"
#include "tests/support/db/HeldCommitTerminator.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace apptest {
namespace {

    // The rows of an overview, as the application's calls leave them.
    class RowsOverview : public IRecordOverview {
    public:
        void AddItem(LONG nID) override { EXPECT_TRUE(m_ids.insert(nID).second) << "a second row for " << nID; }
        void RemoveItem(LONG nID) override { m_ids.erase(nID); }
        void RefreshItem(LONG) override { }
        void Invalidate(BOOL) override { }
        void RedrawAllItems() override { }

        std::set<LONG> m_ids;
    };

    // Everything a step may change, as the program and the databases hold it.
    struct State {
        std::vector<std::string> cachedLocations, storedLocations;
        std::vector<std::string> cachedRestrictions, storedRestrictions;
        std::set<LONG> locationRows, restrictionRows;
        std::vector<std::vector<std::string>> tavRows;
        size_t nActions = 0;
        INT_PTR nCursor = 0;
    };

    class LostCommitAppTest : public AppTest {
    protected:
        const char* SQLiteSkipReason() const override { return "SQLite commits in the process: no answer to lose"; }
        void SetUp() override
        {
            AppTest::SetUp();
            if (IsSkipped() || HasFatalFailure())
                return;
            CLocPasteJob::SetBatchLimits(10, 3600000);
            for (int i = 0; i < 2; ++i) {
                CString name;
                name.Format(u"Tav %d", i);
                const LONG nTav = AddTavDatabase(name, TavConnect(i));
                ASSERT_NE(nTav, -1);
                m_tavIDs.push_back(nTav);
                m_strTavIDs.AppendFormat(i ? u",%ld" : u"%ld", nTav);
            }
            m_nDesk = AddLocation(u"Desk", u"100");
            m_nDesk2 = AddLocation(u"Second desk", u"200");
            m_nKiosk = AddLocation(u"Kiosk", u"300");
            // The kiosk's rename, to be undone and redone by the steps.
            CLocObject kiosk(*CLocObject::m_Map.GetAt(m_nKiosk));
            kiosk.m_strName = u"Kiosk at the door";
            ASSERT_TRUE(m_app.ApplyLocObject(kiosk));
            m_app.m_pLocView = &m_locations;
            m_app.m_pLocResView = &m_restrictions;
            FillRows();
            ASSERT_TRUE(m_messages.Messages().empty());
        }
        void TearDown() override
        {
            m_app.m_pLocView = nullptr;
            m_app.m_pLocResView = nullptr;
            AppTest::TearDown();
            CLocPasteJob::SetBatchLimits(250, 100);
        }

        CString TavConnect(int i) const
        {
            return u"Driver=SQLite3;Database=" + CString::FromUtf8(m_dir.File("tav" + std::to_string(i)));
        }

        LONG AddLocation(const char16_t* name, const char16_t* number)
        {
            CLocObject loc;
            loc.m_strName = name;
            loc.m_strNumber = number;
            loc.m_strTavIDs = m_strTavIDs;
            EXPECT_TRUE(m_app.ApplyLocObject(loc));
            return loc.m_nID;
        }

        // The overviews' rows as the caches hold them (a program started on this database).
        void FillRows()
        {
            m_locations.m_ids.clear();
            m_restrictions.m_ids.clear();
            CLocObject::Loop locations;
            while (locations.m_pos)
                m_locations.m_ids.insert(locations.Next()->m_nID);
            CLocResObject::Loop restrictions;
            while (restrictions.m_pos)
                m_restrictions.m_ids.insert(restrictions.Next()->m_nID);
        }

        // Merivane started again: everything read anew from the main database.
        void Restart()
        {
            ASSERT_NO_FATAL_FAILURE(LoadCaches());
            ForgetUndoList();
            FillRows();
        }

        static std::string LocationText(LONG nID, const CString& name, const CString& number, const CString& tavs)
        {
            return std::to_string(nID) + "|" + name.ToUtf8() + "|" + number.ToUtf8() + "|" + tavs.ToUtf8();
        }

        State Take()
        {
            State s;
            CLocObject::Loop locations;
            locations.Sort();
            while (locations.m_pos) {
                const CLocObject* p = locations.Next();
                s.cachedLocations.push_back(LocationText(p->m_nID, p->m_strName, p->m_strNumber, p->m_strTavIDs));
            }
            s.storedLocations = testsupport::QueryRows(ConnectString(),
                u"SELECT [LocationID], [LocationName], [Number], [TAVIDs] FROM [Locations] ORDER BY [LocationID]");
            CLocResObject::Loop restrictions;
            restrictions.Sort();
            std::vector<const CLocResObject*> byID;
            while (restrictions.m_pos)
                byID.push_back(restrictions.Next());
            std::sort(byID.begin(), byID.end(), [](auto* a, auto* b) { return a->m_nID < b->m_nID; });
            for (const CLocResObject* p : byID) {
                std::vector<LONG> ids;
                for (INT_PTR i = 0; i < p->GetForbiddenDestinationCount(); ++i)
                    if (!p->GetForbiddenDestination(static_cast<int>(i))->m_bDestinationDeleted)
                        ids.push_back(p->GetForbiddenDestination(static_cast<int>(i))->m_nDestinationID);
                std::sort(ids.begin(), ids.end());
                std::string text = std::to_string(p->m_nID) + "|" + p->m_strName.ToUtf8() + "|";
                for (LONG id : ids)
                    text += std::to_string(id) + ",";
                s.cachedRestrictions.push_back(text);
            }
            const std::vector<std::string> rows = testsupport::QueryRows(ConnectString(),
                u"SELECT r.[RestrictionID], r.[RestrictionName], d.[ID] FROM [LocationRestrictions] r LEFT JOIN "
                u"[ForbiddenDestinations] d ON d.[RestrictionID] = r.[RestrictionID] AND d.[Deleted] = 0 "
                u"ORDER BY r.[RestrictionID], d.[ID]");
            for (const std::string& row : rows) {
                const std::string head = row.substr(0, row.rfind('|') + 1);
                const std::string dest = row.substr(row.rfind('|') + 1);
                if (s.storedRestrictions.empty() || s.storedRestrictions.back().rfind(head, 0) != 0)
                    s.storedRestrictions.push_back(head);
                if (!dest.empty())
                    s.storedRestrictions.back() += dest + ",";
            }
            s.locationRows = m_locations.m_ids;
            s.restrictionRows = m_restrictions.m_ids;
            for (int i = 0; i < 2; ++i)
                s.tavRows.push_back(testsupport::QueryRows(
                    TavConnect(i), u"SELECT LocationID, LocationName FROM AllowedLocations ORDER BY LocationID"));
            s.nActions = m_app.m_arrActions.size();
            s.nCursor = m_app.m_nUndoCursor;
            return s;
        }

        // The cache is the table, the overviews show the cache, and each Tav database holds a row
        // for each location that names that Tav.
        void ExpectInStep(const State& s)
        {
            EXPECT_EQ(s.cachedLocations, s.storedLocations);
            EXPECT_EQ(s.cachedRestrictions, s.storedRestrictions);
            std::set<LONG> cachedIDs;
            CLocObject::Loop locations;
            while (locations.m_pos)
                cachedIDs.insert(locations.Next()->m_nID);
            EXPECT_EQ(s.locationRows, cachedIDs);
            std::set<LONG> restrictionIDs;
            CLocResObject::Loop restrictions;
            while (restrictions.m_pos)
                restrictionIDs.insert(restrictions.Next()->m_nID);
            EXPECT_EQ(s.restrictionRows, restrictionIDs);
            for (size_t i = 0; i < m_tavIDs.size(); ++i) {
                std::vector<std::string> expected;
                CLocObject::Loop loop;
                loop.Sort();
                while (loop.m_pos) {
                    const CLocObject* p = loop.Next();
                    std::vector<LONG> tavs;
                    CStaticTools::FindTokensLong(p->m_strTavIDs, u',', tavs);
                    if (std::find(tavs.begin(), tavs.end(), m_tavIDs[i]) != tavs.end())
                        expected.push_back(std::to_string(p->m_nID) + "|" + p->m_strName.ToUtf8());
                }
                EXPECT_EQ(s.tavRows[i], expected) << "Tav " << i;
            }
        }

        // The program's connections from here on hold their commits on the server.
        void HoldCommits() { CDBase::SetConnectString(ConnectString() + testsupport::HoldCommitsSetting()); }
        void LetCommitsGo() { CDBase::SetConnectString(ConnectString()); }

        struct Step {
            const char* name;
            // What the step stores, with its commit held and its answer lost; true when the
            // program takes it as done.
            std::function<bool()> run;
            // The same step once more, as a user repeats a step reported as failed.
            std::function<bool()> repeat;
            // How the undo list changed after the step and after its repeat: the actions added
            // and the cursor's move.
            int nActions, nCursor;
            int nActionsRepeated, nCursorRepeated;
            // What the step stored is stored once.
            std::function<void()> expectOnce;
        };

        std::vector<Step> Steps()
        {
            auto newLocation = std::make_shared<CLocObject>();
            newLocation->m_strName = u"Solo [NUMBER]";
            newLocation->m_strNumber = u"500";
            newLocation->m_strTavIDs = m_strTavIDs;
            auto namedByID = std::make_shared<CLocObject>();
            namedByID->m_strName = u"Solo ID [ID]";
            namedByID->m_strNumber = u"600";
            namedByID->m_strTavIDs = m_strTavIDs;
            auto restriction = std::make_shared<CLocResObject>();
            restriction->m_strName = u"Night";
            restriction->m_bExternalCalls = TRUE;
            for (int i = 0; i < 20; ++i) {
                auto* d = new CForbiddenDestination;
                d->m_strDestination.Format(u"0900%d", i);
                restriction->AddForbiddenDestination(d);
            }
            auto renamed = std::make_shared<CLocObject>();
            auto deleted = std::make_shared<CLocObject>();
            auto paste = [this] {
                DirectPasteUI ui;
                CLocPasteJob job(m_nDesk);
                return job.PasteDirect(m_app, 20, ui);
            };
            auto count = [this](const char16_t* sql) { return testsupport::QueryRows(ConnectString(), sql).size(); };
            // Undo and redo as the commands run them: true when the cursor moved.
            auto undo = [this] {
                const INT_PTR nCursor = m_app.m_nUndoCursor;
                m_app.OnEditUndo();
                return m_app.m_nUndoCursor == nCursor - 1;
            };
            auto redo = [this] {
                const INT_PTR nCursor = m_app.m_nUndoCursor;
                m_app.OnEditRedo();
                return m_app.m_nUndoCursor == nCursor + 1;
            };
            return {
                // The kiosk's rename is the newest step at the start: undone, then done again.
                { "undo", [=, this] { return undo(); }, [=, this] { return redo() && undo(); }, 0, -1, 0, -1,
                    [=, this] { EXPECT_EQ(count(u"SELECT 1 FROM [Locations] WHERE [LocationName] = 'Kiosk'"), 1u); } },
                { "redo", [=, this] { return redo(); }, [=, this] { return undo() && redo(); }, 0, 1, 0, 1,
                    [=, this] {
                        EXPECT_EQ(count(u"SELECT 1 FROM [Locations] WHERE [LocationName] = 'Kiosk at the door'"), 1u);
                    } },
                { "paste", [=, this] { return paste() == 20; }, [=, this] { return paste() == 20; }, 20, 20, 40, 40,
                    [=, this] {
                        // Every number once: 101 to 142 without 200 and 300, none twice.
                        EXPECT_EQ(
                            count(u"SELECT [Number] FROM [Locations] WHERE [LocationName] LIKE 'Desk ID %'"), 40u);
                        EXPECT_EQ(count(u"SELECT DISTINCT [Number] FROM [Locations] WHERE [Number] <> ''"),
                            count(u"SELECT [Number] FROM [Locations] WHERE [Number] <> ''"));
                    } },
                { "new location", [=, this] { return m_app.ApplyLocObject(*newLocation); },
                    [=, this] { return m_app.ApplyLocObject(*newLocation); }, 1, 1, 2, 2,
                    [=, this] {
                        EXPECT_EQ(count(u"SELECT 1 FROM [Locations] WHERE [LocationName] = 'Solo 500'"), 1u);
                    } },
                { "new location named by its id", [=, this] { return m_app.ApplyLocObject(*namedByID); },
                    [=, this] { return m_app.ApplyLocObject(*namedByID); }, 1, 1, 2, 2,
                    [=, this] { EXPECT_EQ(count(u"SELECT 1 FROM [Locations] WHERE [Number] = '600'"), 1u); } },
                { "restriction with destinations", [=, this] { return m_app.ApplyLocResObject(*restriction); },
                    [=, this] { return m_app.ApplyLocResObject(*restriction); }, 1, 1, 2, 2,
                    [=, this] {
                        EXPECT_EQ(count(u"SELECT 1 FROM [LocationRestrictions] WHERE [RestrictionName] = 'Night'"), 1u);
                        EXPECT_EQ(count(u"SELECT 1 FROM [ForbiddenDestinations] d JOIN [LocationRestrictions] r ON "
                                        u"r.[RestrictionID] = d.[RestrictionID] WHERE r.[RestrictionName] = 'Night'"),
                            20u);
                    } },
                { "rename",
                    [=, this] {
                        *renamed = *CLocObject::m_Map.GetAt(m_nDesk);
                        renamed->m_strName = u"Front desk";
                        return m_app.ApplyLocObject(*renamed);
                    },
                    [=, this] { return m_app.ApplyLocObject(*renamed); }, 1, 1, 2, 2,
                    [=, this] {
                        EXPECT_EQ(count(u"SELECT 1 FROM [Locations] WHERE [LocationName] = 'Front desk'"), 1u);
                    } },
                { "delete",
                    [=, this] {
                        *deleted = *CLocObject::m_Map.GetAt(m_nDesk2);
                        deleted->m_bDeleted = true;
                        return m_app.ApplyLocObject(*deleted);
                    },
                    [=, this] { return m_app.ApplyLocObject(*deleted); }, 1, 1, 2, 2,
                    [=, this] { EXPECT_EQ(count(u"SELECT 1 FROM [Locations] WHERE [Number] = '200'"), 0u); } },
            };
        }

        testsupport::TempDir m_dir;
        std::vector<LONG> m_tavIDs;
        CString m_strTavIDs;
        LONG m_nDesk = -1;
        LONG m_nDesk2 = -1;
        LONG m_nKiosk = -1;
        RowsOverview m_locations;
        RowsOverview m_restrictions;
    };

    // Each step on the held commits, one after the other on one database: after each the program
    // holds what the database holds, and repeated it stores nothing twice.
    TEST_P(LostCommitAppTest, AStepWhoseCommitWasMadeCountsAsStored)
    {
        for (const Step& step : Steps()) {
            SCOPED_TRACE(step.name);
            const State before = Take();
            const auto runHeld = [&](const std::function<bool()>& work, bool bWrites) {
                HoldCommits();
                {
                    testsupport::HeldCommitTerminator watcher(ConnectString());
                    EXPECT_TRUE(work());
                    if (bWrites) {
                        EXPECT_GE(watcher.Terminated(), 1) << "no commit was held";
                    }
                }
                LetCommitsGo();
                for (const auto& message : m_messages.Messages())
                    ADD_FAILURE() << message.text;
                m_messages.Clear();
            };
            runHeld(step.run, true);
            const State after = Take();
            ExpectInStep(after);
            EXPECT_FALSE(after.storedLocations == before.storedLocations
                && after.storedRestrictions == before.storedRestrictions)
                << "the step stored nothing";
            EXPECT_EQ(after.nActions, before.nActions + static_cast<size_t>(step.nActions));
            EXPECT_EQ(after.nCursor, before.nCursor + step.nCursor);

            // A repeated delete finds nothing left to write.
            runHeld(step.repeat, false);
            const State again = Take();
            ExpectInStep(again);
            EXPECT_EQ(again.nActions, before.nActions + static_cast<size_t>(step.nActionsRepeated));
            EXPECT_EQ(again.nCursor, before.nCursor + step.nCursorRepeated);
            step.expectOnce();
        }
    }

    // The server stays away after the lost answer: each step says that its outcome is unknown and
    // what to do, and the program shows nothing of it; started again, it reads what the database
    // holds.
    TEST_P(LostCommitAppTest, AStepWhoseCommitCannotBeAskedAboutSaysItsOutcomeIsUnknown)
    {
        int nRenames = 0;
        const auto renameKiosk = [&] {
            CLocObject kiosk(*CLocObject::m_Map.GetAt(m_nKiosk));
            kiosk.m_strName.Format(u"Kiosk %d", ++nRenames);
            ASSERT_TRUE(m_app.ApplyLocObject(kiosk));
        };
        for (const Step& step : Steps()) {
            SCOPED_TRACE(step.name);
            Restart();
            // Undo and redo need a step to take back or do again.
            if (std::string(step.name) == "undo") {
                renameKiosk();
            } else if (std::string(step.name) == "redo") {
                renameKiosk();
                m_app.OnEditUndo();
            }
            ASSERT_TRUE(m_messages.Messages().empty());
            const State before = Take();
            HoldCommits();
            {
                testsupport::HeldCommitTerminator watcher(ConnectString(), true);
                EXPECT_FALSE(step.run());
                // Nothing more is stored on top of it: the paste stops at its first batch.
                EXPECT_EQ(watcher.Terminated(), 1);
            }
            LetCommitsGo();
            ASSERT_EQ(m_messages.Messages().size(), 1u);
            const CString& text = m_messages.Messages()[0].text;
            EXPECT_NE(text.Find(u"whether the change was stored is not known. Restart Merivane to read the database "
                                u"again"),
                -1)
                << text;
            if (std::string(step.name) == "paste") {
                EXPECT_NE(text.Find(u"The paste stopped. 0 of 20 locations were pasted; whether the 10 after them were "
                                    u"is not known."),
                    -1)
                    << text;
            }
            m_messages.Clear();
            const State after = Take();
            EXPECT_EQ(after.cachedLocations, before.cachedLocations);
            EXPECT_EQ(after.cachedRestrictions, before.cachedRestrictions);
            EXPECT_EQ(after.locationRows, before.locationRows);
            EXPECT_EQ(after.restrictionRows, before.restrictionRows);
            EXPECT_EQ(after.tavRows, before.tavRows);
            EXPECT_EQ(after.nActions, before.nActions);
            EXPECT_EQ(after.nCursor, before.nCursor);

            // The database has the change: the restart the message asks for shows it.
            EXPECT_FALSE(after.storedLocations == before.storedLocations
                && after.storedRestrictions == before.storedRestrictions);
            Restart();
            const State restarted = Take();
            EXPECT_EQ(restarted.cachedLocations, restarted.storedLocations);
            EXPECT_EQ(restarted.cachedRestrictions, restarted.storedRestrictions);
        }
    }

    INSTANTIATE_DATABASE_TEST(LostCommitAppTest);

} // namespace
} // namespace apptest

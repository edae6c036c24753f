// A paste whose refused clone cannot be taken back alone: psqlODBC with Protocol=7.4-1 takes the
// whole transaction back when a statement fails, so the batch's clones before the refused one are
// gone too, and the program shows none of them.
#include "app/LocPasteJob.h"
#include "store/DBase.h"
#include "store/LocObject.h"
#include "tests/app/AppFixture.h"
#include "tests/app/DirectPasteUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace apptest {
namespace {

    class LocPasteRollbackTest : public AppTest {
    protected:
        const char* SQLiteSkipReason() const override { return "a driver option of psqlODBC"; }
        void SetUp() override
        {
            AppTest::SetUp();
            if (IsSkipped() || HasFatalFailure())
                return;
            CLocPasteJob::SetBatchLimits(250, 3600000);
        }
        void TearDown() override
        {
            CDBase::SetConnectString(ConnectString());
            AppTest::TearDown();
            CLocPasteJob::SetBatchLimits(250, 100);
        }

        std::vector<std::string> CachedNumbers()
        {
            std::vector<std::string> numbers;
            CLocObject::Loop loop;
            loop.Sort();
            while (loop.m_pos)
                numbers.push_back(loop.Next()->m_strNumber.ToUtf8());
            return numbers;
        }
    };

    TEST_P(LocPasteRollbackTest, ARefusedCloneThatTakesTheWholeBatchBackShowsNoneOfIt)
    {
        CLocObject desk;
        desk.m_strName = u"Desk";
        desk.m_strNumber = u"100";
        ASSERT_TRUE(m_app.ApplyLocObject(desk));
        RefuseChanges(u"[Locations]", u"INSERT", u"NEW.Number = '105'");
        CDBase::SetConnectString(ConnectString() + u";Protocol=7.4-1");
        const size_t nActions = m_app.m_arrActions.size();
        DirectPasteUI ui;
        CLocPasteJob job(desk.m_nID);
        EXPECT_EQ(job.PasteDirect(m_app, 20, ui), 0);
        ASSERT_EQ(m_messages.Messages().size(), 1u);
        const CString& text = m_messages.Messages()[0].text;
        // The clone's own refusal is the reason given, and the count is what the database holds.
        EXPECT_NE(text.Find(u"change refused"), -1) << text;
        EXPECT_NE(text.Find(u"The paste stopped. 0 of 20 locations were pasted."), -1) << text;
        EXPECT_EQ(CachedNumbers(),
            testsupport::QueryRows(ConnectString(), u"SELECT [Number] FROM [Locations] ORDER BY [LocationID]"));
        EXPECT_EQ(m_app.m_arrActions.size(), nActions);
    }

    INSTANTIATE_DATABASE_TEST(LocPasteRollbackTest);

} // namespace
} // namespace apptest

// The database operations a user starts show the wait cursor while they run: a locked database can
// keep them waiting for seconds. The overview in the location slot notes the cursor as the
// application tells it of each change, which it does while the operation is still under way.
#include "store/LocObject.h"
#include "tests/appui/MainWindowFixture.h"
#include "tests/support/UserInput.h"

#include <functional>
#include <string>
#include <vector>

namespace appui {
namespace {

    // Notes each change as "add", "remove" or "refresh" with "|wait" or "|arrow".
    class CCursorOverview : public IRecordOverview {
    public:
        void AddItem(LONG) override { Note("add"); }
        void RemoveItem(LONG) override { Note("remove"); }
        void RefreshItem(LONG) override { Note("refresh"); }
        void Invalidate(BOOL) override { }

        void Note(const char* what)
        {
            m_seen.push_back(std::string(what) + (testsupport::WaitCursorShown() ? "|wait" : "|arrow"));
        }
        std::vector<std::string> m_seen;
    };

    class WaitCursorTest : public MainWindowTest {
    protected:
        void SetUp() override
        {
            MainWindowTest::SetUp();
            if (IsSkipped())
                return;
            ASSERT_TRUE(Start());
            m_pApp->m_pLocView = &m_overview;
        }
        void TearDown() override
        {
            if (m_pApp)
                m_pApp->m_pLocView = nullptr;
            MainWindowTest::TearDown();
        }

        CCursorOverview m_overview;
    };

    TEST_P(WaitCursorTest, ASaveAnUndoAndARedoShowTheWaitCursorWhileTheyRun)
    {
        struct Step {
            const char* name;
            std::function<void()> run;
        };
        CLocObject desk;
        desk.m_strName = u"Desk";
        desk.m_strNumber = u"100";
        const Step steps[] = {
            { "save", [&] { EXPECT_TRUE(m_pApp->ApplyLocObject(desk)); } },
            { "undo", [&] { m_pApp->OnEditUndo(); } },
            { "redo", [&] { m_pApp->OnEditRedo(); } },
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            m_overview.m_seen.clear();
            step.run();
            EXPECT_FALSE(m_overview.m_seen.empty());
            for (const std::string& seen : m_overview.m_seen)
                EXPECT_NE(seen.find("|wait"), std::string::npos) << seen;
            EXPECT_FALSE(testsupport::WaitCursorShown());
        }
        EXPECT_TRUE(m_messages.Messages().empty());
    }

    INSTANTIATE_DATABASE_TEST(WaitCursorTest);

} // namespace
} // namespace appui

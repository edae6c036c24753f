// The about box, the help file, the computer names, and a main frame that cannot be created.
#include "platform/sys/ModuleFileName.h"
#include "platform/sys/NetworkComputers.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/HtmlHelp.h"
#include "platform/ui/MessageBoxSink.h"
#include "platform/ui/ToolBar.h"
#include "tests/appui/MainWindowFixture.h"

#include <QTest>

namespace appui {
namespace {

    // The about box's version line, read from the real dialog.
    CString AboutLine(CMerivaneApp& app)
    {
        // The placeholder remains if the hook never ran, so an about box that does not open shows
        // up as a mismatch.
        CString line = u"(not shown)";
        CDialog::SetModalHook([&](CDialog& dlg) {
            dlg.PostCall([&] {
                // The text is read from the dialog item with id 1048, and Return then closes the
                // dialog so ShowAboutBox can return.
                dlg.GetDlgItemText(1048, line);
                QTest::keyClick(dlg.GetSafeWidget(), Qt::Key_Return);
            });
        });
        app.ShowAboutBox();
        // The hook captures the local line by reference, so it is cleared before that local goes
        // out of scope.
        CDialog::SetModalHook(nullptr);
        return line;
    }

    // The module name override, the help viewer and the toolbar load hook are process-wide, so
    // they are reset before the base fixture tears down.
    class ServicesTest : public MainWindowTest {
    protected:
        void TearDown() override
        {
            SetModuleFileNameOverride(CString());
            SetHelpViewer(nullptr);
            CToolBar::SetLoadHook(nullptr);
            MainWindowTest::TearDown();
        }
    };

    TEST_P(ServicesTest, TheAboutBoxShowsTheProgramsVersion)
    {
        ASSERT_TRUE(Start());
        // The version comes from the program file's version data; the about line is "Merivane
        // Version " followed by it.
        EXPECT_EQ(m_pApp->GetFileVersionString(), CString(u"5.6.1.1"));
        EXPECT_EQ(AboutLine(*m_pApp), CString(u"Merivane Version 5.6.1.1"));
        // A program file without a version block.
        const std::string plain = m_dir.File("plain");
        // 5000 bytes of "x" carry no version block, so the about line ends after "Version ".
        testsupport::WriteFileBytes(plain, std::string(5000, 'x'));
        SetModuleFileNameOverride(CString::FromUtf8(plain));
        EXPECT_EQ(AboutLine(*m_pApp), CString(u"Merivane Version "));
    }

    TEST_P(ServicesTest, AMainFrameWhoseToolbarCannotLoadEndsTheStart)
    {
        // Every toolbar load fails, so InitInstance must return false and leave no main window.
        CToolBar::SetLoadHook([](UINT) { return false; });
        // The app is made directly rather than through Start(), because this test expects the
        // start to fail.
        m_pApp = std::make_unique<CRecordingApp>();
        EXPECT_FALSE(m_pApp->InitInstance());
        EXPECT_EQ(m_pApp->m_pMainWnd, nullptr);
    }

    INSTANTIATE_DATABASE_TEST(ServicesTest);

    // The help file beside the program: its path from the program's, and a file that is missing.
    TEST(HelpTest, TheHelpFileIsTheProgramsPathWithChm)
    {
        // The folder's name contains a dot. The help path must therefore replace only the last
        // extension of the file name: "merivane.release.v5" becomes "merivane.release.CHM", while
        // "merivane", which has no extension, gets ".CHM" appended.
        testsupport::TempDir dir;
        const std::string folder = dir.File("my.tools");
        ASSERT_EQ(testsupport::RunProgram("/bin/mkdir", { folder }), 0);
        const struct {
            const char* program;
            const char* help;
        } cases[] = {
            { "/merivane.release.v5", "/merivane.release.CHM" },
            { "/merivane", "/merivane.CHM" },
            { "/other.exe", "/other.CHM" },
        };
        std::vector<CString> opened;
        // The viewer records the path instead of opening it and reports success.
        SetHelpViewer([&](const CString& file) {
            opened.push_back(file);
            return true;
        });
        testsupport::RecordingMessageSink messages;
        for (const auto& c : cases) {
            SetModuleFileNameOverride(CString::FromUtf8(folder + c.program));
            CMerivaneApp app;
            opened.clear();
            // Before the help file exists, no viewer is opened, and the empty message check at the
            // end shows that no message was shown either.
            app.WinHelp(0, HELP_FINDER);
            EXPECT_TRUE(opened.empty()) << "no help file yet: " << c.program;
            testsupport::WriteFileBytes(folder + c.help, "help");
            // Both commands open the same file exactly once, here with a non-zero data value.
            for (UINT nCmd : { HELP_FINDER, HELP_CONTEXT }) {
                opened.clear();
                app.WinHelp(0x20080, nCmd);
                ASSERT_EQ(opened.size(), 1u) << c.program;
                EXPECT_EQ(opened[0], CString::FromUtf8(folder + c.help));
            }
            opened.clear();
            // A command other than these two opens nothing.
            app.WinHelp(0, 2);
            EXPECT_TRUE(opened.empty()) << "other commands open nothing";
        }
        EXPECT_TRUE(messages.Messages().empty());
        SetModuleFileNameOverride(CString());
        SetHelpViewer(nullptr);
    }

    // A lookup with names or a failure, counting how often it is asked.
    class CFakeLookup : public INetworkComputerLookup {
    public:
        // The fake counts every call and copies m_names out even when reporting failure, so a
        // failing lookup can still hand back names.
        bool LookUpComputers(std::vector<CString>& names) override
        {
            ++m_nCalls;
            names = m_names;
            return m_bWorks;
        }
        std::vector<CString> m_names;
        bool m_bWorks = true;
        int m_nCalls = 0;
    };

    TEST(ComputerNamesTest, FoundOnceFailuresAskedAgain)
    {
        CFakeLookup lookup;
        INetworkComputerLookup* previous = SetNetworkComputerLookup(&lookup);
        testsupport::RecordingMessageSink messages;
        CMerivaneApp app;
        // The cached names are static and shared by every CMerivaneApp, so they are emptied at
        // both ends of the test.
        CMerivaneApp::s_strComputerNames.Empty();

        // With names switched off, the result is empty and no lookup is made.
        app.m_bShowComputerNames = false;
        EXPECT_TRUE(app.GetComputerNames().IsEmpty());
        EXPECT_EQ(lookup.m_nCalls, 0);

        app.m_bShowComputerNames = true;
        lookup.m_bWorks = false;
        // Each failed lookup is tried again on the next call and shows one more message.
        for (int i = 1; i <= 2; ++i) {
            EXPECT_TRUE(app.GetComputerNames().IsEmpty());
            EXPECT_EQ(lookup.m_nCalls, i);
            ASSERT_EQ(messages.Messages().size(), static_cast<size_t>(i));
            EXPECT_EQ(
                messages.Messages().back().text, CString(u"You don't have the rights to look up the computernames"));
        }
        // Nothing found counts as nothing to keep: asked again.
        lookup.m_bWorks = true;
        EXPECT_TRUE(app.GetComputerNames().IsEmpty());
        EXPECT_EQ(lookup.m_nCalls, 3);

        // The first lookup that finds names is kept: "a" and "b" become "a;b;", and the later
        // {"c"} is never fetched, as the call count of 4 shows.
        lookup.m_names = { u"a", u"b" };
        EXPECT_EQ(app.GetComputerNames(), CString(u"a;b;"));
        lookup.m_names = { u"c" };
        EXPECT_EQ(app.GetComputerNames(), CString(u"a;b;"));
        EXPECT_EQ(lookup.m_nCalls, 4);
        // The two messages are still only those from the failures.
        EXPECT_EQ(messages.Messages().size(), 2u);

        CMerivaneApp::s_strComputerNames.Empty();
        SetNetworkComputerLookup(previous);
    }

    TEST(ComputerNamesTest, TheFailureBoxIsTitledWithTheProgramsName)
    {
        CFakeLookup lookup;
        lookup.m_bWorks = false;
        INetworkComputerLookup* previous = SetNetworkComputerLookup(&lookup);
        // In unattended mode the boxes are recorded instead of waiting for a user.
        CMessageBoxSink boxes;
        boxes.SetUnattended(true);
        CMerivaneApp app;
        app.m_bShowComputerNames = true;
        app.GetComputerNames();
        ASSERT_EQ(boxes.GetShown().size(), 1u);
        EXPECT_EQ(boxes.GetShown()[0].caption, CString(u"Merivane"));
        SetNetworkComputerLookup(previous);
    }

    // The real lookup where no Avahi daemon runs (as in the test environment): the failure path.
    TEST(ComputerNamesTest, WithoutTheAvahiDaemonTheLookupFails)
    {
        if (testsupport::FileExists("/run/avahi-daemon/socket"))
            GTEST_SKIP() << "an Avahi daemon runs here: its answer depends on the network";
        // The vector starts non-empty so the test can see that a failed lookup clears it.
        std::vector<CString> names { u"stale" };
        EXPECT_FALSE(GetNetworkComputerLookup().LookUpComputers(names));
        EXPECT_TRUE(names.empty());
    }

} // namespace
} // namespace appui

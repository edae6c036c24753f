// The main window as a user sees it: its menus, the New popup, the overview toggles and their
// saving, the toolbar's enabling, Properties and Delete, New "Locations", the about box.
#include "app/Action.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/Menu.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/View.h"
#include "store/DBase.h"
#include "store/ExtLengthObject.h"
#include "store/GeneralSetting.h"
#include "store/GeneralSettings.h"
#include "store/LocObject.h"
#include "store/LocResObject.h"
#include "store/TavObject.h"
#include "tests/appui/MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace appui {
namespace {

    // What a menu shows: each item's text and command id (separators "-", 0).
    std::vector<std::pair<QString, UINT>> Items(QMenu* menu)
    {
        std::vector<std::pair<QString, UINT>> items;
        // Separators read as "-" whatever their text, and actions without data get id 0, so they
        // compare as the expected tables write them.
        for (QAction* a : menu->actions())
            items.emplace_back(
                a->isSeparator() ? QString("-") : a->text(), a->data().isValid() ? a->data().toUInt() : 0u);
        return items;
    }

    // The state a toolbar button and the menu item of the same command show.
    struct Shown {
        BOOL button = FALSE;
        BOOL item = FALSE;
    };

    class MainWindowUiTest : public MainWindowTest {
    protected:
        // Settles first so idle updates run, then forces a menu update; toolbar and menu are read
        // separately so a test can see whether they agree.
        Shown EnabledState(UINT nID)
        {
            Settle();
            Frame().UpdateMenuStates();
            Shown shown;
            Frame().GetToolBar().GetButtonState(nID, &shown.button, nullptr);
            Frame().GetMenuItemState(nID, &shown.item, nullptr);
            return shown;
        }
        // Whether the New popup shows the command enabled: the popup is opened from File "&New" and
        // closed again.
        bool EnabledInNewPopup(UINT nID)
        {
            bool enabled = false;
            // The hook runs when the popup is tracked. If the id is not among its items, enabled
            // stays false, so false means either grey or absent.
            CMenu::SetTrackHook([&](CMenu&, QMenu* menu, POINT) {
                for (QAction* a : menu->actions())
                    if (a->data().isValid() && a->data().toUInt() == nID)
                        enabled = a->isEnabled();
                // Escape is posted rather than pressed here, so it reaches the popup once it waits
                // for input; that ends tracking and lets trigger return.
                AfxPostCall([menu] { QTest::keyClick(menu, Qt::Key_Escape); });
            });
            MenuAction(ID_FILE_NEW)->trigger();
            // Removed so later popups in the same test are not read and closed by this hook.
            CMenu::SetTrackHook(nullptr);
            return enabled;
        }
        // The caption of the active child frame (empty: none).
        CString ActiveChildCaption()
        {
            CMDIChildWnd* pChild = Frame().MDIGetActive();
            // An empty caption stands for "no active child".
            return pChild ? pChild->GetWindowText() : CString();
        }
    };

    TEST_P(MainWindowUiTest, TheMenuBarAndTheNewPopupHoldTheirItemsInOrder)
    {
        ASSERT_TRUE(Start());
        auto* window = static_cast<QMainWindow*>(Frame().GetSafeWidget());
        QList<QAction*> bar = window->menuBar()->actions();
        // Exactly six top-level menus; the loop below indexes bar[0] to bar[5].
        ASSERT_EQ(bar.size(), 6);
        const QString titles[] = { "&File", "&Edit", "&View", "&Options", "&Window", "&Help" };
        using Items_t = std::vector<std::pair<QString, UINT>>;
        const Items_t expected[] = {
            { { "&New\tCtrl+N", 57600 }, { "-", 0 }, { "&Terminate Now", 32817 }, { "E&xit", 57665 } },
            { { "&Undo\tCtrl+Z", 57643 }, { "&Redo\tCtrl+Y", 57644 }, { "-", 0 }, { "Properties\tAlt+Enter", 32772 } },
            { { "&Toolbar", 59392 }, { "&Status Bar", 59393 }, { "-", 0 }, { "&TAV", 32792 }, { "&DID", 32793 },
                { "&External Number Length", 32797 }, { "&Internal Number", 32802 }, { "Location &Restriction", 32808 },
                { "&Locations", 32812 }, { "&Mailbox", 32816 }, { "External Dialler", 32825 }, { "Web Contact", 32832 },
                { "Web Contact Variable Did", 32836 } },
            { { "Settings", 32829 } },
            { { "&Cascade", 57650 }, { "Tile &Horizontally", 57651 }, { "Tile &Vertically", 57652 } },
            { { "&Contents", 57667 }, { "-", 0 }, { "&About Merivane...", 57664 } },
        };
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(bar[i]->text(), titles[i]);
            EXPECT_EQ(Items(bar[i]->menu()), expected[i]) << titles[i].toStdString();
        }
        // Settings has its handler: the settings dialog.
        EXPECT_TRUE(EnabledState(ID_SETTINGS).item);

        // Ctrl+N opens the New popup at the mouse, even though it came from the keyboard.
        const Items_t newItems = { { "&TAV", 32803 }, { "&DID", 32779 }, { "&External Number Length", 32794 },
            { "&Internal Number", 32798 }, { "Location &Restriction", 32804 }, { "&Locations", 32809 },
            { "&Mailbox", 32813 }, { "External Dialler", 32826 }, { "Web Contact", 32833 },
            { "Web Contact Variable DID", 32837 } };
        // A known pointer position lets the test compare where the popup was opened.
        QCursor::setPos(321, 234);
        // The -1 values make the position checks fail if the hook never runs.
        POINT shownAt { -1, -1 };
        Items_t shownItems;
        CMenu::SetTrackHook([&](CMenu&, QMenu* menu, POINT pt) {
            shownAt = pt;
            shownItems = Items(menu);
            // The user picks "&Locations" by its mnemonic.
            AfxPostCall([menu] { QTest::keyClick(menu, Qt::Key_L); });
        });
        QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
        CMenu::SetTrackHook(nullptr);
        EXPECT_EQ(shownAt.x, 321);
        EXPECT_EQ(shownAt.y, 234);
        EXPECT_EQ(shownItems, newItems);
        // The sheet comes from the mnemonic posted inside the popup, so it is recorded only after
        // later messages run; this waits up to 3000 ms.
        ASSERT_TRUE(AfxPumpMessagesUntil([&] { return !m_pApp->m_sheets.empty(); }, 3000));
        EXPECT_EQ(m_pApp->m_sheets[0].nTitleID, 216u) << "New Location";
    }

    TEST_P(MainWindowUiTest, ExternalDiallersNeedSettingSix)
    {
        ASSERT_TRUE(Start());
        SetSettingBool(GS_IS_EXTERNAL_DIALLER, false, false);
        // With the setting off, the New popup greys the external dialler entry. The DID check
        // below shows the popup itself was read, since a missing popup would also give false.
        EXPECT_FALSE(EnabledInNewPopup(ID_NEW_EXTERNAL_DIALLER));
        EXPECT_TRUE(EnabledInNewPopup(ID_NEW_DID));
        // The toggle refuses to open the view while the setting is off.
        MenuAction(ID_VIEW_EXTERNAL_DIALLER)->trigger();
        Settle();
        EXPECT_EQ(m_pApp->m_pExternalDiallerView, nullptr);
        // Sent straight to the frame, bypassing the greyed item, the command still records no
        // sheet.
        Frame().SendMessage(WM_COMMAND, ID_NEW_EXTERNAL_DIALLER);
        EXPECT_TRUE(m_pApp->m_sheets.empty());

        // Opened while the setting was on, it still closes through its toggle once it is off.
        SetSettingBool(GS_IS_EXTERNAL_DIALLER, true, false);
        EXPECT_TRUE(EnabledInNewPopup(ID_NEW_EXTERNAL_DIALLER));
        MenuAction(ID_VIEW_EXTERNAL_DIALLER)->trigger();
        // Opening happens within trigger, so the slot is checked without pumping.
        ASSERT_NE(m_pApp->m_pExternalDiallerView, nullptr);
        SetSettingBool(GS_IS_EXTERNAL_DIALLER, false, false);
        MenuAction(ID_VIEW_EXTERNAL_DIALLER)->trigger();
        // Closing runs through messages, so the slot is polled for up to 3000 ms.
        EXPECT_TRUE(AfxPumpMessagesUntil([&] { return m_pApp->m_pExternalDiallerView == nullptr; }, 3000));
    }

    TEST_P(MainWindowUiTest, EachToggleOpensItsCaptionedFrameTicksAndClosesAgain)
    {
        ASSERT_TRUE(Start());
        // Without this the external dialler toggle would not open its overview.
        SetSettingBool(GS_IS_EXTERNAL_DIALLER, true, false);
        const struct {
            UINT nID;
            const char16_t* caption;
        } toggles[] = {
            { ID_VIEW_TAV, u"Overview TAV" },
            { ID_VIEW_DID, u"Overview DID" },
            { ID_VIEW_EXT_LENGTH, u"Overview External Number Length" },
            { ID_VIEW_INT_NR, u"Overview Internal Numbers" },
            { ID_VIEW_LOC_RES, u"Overview Location Restrictions" },
            { ID_VIEW_LOC, u"Overview Locations" },
            { ID_VIEW_MAILBOX, u"Overview Mailboxes" },
            { ID_VIEW_EXTERNAL_DIALLER, u"Overview External Diallers" },
            { ID_VIEW_WEB_BOX, u"Overview Web Contacts" },
            { ID_VIEW_WEB_BOX_VAR_DID, u"Overview Web Contacts Variable DID" },
        };
        // Slots and toggles share one order, so overviews[i] is the view that toggles[i] opens.
        const auto overviews = Slots();
        for (size_t i = 0; i < std::size(toggles); ++i) {
            const auto& t = toggles[i];
            // Each toggle starts unticked, because Start closed the reopened overviews and each
            // earlier iteration closed its own.
            EXPECT_FALSE(Ticked(t.nID));
            MenuAction(t.nID)->trigger();
            Settle();
            ASSERT_NE((*m_pApp).*overviews[i], nullptr) << t.nID;
            EXPECT_EQ(ActiveChildCaption(), CString(t.caption));
            // The frame caption is the application title joined to the active child's caption.
            EXPECT_EQ(Frame().GetWindowText(), u"Merivane - " + CString(t.caption));
            EXPECT_TRUE(Ticked(t.nID));
            MenuAction(t.nID)->trigger();
            // The close is asynchronous, so the slot is polled before the tick is checked.
            ASSERT_TRUE(AfxPumpMessagesUntil([&] { return (*m_pApp).*overviews[i] == nullptr; }, 3000)) << t.nID;
            EXPECT_FALSE(Ticked(t.nID));
            // No child may stay active, so the next iteration's caption checks see only its own
            // frame.
            EXPECT_EQ(Frame().MDIGetActive(), nullptr);
        }

        // Two open overviews are saved, exactly those, and the next start opens them again.
        MenuAction(ID_VIEW_TAV)->trigger();
        MenuAction(ID_VIEW_LOC)->trigger();
        Settle();
        // The active child is the one the MDI area brought to the front last.
        EXPECT_EQ(ActiveChildCaption(), CString(u"Overview Locations"));
        // Writes each overview's open or closed flag into the general settings.
        m_pApp->SaveViewSettings();
        const LONG settings[] = { GS_VIEW_TAV, GS_VIEW_DID, GS_VIEW_EXT_LENGTH, GS_VIEW_INT_NR, GS_VIEW_LOC_RES,
            GS_VIEW_LOC, GS_VIEW_MAILBOX, GS_VIEW_EXTERNAL_DIALLER, GS_VIEW_WEB_BOX, GS_VIEW_WEB_BOX_VAR_DID };
        {
            // The database object is opened in its own scope and must load the settings map before
            // the flags are read.
            CDBase db(TRUE);
            ASSERT_TRUE(db.GetGeneralSettingsMap());
        }
        for (LONG nID : settings)
            EXPECT_EQ(GetSettingBool(nID, false), nID == GS_VIEW_TAV || nID == GS_VIEW_LOC) << nID;
        Stop();
        // InitInstance is called directly instead of Start, which would close the overviews this
        // part expects to find reopened.
        ASSERT_TRUE((m_pApp = std::make_unique<CRecordingApp>())->InitInstance());
        for (auto slot : overviews)
            EXPECT_EQ(
                (*m_pApp).*slot != nullptr, slot == &CMerivaneApp::m_pTavView || slot == &CMerivaneApp::m_pLocView);
    }

    TEST_P(MainWindowUiTest, UndoAndRedoGreyTogetherOnTheToolbarAndInTheMenu)
    {
        ASSERT_TRUE(Start());
        // A fresh start has nothing to undo or redo, so both are grey in both places.
        for (UINT nID : { ID_EDIT_UNDO, ID_EDIT_REDO }) {
            Shown s = EnabledState(nID);
            EXPECT_FALSE(s.button) << nID;
            EXPECT_FALSE(s.item) << nID;
        }
        CExtLengthObject record;
        record.m_strPrefix = u"0031";
        // Applying a record adds an undo step, which enables Undo.
        ASSERT_TRUE(m_pApp->ApplyExtLengthObject(record));
        Shown undo = EnabledState(ID_EDIT_UNDO);
        EXPECT_TRUE(undo.button);
        EXPECT_TRUE(undo.item);
        EXPECT_FALSE(EnabledState(ID_EDIT_REDO).button);

        // Ctrl+Z undoes it: Undo greys, Redo comes on.
        QTest::keyClick(Frame().GetSafeWidget(), Qt::Key_Z, Qt::ControlModifier);
        // Undoing the only step brings the cursor back to 0.
        EXPECT_EQ(m_pApp->m_nUndoCursor, 0);
        undo = EnabledState(ID_EDIT_UNDO);
        Shown redo = EnabledState(ID_EDIT_REDO);
        EXPECT_FALSE(undo.button);
        EXPECT_FALSE(undo.item);
        EXPECT_TRUE(redo.button);
        EXPECT_TRUE(redo.item);
    }

    TEST_P(MainWindowUiTest, PropertiesAndDeleteWithoutAnOverviewAreEnabledAndDoNothing)
    {
        ASSERT_TRUE(Start());
        // With no overview open, both buttons are enabled. Sending the commands must show no
        // message, which is checked at the end.
        for (UINT nID : { ID_PROPERTIES, ID_DELETE }) {
            Shown s = EnabledState(nID);
            EXPECT_TRUE(s.button) << nID;
            Frame().SendMessage(WM_COMMAND, nID);
        }
        EXPECT_TRUE(EnabledState(ID_PROPERTIES).item);
        // An overview without a selected row: both grey.
        MenuAction(ID_VIEW_DID)->trigger();
        // EnabledState settles first, so the overview opened just before is active when the state
        // is read.
        EXPECT_FALSE(EnabledState(ID_PROPERTIES).button);
        EXPECT_FALSE(EnabledState(ID_DELETE).button);
        EXPECT_TRUE(m_messages.Messages().empty());
    }

    TEST_P(MainWindowUiTest, TheActiveOverviewsAcceleratorsComeFirst)
    {
        ASSERT_TRUE(Start());
        MenuAction(ID_VIEW_DID)->trigger();
        Settle();
        ASSERT_NE(Frame().MDIGetActive(), nullptr);
        // The key goes to the focused widget, falling back to the main window, so it passes
        // through the active child's accelerators first.
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : Frame().GetSafeWidget();
        // The DID table maps Ctrl+N to New DID: no popup.
        bool popup = false;
        // Records whether a popup appeared and closes it, so a wrong result fails the test instead
        // of blocking it.
        CMenu::SetTrackHook([&](CMenu&, QMenu* menu, POINT) {
            popup = true;
            AfxPostCall([menu] { menu->close(); });
        });
        QTest::keyClick(focus, Qt::Key_N, Qt::ControlModifier);
        CMenu::SetTrackHook(nullptr);
        // Lets the command posted by the accelerator run before the sheets are counted.
        Settle();
        EXPECT_FALSE(popup);
        ASSERT_EQ(m_pApp->m_sheets.size(), 1u);
        EXPECT_EQ(m_pApp->m_sheets[0].nTitleID, 162u) << "New DID";
    }

    TEST_P(MainWindowUiTest, ANewLocationTakesTheDefaultRestrictionAndTav)
    {
        ASSERT_TRUE(Start());
        struct Case {
            const char* name;
            bool restrictionCached, restrictionDeleted;
            bool tavCached, tavDeleted;
        } cases[] = {
            { "both in use", true, false, true, false },
            { "restriction deleted, still cached", true, true, true, false },
            { "Tav deleted", true, false, true, true },
            { "neither cached", false, false, false, false },
        };
        const CLocObject defaults;
        // Each case takes two fresh ids, restriction then Tav: 9000/9001, then 9002/9003,
        // 9004/9005 and 9006/9007. No case meets a record cached by an earlier one.
        LONG nextID = 9000;
        for (const Case& c : cases) {
            const LONG nRestrictionID = nextID++, nTavID = nextID++;
            // Records are added to the in-memory maps only, not to the database, and carry only an
            // id and a deleted flag.
            if (c.restrictionCached) {
                auto* p = new CLocResObject;
                p->m_nID = nRestrictionID;
                p->m_bDeleted = c.restrictionDeleted;
                CLocResObject::m_Map.Add(p);
            }
            if (c.tavCached) {
                auto* p = new CTavObject;
                p->m_nID = nTavID;
                p->m_bDeleted = c.tavDeleted;
                CTavObject::m_Map.Add(p);
            }
            // The settings point at the ids even when nothing is cached, as in the last case.
            SetSettingLong(GS_DEFAULT_RESTRICTION_ID, nRestrictionID, false);
            SetSettingLong(GS_DEFAULT_TAV, nTavID, false);
            // Cleared so index 0 is this case's sheet.
            m_pApp->m_sheets.clear();
            Frame().SendMessage(WM_COMMAND, ID_NEW_LOC);
            ASSERT_EQ(m_pApp->m_sheets.size(), 1u) << c.name;
            auto* pLoc = dynamic_cast<CLocObject*>(m_pApp->m_sheets[0].pRecord.get());
            ASSERT_NE(pLoc, nullptr);
            EXPECT_EQ(m_pApp->m_sheets[0].nTitleID, 216u);
            // The restriction is taken whenever it is cached, even when deleted; otherwise the id
            // is -1.
            EXPECT_EQ(pLoc->m_nRestrictionID, c.restrictionCached ? nRestrictionID : -1) << c.name;
            // For "Tav deleted", Tav 9005 is cached but deleted, so both Tav fields keep the
            // defaults of a fresh CLocObject, while restriction 9004 is still taken.
            const bool tavTaken = c.tavCached && !c.tavDeleted;
            EXPECT_EQ(pLoc->m_nTavIDToStoreStats, tavTaken ? nTavID : defaults.m_nTavIDToStoreStats) << c.name;
            CString ids;
            // The expected list is the single id as decimal text, for example "9001".
            ids.Format(u"%ld", nTavID);
            EXPECT_EQ(pLoc->m_strTavIDs, tavTaken ? ids : defaults.m_strTavIDs) << c.name;
        }
    }

    TEST_P(MainWindowUiTest, ViewToolbarAndStatusBarHideAndShowTheirBars)
    {
        ASSERT_TRUE(Start());
        // Each bar starts visible and ticked. Each toggle hides it and then shows it, leaving it
        // as it was for the next one.
        for (UINT nID : { ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR }) {
            CControlBar* pBar = Frame().GetControlBar(nID);
            ASSERT_NE(pBar, nullptr);
            EXPECT_TRUE(Ticked(nID));
            MenuAction(nID)->trigger();
            // Hiding takes effect within trigger, so visibility is checked without settling.
            EXPECT_FALSE(pBar->GetSafeWidget()->isVisible());
            EXPECT_FALSE(Ticked(nID));
            MenuAction(nID)->trigger();
            EXPECT_TRUE(pBar->GetSafeWidget()->isVisible());
        }
        // The toolbar's buttons and tips, and the status bar's panes.
        CToolBar& bar = Frame().GetToolBar();
        // The zeros are separators; the count must match exactly.
        const UINT buttons[] = { 57600, 0, 32775, 0, 57643, 57644, 0, 32772, 57664 };
        ASSERT_EQ(bar.GetCount(), static_cast<int>(std::size(buttons)));
        for (int i = 0; i < bar.GetCount(); ++i)
            EXPECT_EQ(bar.GetItemID(i), buttons[i]);
        EXPECT_EQ(bar.GetButtonToolTip(ID_EDIT_UNDO), CString(u"Undo"));
        CStatusBar& status = Frame().GetStatusBar();
        ASSERT_EQ(status.GetCount(), 4);
        EXPECT_EQ(status.GetPaneText(0), CString(u"Ready"));
        // Where the lock keys cannot be read the indicators stay blank.
        if (!CanReadLockKeys()) {
            for (int i = 1; i < 4; ++i)
                EXPECT_TRUE(status.GetPaneText(i).IsEmpty()) << i;
        }
    }

    // Runs every test of the suite once per database engine.
    INSTANTIATE_DATABASE_TEST(MainWindowUiTest);

} // namespace
} // namespace appui

// The overviews' windows inside the main window, driven as a desktop user does: where a new one
// opens and how big, the View bar commands with an overview active, the MDI keys and the Window
// menu's list, and the context menu from the keyboard.
#include "app/records/OverviewView.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/MDIClientWnd.h"
#include "platform/ui/Menu.h"
#include "store/DBase.h"
#include "store/GeneralSettings.h"
#include "tests/app/StoreOverviewRecord.h"
#include "tests/appui/MainWindowFixture.h"
#include "tests/support/UserInput.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>

#include <string>
#include <vector>

namespace appui {
namespace {

    class ChildWindowsTest : public MainWindowTest {
    protected:
        // Started, with the main window active as on a desktop.
        bool StartActive()
        {
            if (!Start())
                return false;
            Settle();
            return testsupport::ActivateWindow(Frame().GetSafeWidget());
        }
        QMdiArea* Area() const { return static_cast<QMdiArea*>(Frame().GetMDIClient()->GetSafeWidget()); }
        COverviewView* Active() const
        {
            CMDIChildWnd* pChild = Frame().MDIGetActive();
            return pChild ? dynamic_cast<COverviewView*>(pChild->GetActiveView()) : nullptr;
        }
        static QRect Placed(COverviewView* pView)
        {
            return pView ? pView->GetParentFrame()->GetSafeWidget()->geometry() : QRect();
        }
        // The Window menu's items as it shows them when it opens (told so, not opened, which would
        // take the activation away): text and tick.
        std::vector<std::pair<std::string, bool>> WindowMenu()
        {
            QMenu* menu = nullptr;
            for (QAction* a : static_cast<QMainWindow*>(Frame().GetSafeWidget())->menuBar()->actions())
                if (a->text() == "&Window")
                    menu = a->menu();
            std::vector<std::pair<std::string, bool>> items;
            if (!menu)
                return items;
            emit menu->aboutToShow();
            for (QAction* a : menu->actions())
                items.emplace_back(a->isSeparator() ? std::string("-") : a->text().toStdString(), a->isChecked());
            return items;
        }
    };

    // A fresh database reopens every overview at the first start: they share the main window's
    // client side by side once it has its maximised size, not the size it had before.
    TEST_P(ChildWindowsTest, TheFirstStartTilesTheReopenedOverviewsAtTheMaximisedSize)
    {
        m_pApp = std::make_unique<CRecordingApp>();
        ASSERT_TRUE(m_pApp->InitInstance());
        QWidget* window = Frame().GetSafeWidget();
        // The window system gives the maximised size after the start.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return window->frameGeometry().size() == window->screen()->availableSize(); }));
        Settle();
        const QSize client = Area()->viewport()->size();
        const QList<QMdiSubWindow*> children = Area()->subWindowList(QMdiArea::CreationOrder);
        ASSERT_GE(children.size(), 9);
        int right = 0;
        for (QMdiSubWindow* child : children) {
            EXPECT_EQ(child->x(), right);
            EXPECT_EQ(child->y(), 0);
            EXPECT_EQ(child->height(), client.height());
            right = child->geometry().right() + 1;
        }
        EXPECT_EQ(right, client.width());
    }

    TEST_P(ChildWindowsTest, AnOverviewOpenedFromViewIsReadableAndTheNextIsCascadedFromIt)
    {
        ASSERT_TRUE(StartActive());
        ASSERT_EQ(Frame().MDIGetActive(), nullptr);
        const QSize client = Area()->viewport()->size();

        MenuAction(ID_VIEW_DID)->trigger();
        Settle();
        COverviewView* pDID = Active();
        ASSERT_NE(pDID, nullptr);
        const QRect did = Placed(pDID);
        EXPECT_GE(did.width(), client.width() / 2);
        EXPECT_GE(did.height(), client.height() / 2);
        EXPECT_EQ(did.topLeft(), QPoint(0, 0));

        MenuAction(ID_VIEW_TAV)->trigger();
        Settle();
        COverviewView* pTav = Active();
        ASSERT_NE(pTav, nullptr);
        ASSERT_NE(pTav, pDID);
        const QRect tav = Placed(pTav);
        EXPECT_GT(tav.left(), did.left());
        EXPECT_EQ(tav.left() - did.left(), tav.top() - did.top()) << "cascaded";
        EXPECT_EQ(tav.size(), did.size());
        EXPECT_TRUE(QRect(QPoint(0, 0), client).contains(tav));
        // Both show rows, not a bare title bar; the TAV overview lists the fresh database's Tav.
        for (COverviewView* pView : { pDID, pTav })
            EXPECT_GE(pView->GetCountPerPage(), 5) << pView->GetType().m_nContextMenu;
        EXPECT_GT(pTav->GetItemCount(), 0);

        // Closed and opened again, the DID overview comes back in the same way, cascaded from the
        // one still open.
        MenuAction(ID_VIEW_DID)->trigger();
        ASSERT_TRUE(AfxPumpMessagesUntil([&] { return m_pApp->m_pDIDView == nullptr; }, 3000));
        MenuAction(ID_VIEW_DID)->trigger();
        Settle();
        const QRect again = Placed(Active());
        EXPECT_EQ(again.size(), did.size());
        EXPECT_EQ(again.topLeft() - tav.topLeft(), tav.topLeft() - did.topLeft());
    }

    TEST_P(ChildWindowsTest, WithAnOverviewActiveTheBarCommandsAreTheMainWindows)
    {
        ASSERT_TRUE(StartActive());
        MenuAction(ID_VIEW_LOC)->trigger();
        Settle();
        ASSERT_NE(Active(), nullptr);
        for (UINT nID : { ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR }) {
            CControlBar* pBar = Frame().GetControlBar(nID);
            ASSERT_NE(pBar, nullptr);
            EXPECT_TRUE(Enabled(nID)) << nID;
            EXPECT_TRUE(Ticked(nID)) << nID;
            MenuAction(nID)->trigger();
            EXPECT_FALSE(pBar->GetSafeWidget()->isVisible()) << nID;
            EXPECT_TRUE(Enabled(nID)) << nID;
            EXPECT_FALSE(Ticked(nID)) << nID;
            MenuAction(nID)->trigger();
            EXPECT_TRUE(pBar->GetSafeWidget()->isVisible()) << nID;
            EXPECT_TRUE(Ticked(nID)) << nID;
        }
    }

    TEST_P(ChildWindowsTest, CtrlF6MovesOnCtrlF4ClosesAndTheWindowMenuListsTheOverviews)
    {
        ASSERT_TRUE(StartActive());
        MenuAction(ID_VIEW_TAV)->trigger();
        MenuAction(ID_VIEW_DID)->trigger();
        Settle();
        ASSERT_EQ(Active(), m_pApp->m_pDIDView);
        EXPECT_EQ(WindowMenu(),
            (std::vector<std::pair<std::string, bool>> { { "&Cascade", false }, { "Tile &Horizontally", false },
                { "Tile &Vertically", false }, { "-", false }, { "&1 Overview TAV", false },
                { "&2 Overview DID", true } }));

        testsupport::PressKey(Qt::Key_F6, Qt::ControlModifier);
        Settle();
        EXPECT_EQ(Active(), m_pApp->m_pTavView);
        EXPECT_EQ(CWnd::GetFocus(), Active()) << "the overview has the keyboard";
        EXPECT_EQ(WindowMenu().back(), (std::pair<std::string, bool>("&2 Overview DID", false)));

        // Ctrl+F4 closes the TAV overview as its close button does.
        testsupport::PressKey(Qt::Key_F4, Qt::ControlModifier);
        ASSERT_TRUE(AfxPumpMessagesUntil([&] { return m_pApp->m_pTavView == nullptr; }, 3000));
        EXPECT_FALSE(Ticked(ID_VIEW_TAV));
        EXPECT_TRUE(Ticked(ID_VIEW_DID));
        EXPECT_EQ(Active(), m_pApp->m_pDIDView);
        EXPECT_EQ(WindowMenu().back(), (std::pair<std::string, bool>("&1 Overview DID", true)));

        // What the exit writes: the DID overview open, the TAV overview closed.
        Stop();
        {
            CDBase db(TRUE);
            ASSERT_TRUE(db.GetGeneralSettingsMap());
        }
        EXPECT_FALSE(GetSettingBool(GS_VIEW_TAV, false));
        EXPECT_TRUE(GetSettingBool(GS_VIEW_DID, false));
    }

    TEST_P(ChildWindowsTest, ShiftF10OpensTheTavMenuAtTheFocusedRowAndSetsTheDefault)
    {
        ASSERT_TRUE(StartActive());
        const LONG nA = testsupport::StoreOverviewRecord(*m_pApp, OVERVIEW_TAV, u"Alpha");
        const LONG nB = testsupport::StoreOverviewRecord(*m_pApp, OVERVIEW_TAV, u"Bravo");
        SetSettingLong(GS_DEFAULT_TAV, nA, false);
        MenuAction(ID_VIEW_TAV)->trigger();
        Settle();
        COverviewView* pView = Active();
        ASSERT_NE(pView, nullptr);
        // The user moves to Bravo with the keys.
        pView->SetFocus();
        ASSERT_EQ(CWnd::GetFocus(), pView);
        const int nRow = pView->FindRow(nB);
        ASSERT_GE(nRow, 0);
        testsupport::PressKey(Qt::Key_Home);
        for (int i = 0; i < nRow; ++i)
            testsupport::PressKey(Qt::Key_Down);
        ASSERT_EQ(pView->GetSelectedID(), nB);

        RECT row {};
        ASSERT_TRUE(pView->GetItemRect(nRow, &row, LVIR_BOUNDS));
        pView->ClientToScreen(&row);
        POINT at { -1, -1 };
        bool enabled = false;
        CMenu::SetTrackHook([&](CMenu&, QMenu* menu, POINT pt) {
            at = pt;
            for (QAction* a : menu->actions())
                if (a->data().isValid() && a->data().toUInt() == ID_TAV_SET_DEFAULT)
                    enabled = a->isEnabled();
            // "&New", "&Delete", then "Set As Default".
            AfxPostCall([menu] {
                for (int i = 0; i < 3; ++i)
                    QTest::keyClick(menu, Qt::Key_Down);
                QTest::keyClick(menu, Qt::Key_Return);
            });
        });
        testsupport::PressKey(Qt::Key_F10, Qt::ShiftModifier);
        CMenu::SetTrackHook(nullptr);
        Settle();
        EXPECT_TRUE(enabled);
        EXPECT_GE(at.x, row.left);
        EXPECT_LT(at.x, row.right);
        EXPECT_GE(at.y, row.top);
        EXPECT_LE(at.y, row.bottom);
        EXPECT_EQ(GetSettingLong(GS_DEFAULT_TAV, false), nB);
        {
            CDBase db(TRUE);
            ASSERT_TRUE(db.GetGeneralSettingsMap());
        }
        EXPECT_EQ(GetSettingLong(GS_DEFAULT_TAV, false), nB) << "stored";

        // The Menu key asks the same; without a focused row the menu opens at the list's top left.
        int shown = 0;
        CMenu::SetTrackHook([&](CMenu&, QMenu* menu, POINT pt) {
            ++shown;
            at = pt;
            AfxPostCall([menu] { QTest::keyClick(menu, Qt::Key_Escape); });
        });
        pView->SetItemState(-1, 0, LVIS_FOCUSED | LVIS_SELECTED);
        // The closed menu gave the activation back to the main window.
        ASSERT_TRUE(testsupport::ActivateWindow(Frame().GetSafeWidget()));
        ASSERT_EQ(CWnd::GetFocus(), pView);
        testsupport::PressKey(Qt::Key_Menu);
        CMenu::SetTrackHook(nullptr);
        EXPECT_EQ(shown, 1);
        POINT topLeft { 0, 0 };
        pView->ClientToScreen(&topLeft);
        EXPECT_EQ(at.x, topLeft.x);
        EXPECT_EQ(at.y, topLeft.y);
        EXPECT_TRUE(m_messages.Messages().empty());
    }

    INSTANTIATE_DATABASE_TEST(ChildWindowsTest);

} // namespace
} // namespace appui

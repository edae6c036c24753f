// What the MDI area gives the program without asking: a new child's place and size, the tile
// that waits for the maximised size, the View bar commands routed on from a child, the MDI keys
// and the Window menu's list of children.
#include "platform/ui/CmdUI.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/MDIClientWnd.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"
#include "tests/support/UserInput.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <vector>

namespace {

class CCountedDoc : public CDocument {
public:
    static int s_nAlive;
    CCountedDoc() { ++s_nAlive; }
    ~CCountedDoc() override { --s_nAlive; }
};
int CCountedDoc::s_nAlive = 0;

// A view that needs some room, as a list with its header does.
class CRoomyView : public CView {
public:
    static QSize s_minimum;

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override
    {
        QWidget* widget = CView::CreateWidget(parentWidget);
        widget->setMinimumSize(s_minimum);
        return widget;
    }
};
QSize CRoomyView::s_minimum(40, 30);

class MDIFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CRoomyView::s_minimum = QSize(40, 30);
        m_pFrame = new CMDIFrameWnd;
        ASSERT_TRUE(m_pFrame->LoadFrame(128));
        m_app.m_pMainWnd = m_pFrame;
        m_pTemplate
            = new CMultiDocTemplate(134, &NewObject<CCountedDoc>, &NewObject<CMDIChildWnd>, &NewObject<CRoomyView>);
        m_app.AddDocTemplate(m_pTemplate);
    }
    void TearDown() override
    {
        if (m_app.m_pMainWnd)
            m_app.m_pMainWnd->DestroyWindow();
        AfxPumpMessagesUntil([] { return CCountedDoc::s_nAlive == 0; }, 3000);
        EXPECT_EQ(CCountedDoc::s_nAlive, 0) << "documents left";
    }

    // The frame shown at a known size, active, as on a desktop.
    void ShowFrame()
    {
        m_pFrame->GetSafeWidget()->resize(900, 700);
        m_pFrame->ShowWindow(SW_SHOW);
        ASSERT_TRUE(testsupport::ActivateWindow(m_pFrame->GetSafeWidget()));
    }
    CMDIChildWnd* Open(const char16_t* name)
    {
        CDocument* pDoc = m_pTemplate->OpenDocumentFile(name);
        EXPECT_NE(pDoc, nullptr) << CString(name).ToUtf8();
        return pDoc ? dynamic_cast<CMDIChildWnd*>(pDoc->GetViews()[0]->GetParentFrame()) : nullptr;
    }
    QMdiArea* Area() const { return static_cast<QMdiArea*>(m_pFrame->GetMDIClient()->GetSafeWidget()); }
    static QRect Placed(CMDIChildWnd* pChild) { return pChild->GetSafeWidget()->geometry(); }
    QMenu* WindowMenu() const
    {
        for (QAction* a : static_cast<QMainWindow*>(m_pFrame->GetSafeWidget())->menuBar()->actions())
            if (a->text() == "&Window")
                return a->menu();
        return nullptr;
    }

    CWinApp m_app { u"Merivane" };
    CMDIFrameWnd* m_pFrame = nullptr;
    CMultiDocTemplate* m_pTemplate = nullptr;
};

} // namespace

TEST_F(MDIFrameTest, ANewChildIsCascadedFromTheLastAtThreeQuartersOfTheClient)
{
    ShowFrame();
    const QSize client = Area()->viewport()->size();
    const QSize share(client.width() * 3 / 4, client.height() * 3 / 4);

    // The first child: the client's top left.
    CMDIChildWnd* pA = Open(u"A");
    ASSERT_NE(pA, nullptr);
    EXPECT_EQ(Placed(pA), QRect(QPoint(0, 0), share));
    EXPECT_TRUE(pA->GetSafeWidget()->isVisible());

    // The next: one caption right and down from it.
    CMDIChildWnd* pB = Open(u"B");
    const QPoint step = Placed(pB).topLeft() - Placed(pA).topLeft();
    EXPECT_GT(step.x(), 10);
    EXPECT_EQ(step.x(), step.y());
    EXPECT_EQ(Placed(pB).size(), share);

    // Closed and opened again, a child comes back the same way.
    const QRect bWas = Placed(pB);
    pB->SendMessage(WM_CLOSE);
    ASSERT_TRUE(AfxPumpMessagesUntil([] { return CCountedDoc::s_nAlive == 1; }, 3000));
    CMDIChildWnd* pAgain = Open(u"B");
    EXPECT_EQ(Placed(pAgain), bWas);

    // A place that would leave the client starts again at the top left.
    std::vector<CMDIChildWnd*> more;
    for (int i = 0; i < 20 && (more.empty() || Placed(more.back()).topLeft() != QPoint(0, 0)); ++i)
        more.push_back(Open(u"C"));
    ASSERT_FALSE(more.empty());
    EXPECT_EQ(Placed(more.back()).topLeft(), QPoint(0, 0));
    for (CMDIChildWnd* pChild : more)
        EXPECT_TRUE(QRect(QPoint(0, 0), client).contains(Placed(pChild))) << Placed(pChild).x();
}

TEST_F(MDIFrameTest, ANewChildIsNeverSmallerThanItsView)
{
    ShowFrame();
    CRoomyView::s_minimum = QSize(850, 640);
    CMDIChildWnd* pChild = Open(u"A");
    ASSERT_NE(pChild, nullptr);
    auto* sub = static_cast<QMdiSubWindow*>(pChild->GetSafeWidget());
    EXPECT_GE(sub->widget()->width(), 850);
    EXPECT_GE(sub->widget()->height(), 640);
}

TEST_F(MDIFrameTest, ATileAskedForBeforeTheMaximisedSizeCameIsDoneAgainWhenItComes)
{
    // As at the start: the children open in the hidden frame, which is then shown maximised and
    // tiled at once.
    m_pFrame->GetSafeWidget()->resize(500, 400);
    CMDIChildWnd* pA = Open(u"A");
    CMDIChildWnd* pB = Open(u"B");
    m_pFrame->ShowWindow(SW_SHOWMAXIMIZED);
    m_pFrame->UpdateWindow();
    m_pFrame->MDITile(static_cast<int>(MDITILE_VERTICAL));
    // The window system gives the maximised size later.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_pFrame->GetSafeWidget()->width() > 500; }));
    AfxPumpMessagesUntil([] { return false; }, 50);
    const QSize client = Area()->viewport()->size();
    EXPECT_EQ(Placed(pA), QRect(0, 0, client.width() / 2, client.height()));
    EXPECT_EQ(Placed(pB), QRect(client.width() / 2, 0, client.width() - client.width() / 2, client.height()));

    // Later resizes leave the children where they are.
    const QRect aWas = Placed(pA);
    m_pFrame->GetSafeWidget()->showNormal();
    m_pFrame->GetSafeWidget()->resize(600, 450);
    AfxPumpMessagesUntil([] { return false; }, 50);
    EXPECT_EQ(Placed(pA), aWas);
}

TEST_F(MDIFrameTest, TheBarCommandsOfAChildGoOnToTheFrameThatHasTheBar)
{
    CStatusBar bar;
    ASSERT_TRUE(bar.Create(m_pFrame));
    ShowFrame();
    ASSERT_NE(Open(u"A"), nullptr);
    ASSERT_NE(m_pFrame->MDIGetActive(), nullptr);

    CCmdUI status(ID_VIEW_STATUS_BAR);
    status.DoUpdate(m_pFrame, true);
    EXPECT_TRUE(status.m_bEnabled);
    EXPECT_EQ(status.m_nCheck, 1);
    // No frame has a toolbar: greyed.
    CCmdUI toolbar(ID_VIEW_TOOLBAR);
    toolbar.DoUpdate(m_pFrame, true);
    EXPECT_FALSE(toolbar.m_bEnabled);

    // The command reaches the frame's bar, from the menu as from the child.
    m_pFrame->SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR);
    EXPECT_FALSE(bar.GetSafeWidget()->isVisible());
    CCmdUI hidden(ID_VIEW_STATUS_BAR);
    hidden.DoUpdate(m_pFrame, true);
    EXPECT_TRUE(hidden.m_bEnabled);
    EXPECT_EQ(hidden.m_nCheck, 0);
    m_pFrame->MDIGetActive()->SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR);
    EXPECT_TRUE(bar.GetSafeWidget()->isVisible());
}

TEST_F(MDIFrameTest, TheMDIKeysMoveBetweenTheChildrenAndCloseTheActiveOne)
{
    ShowFrame();
    CMDIChildWnd* pA = Open(u"A");
    CMDIChildWnd* pB = Open(u"B");
    CMDIChildWnd* pC = Open(u"C");
    ASSERT_EQ(m_pFrame->MDIGetActive(), pC);
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        CMDIChildWnd* active;
    } steps[] = {
        { Qt::Key_F6, Qt::ControlModifier, pA },
        { Qt::Key_F6, Qt::ControlModifier, pB },
        { Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier, pA },
        { Qt::Key_Tab, Qt::ControlModifier, pB },
        { Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, pA },
        { Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier, pC },
    };
    for (const auto& s : steps) {
        testsupport::PressKey(s.key, s.modifiers);
        EXPECT_EQ(m_pFrame->MDIGetActive(), s.active) << QKeySequence(s.key | s.modifiers).toString().toStdString();
        // The active child's view has the keyboard.
        EXPECT_EQ(CWnd::GetFocus(), s.active ? s.active->GetActiveView() : nullptr);
    }

    // Ctrl+F4 closes the active child as its close button does; its document goes with it.
    testsupport::PressKey(Qt::Key_F4, Qt::ControlModifier);
    ASSERT_TRUE(AfxPumpMessagesUntil([] { return CCountedDoc::s_nAlive == 2; }, 3000));
    EXPECT_NE(m_pFrame->MDIGetActive(), nullptr);
    EXPECT_NE(m_pFrame->MDIGetActive(), pC);
    // Plain F4 and Ctrl+Alt+F4 are no MDI keys.
    testsupport::PressKey(Qt::Key_F4);
    testsupport::PressKey(Qt::Key_F4, Qt::ControlModifier | Qt::AltModifier);
    AfxPumpMessagesUntil([] { return false; }, 30);
    EXPECT_EQ(CCountedDoc::s_nAlive, 2);
}

TEST_F(MDIFrameTest, TheWindowMenuListsTheChildrenWithTheActiveOneTicked)
{
    ShowFrame();
    QMenu* menu = WindowMenu();
    ASSERT_NE(menu, nullptr);
    // What the menu shows when it opens.
    auto texts = [menu] {
        emit menu->aboutToShow();
        std::vector<std::pair<QString, bool>> items;
        for (QAction* a : menu->actions())
            items.emplace_back(a->isSeparator() ? QString("-") : a->text(), a->isChecked());
        return items;
    };
    using Items = std::vector<std::pair<QString, bool>>;
    const Items commands = { { "&Cascade", false }, { "Tile &Horizontally", false }, { "Tile &Vertically", false } };
    EXPECT_EQ(texts(), commands) << "no child, no list";

    CMDIChildWnd* pA = Open(u"A");
    Open(u"B");
    Items expected = commands;
    expected.insert(expected.end(), { { "-", false }, { "&1 A", false }, { "&2 B", true } });
    EXPECT_EQ(texts(), expected);

    // Choosing a child brings it to the front.
    emit menu->aboutToShow();
    QAction* first = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == "&1 A")
            first = a;
    ASSERT_NE(first, nullptr);
    first->trigger();
    EXPECT_EQ(m_pFrame->MDIGetActive(), pA);
    BOOL checked = FALSE;
    m_pFrame->UpdateMenuStates();
    ASSERT_TRUE(m_pFrame->GetMenuItemState(AFX_IDM_FIRST_MDICHILD, nullptr, &checked));
    EXPECT_TRUE(checked);

    // Ten children: the tenth keeps a key of its own.
    for (int i = 0; i < 8; ++i)
        Open(u"C");
    Items ten = texts();
    ASSERT_EQ(ten.size(), 14u);
    EXPECT_EQ(ten.back().first, QString("1&0 C"));
}

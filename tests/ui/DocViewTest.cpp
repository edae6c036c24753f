// Documents, views and templates in MDI child frames: opening, titles, activation following the
// MDI area, command routing through the active child, closing, and a document that refuses.
#include "platform/ui/CmdUI.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/MDIClientWnd.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"

#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <string>
#include <vector>

namespace {

// A command that the application and each view both handle; the log shows which handler the
// routing reached.
constexpr UINT ID_ROUTED = 41001;
// The handlers write to this shared log; SetUp clears it before each test.
std::vector<std::string> g_log;

class CLogApp : public CWinApp {
public:
    CLogApp()
        : CWinApp(u"Merivane")
    {
        MapCommand(ID_ROUTED, [] { g_log.push_back("app"); });
    }
};

class CLogDoc : public CDocument {
public:
    // Counts live documents. Deletion can wait on pumped messages, so tests pump until this count
    // drops.
    static int s_nAlive;
    // When set, OnOpenDocument fails, to test what OpenDocumentFile leaves behind.
    static bool s_bRefuse;
    CLogDoc() { ++s_nAlive; }
    ~CLogDoc() override { --s_nAlive; }
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override
    {
        return s_bRefuse ? FALSE : CDocument::OnOpenDocument(lpszPathName);
    }
};
int CLogDoc::s_nAlive = 0;
bool CLogDoc::s_bRefuse = false;

class CLogView : public CView {
public:
    CLogView()
    {
        // Logging the document's title shows which child's view received the command.
        MapCommand(ID_ROUTED, [this] { g_log.push_back("view " + GetDocument()->GetTitle().ToUtf8()); });
        // The DID table's Delete.
        MapCommand(32780, [] { g_log.push_back("delete"); });
    }
    void OnInitialUpdate() override
    {
        // Counted to check that opening a document gives its view exactly one initial update.
        ++m_nInitialUpdates;
        CView::OnInitialUpdate();
    }
    int m_nInitialUpdates = 0;
};

class DocViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_log.clear();
        CLogDoc::s_bRefuse = false;
        // The fixture never deletes the frame; TearDown only destroys its window through
        // m_pMainWnd.
        m_pFrame = new CMDIFrameWnd;
        ASSERT_TRUE(m_pFrame->LoadFrame(128));
        m_app.m_pMainWnd = m_pFrame;
        m_pFrame->ShowWindow(SW_SHOW);
        // The template creates the document, the child frame and the view through these factories
        // for each document it opens.
        m_pTemplate = new CMultiDocTemplate(134, &NewObject<CLogDoc>, &NewObject<CMDIChildWnd>, &NewObject<CLogView>);
        m_app.AddDocTemplate(m_pTemplate);
    }
    void TearDown() override
    {
        if (m_app.m_pMainWnd)
            m_app.m_pMainWnd->DestroyWindow();
        // This pumps for up to 3000 ms until every document is gone; the next line reports any
        // left.
        AfxPumpMessagesUntil([&] { return CLogDoc::s_nAlive == 0; }, 3000);
        EXPECT_EQ(CLogDoc::s_nAlive, 0) << "documents left";
    }
    CLogApp m_app;
    CMDIFrameWnd* m_pFrame = nullptr;
    CMultiDocTemplate* m_pTemplate = nullptr;
};

TEST_F(DocViewTest, OpenedDocumentsGetAFrameAViewAndTheActivation)
{
    CDocument* pA = m_pTemplate->OpenDocumentFile(u"TAV");
    ASSERT_NE(pA, nullptr);
    EXPECT_EQ(pA->GetTitle(), CString(u"TAV"));
    EXPECT_EQ(pA->GetPathName(), CString(u"TAV"));
    ASSERT_EQ(pA->GetViews().size(), 1u);
    auto* pViewA = static_cast<CLogView*>(pA->GetViews()[0]);
    EXPECT_EQ(pViewA->m_nInitialUpdates, 1);
    auto* pChildA = dynamic_cast<CMDIChildWnd*>(pViewA->GetParentFrame());
    ASSERT_NE(pChildA, nullptr);
    EXPECT_EQ(pChildA->GetActiveView(), pViewA);
    EXPECT_EQ(pChildA->GetWindowText(), CString(u"TAV"));
    EXPECT_EQ(pChildA->GetMDIFrame(), m_pFrame);
    EXPECT_EQ(m_pFrame->MDIGetActive(), pChildA);
    // The frame's title is the application name, " - ", and then the active document's title.
    EXPECT_EQ(m_pFrame->GetWindowText(), CString(u"Merivane - TAV"));

    CDocument* pB = m_pTemplate->OpenDocumentFile(u"folder/DID");
    ASSERT_NE(pB, nullptr);
    EXPECT_EQ(pB->GetTitle(), CString(u"DID")) << "the title is the name's last part";
    auto* pChildB = dynamic_cast<CMDIChildWnd*>(pB->GetViews()[0]->GetParentFrame());
    EXPECT_EQ(m_pFrame->MDIGetActive(), pChildB);
    POSITION pos = m_pTemplate->GetFirstDocPosition();
    EXPECT_EQ(m_pTemplate->GetNextDoc(pos), pA);
    // Documents come back in the order they were opened, and pos becomes null after the last one.
    EXPECT_EQ(m_pTemplate->GetNextDoc(pos), pB);
    EXPECT_EQ(pos, nullptr);

    // Commands go to the active child's view, then on; the MDI area's activation decides which.
    m_pFrame->SendMessage(WM_COMMAND, ID_ROUTED);
    auto* area = static_cast<QMdiArea*>(m_pFrame->GetMDIClient()->GetSafeWidget());
    // Activation is changed through the QMdiArea itself, not the frame, and MDIGetActive follows
    // it.
    area->setActiveSubWindow(static_cast<QMdiSubWindow*>(pChildA->GetSafeWidget()));
    EXPECT_EQ(m_pFrame->MDIGetActive(), pChildA);
    m_pFrame->SendMessage(WM_COMMAND, ID_ROUTED);
    // The first send reached B's view, active since it was opened; the second reached A's.
    EXPECT_EQ(g_log, (std::vector<std::string> { "view DID", "view TAV" }));
    CCmdUI state(ID_ROUTED);
    state.DoUpdate(m_pFrame, true);
    EXPECT_TRUE(state.m_bEnabled);

    // Maximised, the document's name is shown in brackets.
    pChildA->ShowWindow(SW_SHOWMAXIMIZED);
    // The frame title is refreshed explicitly after maximising, before it is read.
    m_pFrame->OnUpdateFrameTitle(TRUE);
    EXPECT_EQ(m_pFrame->GetWindowText(), CString(u"Merivane - [TAV]"));

    // Closing a child closes its document; the other becomes active.
    pChildA->SendMessage(WM_CLOSE);
    // Activation moves to B at once, while A's document is deleted only as messages are pumped.
    EXPECT_EQ(m_pFrame->MDIGetActive(), pChildB);
    ASSERT_TRUE(AfxPumpMessagesUntil([] { return CLogDoc::s_nAlive == 1; }, 3000));
    pos = m_pTemplate->GetFirstDocPosition();
    EXPECT_EQ(m_pTemplate->GetNextDoc(pos), pB);
    // Without an active view, the application still gets the command.
    pChildB->SendMessage(WM_CLOSE);
    ASSERT_TRUE(AfxPumpMessagesUntil([] { return CLogDoc::s_nAlive == 0; }, 3000));
    EXPECT_EQ(m_pFrame->MDIGetActive(), nullptr);
    EXPECT_EQ(m_pTemplate->GetFirstDocPosition(), nullptr);
    g_log.clear();
    m_pFrame->SendMessage(WM_COMMAND, ID_ROUTED);
    EXPECT_EQ(g_log, (std::vector<std::string> { "app" }));
    EXPECT_EQ(m_pFrame->GetWindowText(), CString(u"Merivane"));
}

TEST_F(DocViewTest, ADocumentThatRefusesItsNameLeavesNothing)
{
    CLogDoc::s_bRefuse = true;
    // A refused open returns null, and the pump below shows that the document created for it is
    // deleted and no child frame remains.
    EXPECT_EQ(m_pTemplate->OpenDocumentFile(u"TAV"), nullptr);
    EXPECT_TRUE(AfxPumpMessagesUntil([] { return CLogDoc::s_nAlive == 0; }, 3000));
    EXPECT_EQ(m_pTemplate->GetFirstDocPosition(), nullptr);
    EXPECT_EQ(m_pFrame->MDIGetActive(), nullptr);
    EXPECT_EQ(m_pFrame->GetMDIClient()->GetTiledWindowCount(), 0);
}

TEST_F(DocViewTest, TheChildsTemplateAcceleratorsComeBeforeTheFrames)
{
    // Table 134 maps Delete to 32780; the frame's own table knows no Delete.
    CDocument* pDoc = m_pTemplate->OpenDocumentFile(u"DID");
    ASSERT_NE(pDoc, nullptr);
    CView* pView = pDoc->GetViews()[0];
    // Focus goes to the view so that the walk below starts from the focus window.
    pView->GetSafeWidget()->setFocus();
    MSG msg;
    msg.hwnd = pView->GetSafeHwnd();
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_DELETE;
    // As the key hook offers it: from the focus window up.
    bool translated = false;
    // Each window from the view up through its parents gets the key in turn, stopping at the first
    // that translates it; the child frame's table 134 must take Delete before the main frame sees
    // it.
    for (CWnd* p = pView; p && !translated; p = p->GetParent())
        translated = p->PreTranslateMessage(&msg) != FALSE;
    EXPECT_TRUE(translated);
    EXPECT_EQ(g_log, (std::vector<std::string> { "delete" }));
    // A key that no table holds goes on to the window.
    msg.wParam = 'Q';
    // No accelerator table maps Q, so the frame leaves the key untranslated.
    EXPECT_FALSE(m_pFrame->PreTranslateMessage(&msg));
}

} // namespace

/*
 * Tracks a document's views, title and path, and closes the document when its last view goes.
 * AddView and RemoveView keep each view's back pointer in step with m_views and call
 * OnChangedViewList. That call either closes an auto-deleting document left without views or
 * refreshes the frame captions. OnCloseDocument destroys each distinct frame that shows a view,
 * empties the contents, and deletes the document when m_bAutoDelete is set. m_bClosing keeps the
 * view removals during that close from starting another close.
 */
#include "platform/ui/Document.h"

#include "platform/ui/DocTemplate.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/View.h"

#include <algorithm>

CDocument::CDocument() = default;

CDocument::~CDocument()
{
    // The views outlive no document: each forgets it.
    for (CView* pView : m_views)
        pView->m_pDocument = nullptr;
    // Leaving the template keeps its list from holding a deleted document.
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCTSTR lpszTitle)
{
    m_strTitle = lpszTitle ? lpszTitle : u"";
    UpdateFrameCounts();
}

void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL)
{
    m_strPathName = lpszPathName ? lpszPathName : u"";
    // With no separator cut stays -1 and Mid(0) takes the whole name; for "a/b\c.txt" the last
    // separator is at 3 and the title is "c.txt".
    int cut = -1;
    for (int i = 0; i < m_strPathName.GetLength(); ++i)
        if (m_strPathName[i] == u'/' || m_strPathName[i] == u'\\')
            cut = i;
    SetTitle(m_strPathName.Mid(cut + 1));
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCTSTR)
{
    DeleteContents();
    return TRUE;
}

void CDocument::OnCloseDocument()
{
    // A close requested while frames are being destroyed returns at once.
    if (m_bClosing)
        return;
    m_bClosing = true;
    // The frames go first; their views then leave the list one by one.
    const BOOL bAutoDelete = m_bAutoDelete;
    // Auto-delete is off while the frames go, so the document cannot be deleted in the middle of
    // the loop.
    m_bAutoDelete = FALSE;
    std::vector<CFrameWnd*> frames;
    for (CView* pView : m_views)
        if (CFrameWnd* pFrame = pView->GetParentFrame();
            pFrame && std::find(frames.begin(), frames.end(), pFrame) == frames.end())
            frames.push_back(pFrame);
    for (CFrameWnd* pFrame : frames)
        pFrame->DestroyWindow();
    // Restored before the check below, so the caller's setting still decides whether the document
    // is deleted.
    m_bAutoDelete = bAutoDelete;
    DeleteContents();
    if (m_bAutoDelete)
        delete this;
    else
        m_bClosing = false;
}

BOOL CDocument::CanCloseFrame(CFrameWnd*)
{
    return TRUE;
}

void CDocument::DeleteContents() { }

void CDocument::AddView(CView* pView)
{
    // Null views and views already listed are ignored, so each view is counted once.
    if (!pView || std::find(m_views.begin(), m_views.end(), pView) != m_views.end())
        return;
    m_views.push_back(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* pView)
{
    auto it = std::find(m_views.begin(), m_views.end(), pView);
    if (it == m_views.end())
        return;
    m_views.erase(it);
    pView->m_pDocument = nullptr;
    OnChangedViewList();
}

void CDocument::OnChangedViewList()
{
    // m_bClosing stops a second close while OnCloseDocument is removing the views.
    if (m_views.empty() && m_bAutoDelete && !m_bClosing) {
        OnCloseDocument();
        return;
    }
    UpdateFrameCounts();
}

void CDocument::UpdateFrameCounts()
{
    for (CView* pView : m_views)
        if (CFrameWnd* pFrame = pView->GetParentFrame(); pFrame && pFrame->GetSafeHwnd())
            pFrame->OnUpdateFrameTitle(TRUE);
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CCmdTarget::OnCmdMsg(nID, nCode, pCmdUI, pHandlerInfo))
        return TRUE;
    // The template gets the command only when the document's own map does not handle it; without a
    // template the command is unhandled.
    return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(nID, nCode, pCmdUI, pHandlerInfo);
}

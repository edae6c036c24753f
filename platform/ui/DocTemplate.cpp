/*
 * Keeps a template's list of open documents and builds a document, its frame and its view from
 * three factories. OpenDocumentFile makes the document, then the frame, whose creation context
 * carries the view factory and the document. It then opens or initialises the document and runs
 * the frame's initial update, and a failure at any step destroys what was already made.
 * AddDocument and RemoveDocument keep the list and the document's back pointer in step.
 */
#include "platform/ui/DocTemplate.h"

#include "platform/ui/Document.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"

#include <algorithm>

CDocTemplate::CDocTemplate(UINT nIDResource, DocumentFactory newDocument, FrameFactory newFrame, ViewFactory newView)
    : m_nIDResource(nIDResource)
    , m_hAccelTable(LoadAccelerators(nIDResource))
    , m_newDocument(std::move(newDocument))
    , m_newFrame(std::move(newFrame))
    , m_newView(std::move(newView))
{
}

CDocTemplate::~CDocTemplate()
{
    // Documents still open forget their template; their windows have been destroyed by now.
    for (CDocument* pDoc : std::vector<CDocument*>(m_docs)) {
        // Cleared before any delete so that the document's destructor does not call RemoveDocument
        // on a template that is being destroyed.
        pDoc->m_pDocTemplate = nullptr;
        // Only documents without views are deleted here; one still shown is left to its views.
        if (pDoc->GetViews().empty())
            delete pDoc;
    }
}

POSITION CDocTemplate::GetFirstDocPosition() const
{
    // A POSITION holds a 1-based index into m_docs cast to a pointer, so null can mean the end;
    // the first document is at index 1.
    return m_docs.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<uintptr_t>(1));
}

CDocument* CDocTemplate::GetNextDoc(POSITION& rPos) const
{
    const auto index = reinterpret_cast<uintptr_t>(rPos);
    // Indexes outside 1..size, null included, end the walk. With two documents, position 1 returns
    // m_docs[0] and moves to 2; position 2 returns m_docs[1] and sets null.
    if (index == 0 || index > m_docs.size()) {
        rPos = nullptr;
        return nullptr;
    }
    CDocument* pDoc = m_docs[index - 1];
    rPos = index < m_docs.size() ? reinterpret_cast<POSITION>(index + 1) : nullptr;
    return pDoc;
}

void CDocTemplate::AddDocument(CDocument* pDoc)
{
    // A document added twice is listed once; the back pointer is set either way.
    if (std::find(m_docs.begin(), m_docs.end(), pDoc) == m_docs.end())
        m_docs.push_back(pDoc);
    pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc)
{
    m_docs.erase(std::remove(m_docs.begin(), m_docs.end(), pDoc), m_docs.end());
    pDoc->m_pDocTemplate = nullptr;
}

CDocument* CDocTemplate::CreateNewDocument()
{
    CDocument* pDoc = m_newDocument ? m_newDocument() : nullptr;
    if (pDoc)
        AddDocument(pDoc);
    return pDoc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc)
{
    CFrameWnd* pFrame = m_newFrame ? m_newFrame() : nullptr;
    if (!pFrame)
        return nullptr;
    CCreateContext context;
    context.m_pNewViewClass = m_newView;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewDocTemplate = this;
    // The frame's OnCreate makes the view from this context and adds it to pDoc; a frame that
    // fails to load is deleted here.
    if (!pFrame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) {
        delete pFrame;
        return nullptr;
    }
    return pFrame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

CDocument* CMultiDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible)
{
    CDocument* pDoc = CreateNewDocument();
    if (!pDoc)
        return nullptr;
    // Until the frame shows it, the document must not close itself for want of views.
    const BOOL bAutoDelete = pDoc->m_bAutoDelete;
    pDoc->m_bAutoDelete = FALSE;
    CFrameWnd* pFrame = CreateNewFrame(pDoc);
    // Restored right after the frame exists, so closing the last view later deletes the document
    // again as set.
    pDoc->m_bAutoDelete = bAutoDelete;
    if (!pFrame) {
        // No frame means no view, so nothing else deletes the document.
        delete pDoc;
        return nullptr;
    }
    // A null path makes a new document instead of opening one.
    const BOOL bOpened = lpszPathName ? pDoc->OnOpenDocument(lpszPathName) : pDoc->OnNewDocument();
    if (!bOpened) {
        // The frame goes, and with its view the document.
        pFrame->DestroyWindow();
        return nullptr;
    }
    // The path, and the title taken from it, is set only after a successful open.
    if (lpszPathName)
        pDoc->SetPathName(lpszPathName);
    InitialUpdateFrame(pFrame, pDoc, bMakeVisible);
    return pDoc;
}

// CDocTemplate and CMultiDocTemplate: how the program opens a kind of document. A template
// names its resource id (the frame's menu, icon, accelerator table and title string), and makes
// the document, the frame and the view of its kind; a multiple-document template opens each
// document in a new MDI child frame of the main window. The template keeps its open documents
// (not owned: a document deletes itself when its last view closes); the application owns the
// templates added to it.
#pragma once

#include "platform/base/String.h"
#include "platform/ui/AccelTable.h"
#include "platform/ui/CmdTarget.h"

#include <functional>
#include <vector>

class CDocument;
class CFrameWnd;
class CView;

// A position in a template's list of documents (null: the end).
struct __POSITION;
using POSITION = __POSITION*;

// The factory of a class made with new and no arguments, for the templates.
template <class T> T* NewObject()
{
    return new T;
}

class CDocTemplate : public CCmdTarget {
public:
    using DocumentFactory = std::function<CDocument*()>;
    using FrameFactory = std::function<CFrameWnd*()>;
    using ViewFactory = std::function<CView*()>;

    CDocTemplate(UINT nIDResource, DocumentFactory newDocument, FrameFactory newFrame, ViewFactory newView);
    ~CDocTemplate() override;

    UINT GetResourceID() const { return m_nIDResource; }
    // The accelerator table of the resource id, in force while a frame of this kind is active
    // (null: none).
    HACCEL GetAcceleratorTable() const { return m_hAccelTable; }

    // Opens the document named lpszPathName (null: a new one) in a new frame, shown and active
    // when bMakeVisible. Null when the document, the frame or the view cannot be made or the
    // document refuses the name; nothing of it is left then.
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) = 0;

    POSITION GetFirstDocPosition() const;
    CDocument* GetNextDoc(POSITION& rPos) const;
    virtual void AddDocument(CDocument* pDoc);
    virtual void RemoveDocument(CDocument* pDoc);

    CDocument* CreateNewDocument();
    // A new frame of the kind showing pDoc, with its view; null when it cannot be created.
    CFrameWnd* CreateNewFrame(CDocument* pDoc);
    void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE);

protected:
    UINT m_nIDResource;
    HACCEL m_hAccelTable = nullptr;
    DocumentFactory m_newDocument;
    FrameFactory m_newFrame;
    ViewFactory m_newView;
    std::vector<CDocument*> m_docs;
};

class CMultiDocTemplate : public CDocTemplate {
public:
    using CDocTemplate::CDocTemplate;
    CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
};

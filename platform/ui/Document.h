// CDocument: what a document template opens and its views show. It knows its title, the name it
// was opened with, its template and its views; it does not own the views (their windows do), and
// when its last view goes away it closes and, with m_bAutoDelete, deletes itself. Commands that
// reach a view go on to its document.
#pragma once

#include "platform/base/String.h"
#include "platform/ui/CmdTarget.h"

#include <vector>

class CDocTemplate;
class CFrameWnd;
class CView;

class CDocument : public CCmdTarget {
public:
    CDocument();
    ~CDocument() override;

    const CString& GetTitle() const { return m_strTitle; }
    // Sets the title and brings the captions of the frames that show it up to date.
    virtual void SetTitle(LPCTSTR lpszTitle);
    const CString& GetPathName() const { return m_strPathName; }
    // Keeps the name the document was opened with; the title becomes its last part (after the
    // last "/" or "\").
    virtual void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    // A new, empty document: the contents go, the name is cleared. TRUE.
    virtual BOOL OnNewDocument();
    // The document is opened under a name; the program's documents read nothing, so the base
    // only empties the contents and returns TRUE. FALSE fails the opening.
    virtual BOOL OnOpenDocument(LPCTSTR lpszPathName);
    // Closes the document: destroys the frames of its views and, with m_bAutoDelete, deletes it.
    virtual void OnCloseDocument();
    // Whether the frame may close (the base always agrees).
    virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
    // Drops the contents (the base has none).
    virtual void DeleteContents();

    void AddView(CView* pView);
    void RemoveView(CView* pView);
    const std::vector<CView*>& GetViews() const { return m_views; }
    // Brings every frame's caption up to date.
    void UpdateFrameCounts();

    // Commands: this document's map, then its template's.
    BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    BOOL m_bAutoDelete = TRUE;

protected:
    // Called when a view came or went: without views the document closes.
    virtual void OnChangedViewList();

private:
    friend class CDocTemplate;
    CString m_strTitle;
    CString m_strPathName;
    CDocTemplate* m_pDocTemplate = nullptr;
    std::vector<CView*> m_views;
    bool m_bClosing = false;
};

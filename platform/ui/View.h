// CView: a window that shows a document inside a frame. The frame creates it (its document's
// template names the view class), sends it the initial update once, and makes it the active view
// so that commands go to it first; commands it does not take go on to its document. A view
// deletes itself when its window is destroyed and leaves its document's view list then (the last
// view closes the document). A plain base: list views derive from it.
#pragma once

#include "platform/ui/Wnd.h"

class CDC;
class CDocument;
class CObject;

class CView : public CWnd {
public:
    CView();
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }

    // Once, after the frame and its views exist: the base calls OnUpdate(null, 0, null).
    virtual void OnInitialUpdate();
    // The document changed (the base repaints the view).
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    // Paints the view's content (the base paints nothing).
    virtual void OnDraw(CDC* pDC);
    // The frame made this view active or inactive.
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);

    // What Properties and Delete ask of the active view to decide their enabling: FALSE for a
    // view that is no list view (the base); a list view answers TRUE and sets bHasSelection to
    // whether its list has a selected row.
    virtual BOOL GetListSelection(BOOL& bHasSelection) const;

    // Commands: this view's map, then its document's.
    BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    // Leaves the frame's active view when it was this view.
    void OnDestroy() override;
    // Deletes the view object.
    void PostNcDestroy() override;
    QWidget* CreateWidget(QWidget* parentWidget) override;

private:
    friend class CDocument;
    CDocument* m_pDocument = nullptr;
};

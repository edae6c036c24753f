// CListView: a view (CView) whose window is the list-view control itself — the window class
// "SysListView32" with the view's default style WS_CHILD | WS_VISIBLE | WS_BORDER plus the bits
// a derived class puts into m_dwDefaultStyle (in its constructor or PreCreateWindow). Everything
// ListCtrl.h says of the control holds for the view: every call (CListCtrlCalls) is a message to
// the view, whose DefWindowProc is the control's handling, so a derived view that overrides
// WindowProc intercepts the control's messages. Its notifications go to its parent (the frame),
// which reflects them to the view first. GetListCtrl answers the view itself.
#pragma once

#include "platform/ui/ListCtrl.h"
#include "platform/ui/View.h"

#include <memory>

class CListView : public CView, public CListCtrlCalls {
public:
    CListView();
    ~CListView() override;

    // The list: the view itself.
    CListView& GetListCtrl() { return *this; }
    const CListView& GetListCtrl() const { return *this; }

    // Owner drawing (LVS_OWNERDRAWFIXED): the parent reflects WM_DRAWITEM / WM_MEASUREITEM here.
    // The base draws nothing and keeps the row height.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    // A list view answers: TRUE, and whether a row is selected.
    BOOL GetListSelection(BOOL& bHasSelection) const override;

    // Lays the list out with these measures instead of its font's (tests: fixed metrics).
    void SetMetrics(std::shared_ptr<CListMetrics> metrics) { m_core.SetMetrics(std::move(metrics)); }

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // Adds m_dwDefaultStyle to the style the view is created with.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // Sets the control up; a derived view's OnCreate calls it first.
    int OnCreate() override;
    QWidget* CreateWidget(QWidget* parentWidget) override;
    RECT GetClientAreaInWidget() const override;
    void InvalidateWidget(const RECT* lpRect, BOOL bErase) override;
    bool TranslatesWidgetEvents() const override { return false; }
    CWnd* ListWindow() const override { return const_cast<CListView*>(this); }

    DWORD m_dwDefaultStyle = WS_CHILD | WS_VISIBLE | WS_BORDER;

private:
    CListCtrlCore m_core;
};

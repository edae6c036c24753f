// TListBaseWnd: a list window of the layer (the list control of dialogs, the list view of the
// overviews) whose messages reach CListBase first. The one place where both list classes hand
// their input, notifications and commands over; what CListBase leaves goes on to the window.
#pragma once

#include "controls/ListBase.h"
#include "platform/ui/Wnd.h"

// Mixes a window class TBase with CListBase; GetWnd hands CListBase this same object as its
// window, so both halves act on one control.
template <class TBase> class TListBaseWnd : public TBase, public CListBase {
public:
    CWnd* GetWnd() override { return this; }

    // CListBase sees each message before the window class. When OnListMessage reports the message
    // as handled, its result is returned and TBase never sees the message.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        LRESULT result = 0;
        if (OnListMessage(message, wParam, lParam, result))
            return result;
        return TBase::WindowProc(message, wParam, lParam);
    }

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        LRESULT result = 0;
        // The result is written back only when the caller gave a place for it. A notification that
        // CListBase does not claim goes on to TBase unchanged.
        if (OnListNotify(wParam, lParam, &result)) {
            if (pResult)
                *pResult = result;
            return TRUE;
        }
        return TBase::OnNotify(wParam, lParam, pResult);
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (OnListCommand(wParam, lParam))
            return TRUE;
        return TBase::OnCommand(wParam, lParam);
    }
    // These handlers give the event to CListBase alone. TBase's own handler for them is not called
    // here, so any default behaviour must come from the CListBase side.
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override { OnListKeyDown(nChar, nRepCnt, nFlags); }
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) override { OnListKeyUp(nChar, nRepCnt, nFlags); }
    void OnLButtonDown(UINT nFlags, CPoint point) override { OnListLButtonDown(nFlags, point); }
    void OnLButtonDblClk(UINT nFlags, CPoint point) override { OnListLButtonDblClk(nFlags, point); }
    void OnLButtonUp(UINT nFlags, CPoint point) override { OnListLButtonUp(nFlags, point); }
    void OnMouseMove(UINT nFlags, CPoint point) override { OnListMouseMove(nFlags, point); }
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override { return OnListMouseWheel(nFlags, zDelta, pt); }
    void OnMouseLeave() override { OnListMouseLeave(); }
    void OnSetFocus(CWnd* pOldWnd) override { OnListSetFocus(pOldWnd); }
    void OnKillFocus(CWnd* pNewWnd) override { OnListKillFocus(pNewWnd); }
    void OnContextMenu(CWnd* pWnd, CPoint pos) override { OnListContextMenu(pWnd, pos); }
    BOOL OnEraseBkgnd(CDC* pDC) override { return OnListEraseBkgnd(pDC); }
    void OnSysColorChange() override { OnListSysColorChange(); }
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*) override { OnListHScroll(nSBCode, nPos); }
    // CListBase tears its part down first, while the window still exists; only then does the
    // window's own destroy handling run.
    void OnDestroy() override
    {
        OnListDestroy();
        TBase::OnDestroy();
    }
};

// CLocPasteWindows: the windows of a location paste from the location overview: the count
// dialog, the location page in its one-page sheet over the overview, and around each clone the
// wait cursor and "n of m" in the main window's message pane.
#pragma once

#include "app/LocPasteUI.h"

class CWnd;

// "%d of %d": the clone being stored and the count.
constexpr UINT IDS_PASTE_PROGRESS = 61462;

class CLocPasteWindows : public ILocPasteUI {
public:
    // pParent: the sheet's parent (the overview).
    explicit CLocPasteWindows(CWnd* pParent);
    ~CLocPasteWindows() override;

    INT_PTR RunCountDialog(LONG& nCount) override;
    // The wait cursor gives way to the usual one while the sheet is open.
    INT_PTR RunLocationSheet(CLocObject& clone) override;
    void OnCloneBegin(int nClone, int nCount) override;
    // After the last clone the message pane shows its idle text again.
    void OnCloneEnd(int nClone, int nCount) override;

private:
    CWnd* m_pParent;
    bool m_bProgressShown = false;
};

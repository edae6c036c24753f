// CLocPasteWindows: the windows of a location paste from the location overview: the count
// dialog, the location page in its one-page sheet over the overview, the wait cursor around each
// batch of clones, "n of m" in the main window's message pane, and for a paste that one batch
// does not finish the progress window with its Cancel button.
#pragma once

#include "app/LocPasteUI.h"
#include "app/PasteProgressDlg.h"

class CWnd;

class CLocPasteWindows : public ILocPasteUI {
public:
    // pParent: the sheet's and the progress window's parent (the overview).
    explicit CLocPasteWindows(CWnd* pParent);
    ~CLocPasteWindows() override;

    INT_PTR RunCountDialog(LONG& nCount) override;
    // The wait cursor gives way to the usual one while the sheet is open.
    INT_PTR RunLocationSheet(CLocObject& clone) override;
    bool RunBatches(int nCount, const std::function<bool()>& storeBatch) override;
    void OnBatchBegin() override;
    void OnBatchEnd() override;
    // The message pane shows the progress of a paste of two or more; it is painted when the
    // program next serves its windows, not for every clone.
    void OnCloneStored(int nClone, int nCount) override;
    // The message pane shows its idle text again.
    void OnPasteEnd() override;

private:
    CWnd* m_pParent;
    bool m_bProgressShown = false;
    int m_nStored = 0;
};

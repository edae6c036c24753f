// CPasteProgressDlg: the window of a long location paste (dialog 341): "n of m" and Cancel. Its
// modal loop runs the paste's batches one after the other, so that the program serves its windows
// between them; Cancel, Escape or the close box end it after the batch under way.
#pragma once

#include "platform/ui/Dialog.h"

#include <functional>

constexpr UINT IDD_PASTE_PROGRESS = 341;
// "%d of %d": the clones stored and the count.
constexpr UINT IDS_PASTE_PROGRESS = 61462;
constexpr int IDC_PASTE_PROGRESS_TEXT = 1057;

class CPasteProgressDlg : public CDialog {
public:
    // step stores the next batch and returns false once the paste is over.
    CPasteProgressDlg(std::function<bool()> step, CWnd* pParent = nullptr);

    // The progress shown: "nDone of nCount" (also before the window exists).
    void SetProgress(int nDone, int nCount);

    // Runs the steps until the last (IDOK) or the user's cancel (IDCANCEL).
    INT_PTR DoModal() override;

protected:
    BOOL OnInitDialog() override;
    // No batch after the cancel, whatever the loop still has queued.
    void OnCancel() override;

private:
    void RunStep();

    void ShowProgress();

    std::function<bool()> m_step;
    bool m_bRunning = false;
    bool m_bCancelled = false;
    int m_nDone = 0;
    int m_nCount = 0;
};

#include "app/PasteProgressDlg.h"

#include "res/StringTable.h"

CPasteProgressDlg::CPasteProgressDlg(std::function<bool()> step, CWnd* pParent)
    : CDialog(IDD_PASTE_PROGRESS, pParent)
    , m_step(std::move(step))
{
}

void CPasteProgressDlg::SetProgress(int nDone, int nCount)
{
    m_nDone = nDone;
    m_nCount = nCount;
    ShowProgress();
}

void CPasteProgressDlg::ShowProgress()
{
    if (!GetSafeHwnd())
        return;
    CString text;
    text.Format(LoadResString(IDS_PASTE_PROGRESS), m_nDone, m_nCount);
    SetDlgItemText(IDC_PASTE_PROGRESS_TEXT, text);
}

INT_PTR CPasteProgressDlg::DoModal()
{
    m_bRunning = true;
    m_bCancelled = false;
    const INT_PTR nResult = CDialog::DoModal();
    m_bRunning = false;
    return nResult;
}

BOOL CPasteProgressDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    ShowProgress();
    // The first step comes from the loop, once the window is up.
    PostCall([this] { RunStep(); });
    return TRUE;
}

void CPasteProgressDlg::OnCancel()
{
    m_bCancelled = true;
    CDialog::OnCancel();
}

void CPasteProgressDlg::RunStep()
{
    // A cancel that came first has ended the loop: no further batch.
    if (!m_bRunning || m_bCancelled || !GetSafeHwnd())
        return;
    if (!m_step()) {
        EndDialog(IDOK);
        return;
    }
    PostCall([this] { RunStep(); });
}

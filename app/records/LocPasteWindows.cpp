/*
 * Shows a location paste from the overview: modal count dialog and sheet, the wait cursor per
 * batch, progress text and the progress window. RunBatches and OnCloneStored share m_nStored,
 * which the progress window shows after each batch. m_bProgressShown pairs OnCloneStored with
 * OnPasteEnd, which the destructor also calls, so the pane returns to its idle text however the
 * paste ends.
 */
#include "app/records/LocPasteWindows.h"

#include "app/MerivaneApp.h"
#include "app/NumPasteDlg.h"
#include "app/records/LocPage.h"
#include "app/records/LocPageRules.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/WinApp.h"
#include "res/StringTable.h"
#include "store/LocObject.h"

namespace {

CFrameWnd* MainFrame()
{
    // Null when the main window is not a frame window; callers then leave the message pane alone.
    return dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
}

} // namespace

CLocPasteWindows::CLocPasteWindows(CWnd* pParent)
    : m_pParent(pParent)
{
}

CLocPasteWindows::~CLocPasteWindows()
{
    OnPasteEnd();
}

INT_PTR CLocPasteWindows::RunCountDialog(LONG& nCount)
{
    CNumPasteDlg dlg;
    dlg.m_nCount = nCount;
    const INT_PTR nResult = dlg.DoModal();
    // nCount changes only on OK; Cancel leaves the caller's count.
    if (nResult == IDOK)
        nCount = dlg.m_nCount;
    return nResult;
}

INT_PTR CLocPasteWindows::RunLocationSheet(CLocObject& clone)
{
    CLocPage page;
    page.m_pRecord = &clone;
    CPropertySheet sheet(IDS_LOC_PROPERTIES, m_pParent);
    sheet.AddPage(&page);
    // The user works in the sheet: the clone's wait cursor pauses until it closes.
    CMerivaneApp* pApp = GetMerivaneApp();
    // Ending before DoModal and beginning after it gives the sheet the usual cursor and hands the
    // calling batch its wait cursor back.
    pApp->EndWaitCursor();
    const INT_PTR nResult = sheet.DoModal();
    pApp->BeginWaitCursor();
    return nResult;
}

bool CLocPasteWindows::RunBatches(int nCount, const std::function<bool()>& storeBatch)
{
    m_nStored = 0;
    // A paste the first batch finishes needs no window of its own.
    if (!storeBatch())
        return false;
    bool bMore = true;
    CPasteProgressDlg dlg(
        [&] {
            // Each batch run from the window updates the progress with the m_nStored that
            // OnCloneStored set during it.
            bMore = storeBatch();
            dlg.SetProgress(m_nStored, nCount);
            return bMore;
        },
        m_pParent);
    dlg.SetProgress(m_nStored, nCount);
    // Without its window the paste goes on without a chance to cancel.
    if (dlg.DoModal() < 0)
        while (bMore)
            bMore = storeBatch();
    // The last batch's answer: true when the window closed while storeBatch still reported more.
    return bMore;
}

void CLocPasteWindows::OnBatchBegin()
{
    GetMerivaneApp()->BeginWaitCursor();
}

void CLocPasteWindows::OnBatchEnd()
{
    GetMerivaneApp()->EndWaitCursor();
}

void CLocPasteWindows::OnCloneStored(int nClone, int nCount)
{
    m_nStored = nClone;
    // A paste of one writes no text, so m_bProgressShown stays false.
    if (nCount < 2)
        return;
    if (CFrameWnd* pFrame = MainFrame()) {
        CString text;
        text.Format(LoadResString(IDS_PASTE_PROGRESS), nClone, nCount);
        pFrame->SetMessageText(text);
        m_bProgressShown = true;
    }
}

void CLocPasteWindows::OnPasteEnd()
{
    // Only text this object wrote is replaced by the idle message.
    if (!m_bProgressShown)
        return;
    if (CFrameWnd* pFrame = MainFrame())
        pFrame->SetMessageText(AFX_IDS_IDLEMESSAGE);
    m_bProgressShown = false;
}

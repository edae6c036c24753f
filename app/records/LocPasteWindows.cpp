#include "app/records/LocPasteWindows.h"

#include "app/MerivaneApp.h"
#include "app/NumPasteDlg.h"
#include "app/records/LocPage.h"
#include "app/records/LocPageRules.h"
#include "platform/ui/ControlBar.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/WinApp.h"
#include "res/StringTable.h"
#include "store/LocObject.h"

namespace {

CFrameWnd* MainFrame()
{
    return dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
}

} // namespace

CLocPasteWindows::CLocPasteWindows(CWnd* pParent)
    : m_pParent(pParent)
{
}

CLocPasteWindows::~CLocPasteWindows()
{
    if (m_bProgressShown)
        if (CFrameWnd* pFrame = MainFrame())
            pFrame->SetMessageText(AFX_IDS_IDLEMESSAGE);
}

INT_PTR CLocPasteWindows::RunCountDialog(LONG& nCount)
{
    CNumPasteDlg dlg;
    dlg.m_nCount = nCount;
    const INT_PTR nResult = dlg.DoModal();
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
    pApp->EndWaitCursor();
    const INT_PTR nResult = sheet.DoModal();
    pApp->BeginWaitCursor();
    return nResult;
}

void CLocPasteWindows::OnCloneBegin(int nClone, int nCount)
{
    GetMerivaneApp()->BeginWaitCursor();
    if (nCount < 2)
        return;
    if (CFrameWnd* pFrame = MainFrame()) {
        CString text;
        text.Format(LoadResString(IDS_PASTE_PROGRESS), nClone, nCount);
        pFrame->SetMessageText(text);
        // The paste keeps the loop busy: the pane is painted now.
        if (CWnd* pBar = pFrame->GetControlBar(AFX_IDW_STATUS_BAR))
            pBar->UpdateWindow();
        m_bProgressShown = true;
    }
}

void CLocPasteWindows::OnCloneEnd(int nClone, int nCount)
{
    GetMerivaneApp()->EndWaitCursor();
    if (nClone == nCount && m_bProgressShown) {
        if (CFrameWnd* pFrame = MainFrame())
            pFrame->SetMessageText(AFX_IDS_IDLEMESSAGE);
        m_bProgressShown = false;
    }
}

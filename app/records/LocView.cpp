/*
 * Adds Copy and Paste of a location to the location overview, each with its own update handler;
 * both commands hand the work to CLocPasteJob along with the view's m_bPasteConfirmed flag.
 */
#include "app/LocPasteJob.h"
#include "app/MerivaneApp.h"
#include "app/records/LocPasteWindows.h"
#include "app/records/RecordViews.h"
#include "platform/ui/CmdUI.h"

CLocView::CLocView()
    : COverviewView(OVERVIEW_LOC)
{
    MapCommand(ID_LOC_COPY, &CLocView::OnCopy);
    MapCommandUI(ID_LOC_COPY, &CLocView::OnUpdateCopy);
    MapCommand(ID_LOC_PASTE, &CLocView::OnPaste);
    MapCommandUI(ID_LOC_PASTE, &CLocView::OnUpdatePaste);
}

void CLocView::OnCopy()
{
    const LONG nID = GetSelectedID();
    CMerivaneApp* pApp = GetMerivaneApp();
    // GetSelectedID gives -1 when no row is selected.
    if (nID < 0 || !pApp)
        return;
    CLocPasteJob::Copy(*pApp, nID, m_bPasteConfirmed);
}

void CLocView::OnUpdateCopy(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetSelectedCount() == 1);
}

void CLocView::OnPaste()
{
    CMerivaneApp* pApp = GetMerivaneApp();
    if (!pApp)
        return;
    CLocPasteWindows ui(this);
    CLocPasteJob::Paste(*pApp, m_bPasteConfirmed, ui);
}

void CLocView::OnUpdatePaste(CCmdUI* pCmdUI)
{
    CMerivaneApp* pApp = GetMerivaneApp();
    // Disabled without the application, so CanPaste is never called on null.
    pCmdUI->Enable(pApp && CLocPasteJob::CanPaste(*pApp));
}

#include "app/LocPasteJob.h"

#include "app/LocPasteUI.h"
#include "app/MerivaneApp.h"
#include "platform/base/MessageBox.h"
#include "res/StringTable.h"
#include "store/LocObject.h"

CLocPasteJob::CLocPasteJob(LONG nSourceID)
    : m_nSourceID(nSourceID)
{
    CLocObject::Loop loop;
    while (loop.m_pos)
        NoteStored(*loop.NextPtr(true, true, INFINITE));
}

void CLocPasteJob::Copy(CMerivaneApp& app, LONG nID, BOOL& bPasteConfirmed)
{
    app.m_nCopiedLocationID = nID;
    app.m_nCopiedKind = 0;
    bPasteConfirmed = FALSE;
}

bool CLocPasteJob::CanPaste(const CMerivaneApp& app)
{
    // A deleted location gives no sensible clone: Paste waits for the next Copy.
    return app.m_nCopiedKind == 0 && app.m_nCopiedLocationID >= 0
        && CLocObject::m_Map.IsActive(app.m_nCopiedLocationID);
}

void CLocPasteJob::Paste(CMerivaneApp& app, BOOL& bPasteConfirmed, ILocPasteUI& ui)
{
    if (!CanPaste(app))
        return;
    LONG nCount = 1;
    if (bPasteConfirmed) {
        LONG nEntered = 1;
        if (ui.RunCountDialog(nEntered) == IDOK)
            nCount = nEntered;
        else
            bPasteConfirmed = FALSE;
    }
    CLocPasteJob job(app.m_nCopiedLocationID);
    if (bPasteConfirmed)
        job.PasteDirect(app, nCount, ui);
    else if (job.PasteThroughPage(ui))
        bPasteConfirmed = TRUE;
}

CLocPasteJob::CloneResult CLocPasteJob::MakeClone(CLocObject& clone)
{
    {
        auto pSource = CLocObject::m_Map.GetOrDeleted(m_nSourceID);
        CObjectPtr<CLocObject> pRead(pSource.Get(), true, true, INFINITE);
        clone = *pSource;
    }
    if (clone.m_bDeleted)
        return CLONE_NO_SOURCE;
    clone.m_nID = -1;
    clone.m_strName += u" ID [ID]";

    CloneResult result = CLONE_MADE;
    if (!clone.m_strNumber.IsEmpty()) {
        clone.m_strNumber = m_numbers.FindFree(clone.m_strNumber);
        if (m_numbers.IsUsed(clone.m_strNumber))
            result = CLONE_NUMBER_USED;
    }
    if (!clone.m_strCLI.IsEmpty() && clone.m_nLocationType > 1) {
        clone.m_strCLI = m_clis.FindFree(clone.m_strCLI);
        if (result == CLONE_MADE && m_clis.IsUsed(clone.m_strCLI))
            result = CLONE_CLI_USED;
    }
    return result;
}

void CLocPasteJob::NoteStored(const CLocObject& location)
{
    m_numbers.Add(location.m_strNumber);
    m_clis.Add(location.m_strCLI);
}

int CLocPasteJob::PasteDirect(CMerivaneApp& app, int nCount, ILocPasteUI& ui)
{
    int nStored = 0;
    for (int nClone = 1; nClone <= nCount; ++nClone) {
        ui.OnCloneBegin(nClone, nCount);
        CLocObject clone;
        const CloneResult result = MakeClone(clone);
        // The apply function reports its own failure; the next clone is still tried.
        if (result == CLONE_MADE && app.ApplyLocObject(clone)) {
            NoteStored(clone);
            ++nStored;
        }
        ui.OnCloneEnd(nClone, nCount);
        if (result == CLONE_NO_SOURCE)
            break;
        if (result != CLONE_MADE) {
            const bool bNumber = result == CLONE_NUMBER_USED;
            CString text;
            text.Format(LoadResString(bNumber ? IDS_PASTE_NUMBER_USED : IDS_PASTE_CLI_USED),
                bNumber ? clone.m_strNumber : clone.m_strCLI, nStored, nCount);
            AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
            break;
        }
    }
    return nStored;
}

bool CLocPasteJob::PasteThroughPage(ILocPasteUI& ui)
{
    ui.OnCloneBegin(1, 1);
    CLocObject clone;
    bool bConfirmed = false;
    // A number or CLI still in use goes to the page all the same: its own checks refuse it.
    if (MakeClone(clone) != CLONE_NO_SOURCE) {
        const CLocObject proposal(clone);
        if (ui.RunLocationSheet(clone) == IDOK) {
            NoteStored(clone);
            bConfirmed = clone.IsEqualExceptName(proposal);
        }
    }
    ui.OnCloneEnd(1, 1);
    return bConfirmed;
}

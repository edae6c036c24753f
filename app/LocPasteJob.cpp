#include "app/LocPasteJob.h"

#include "app/LocPasteUI.h"
#include "app/MerivaneApp.h"
#include "app/records/LocPageRules.h"
#include "platform/base/MessageBox.h"
#include "res/StringTable.h"
#include "store/DBase.h"
#include "store/LocObject.h"

#include <chrono>
#include <vector>

namespace {

int g_nBatchClones = 250;
int g_nBatchMilliseconds = 100;

// The address of a VOIP location's number ("1234@10.1.2.3"), or false when it has none.
bool VoipAddress(const CLocObject& location, BYTE address[4])
{
    CString number;
    return location.m_nLocationType == LOCATION_VOIP
        && CLocPageRules::SplitVoipNumber(location.m_strNumber, number, address);
}

} // namespace

CLocPasteJob::CLocPasteJob(LONG nSourceID)
    : m_nSourceID(nSourceID)
{
    CLocObject::Loop loop;
    while (loop.m_pos)
        NoteStored(*loop.NextPtr(true, true, INFINITE));
}

CLocPasteJob::~CLocPasteJob() = default;

void CLocPasteJob::SetBatchLimits(int nClones, int nMilliseconds)
{
    g_nBatchClones = nClones;
    g_nBatchMilliseconds = nMilliseconds;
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
        BYTE address[4];
        const bool bAddress = VoipAddress(clone, address);
        clone.m_strNumber = m_numbers.FindFree(clone.m_strNumber);
        // Counting up runs into a VOIP number's address: past 255 the page could not read it.
        if (bAddress && !VoipAddress(clone, address))
            return CLONE_ADDRESS_FULL;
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
    m_names.Add(location.m_strName);
}

CString CLocPasteJob::StopMessage(CloneResult result, const CLocObject& clone, const CString& strFailure) const
{
    CString text;
    switch (result) {
    case CLONE_NUMBER_USED:
    case CLONE_CLI_USED: {
        const bool bNumber = result == CLONE_NUMBER_USED;
        text.Format(LoadResString(bNumber ? IDS_PASTE_NUMBER_USED : IDS_PASTE_CLI_USED),
            bNumber ? clone.m_strNumber : clone.m_strCLI, m_nStored, m_nCount);
        break;
    }
    case CLONE_ADDRESS_FULL: {
        // The count-up only ever changes the address's last part: the source's address with 255
        // there is the last one that fits.
        BYTE address[4] = { 0, 0, 0, 0 };
        auto pSource = CLocObject::m_Map.GetOrDeleted(m_nSourceID);
        {
            CObjectPtr<CLocObject> pRead(pSource.Get(), true, true, INFINITE);
            VoipAddress(*pSource, address);
        }
        CString last;
        last.Format(u"%d.%d.%d.255", address[0], address[1], address[2]);
        text.Format(LoadResString(IDS_PASTE_ADDRESS_FULL), last, m_nStored, m_nCount);
        break;
    }
    default:
        if (m_nOutcomeUnknown > 0)
            text.Format(LoadResString(IDS_PASTE_OUTCOME_UNKNOWN), strFailure, m_nStored, m_nCount, m_nOutcomeUnknown);
        else
            text.Format(LoadResString(IDS_PASTE_STORE_FAILED), strFailure, m_nStored, m_nCount);
        break;
    }
    return text;
}

int CLocPasteJob::PasteDirect(CMerivaneApp& app, int nCount, ILocPasteUI& ui)
{
    m_nCount = nCount;
    m_nMade = 0;
    m_nStored = 0;
    m_strStop.Empty();
    m_nOutcomeUnknown = 0;
    ui.RunBatches(nCount, [&] { return StoreBatch(app, ui); });
    m_pDB.reset();
    // One closing message: why the paste stopped, and what each Tav database that failed misses.
    CString text = m_strStop;
    const CString strMissed = m_sync.MissedRowsText();
    if (!strMissed.IsEmpty())
        text += (text.IsEmpty() ? CString() : CString(u"\n\n")) + strMissed;
    if (!text.IsEmpty())
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    ui.OnPasteEnd();
    return m_nStored;
}

bool CLocPasteJob::StoreBatch(CMerivaneApp& app, ILocPasteUI& ui)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    ui.OnBatchBegin();
    // The paste's one connection, opened under the first batch's wait cursor (a locked file can
    // keep it waiting); its failures are told together with the count.
    if (!m_pDB)
        m_pDB = std::make_unique<CDBase>(FALSE, FALSE);
    std::vector<CLocObject> batch;
    CloneResult stop = CLONE_MADE;
    CLocObject stopped;
    bool bFailed = !m_pDB->m_bOpen || !m_pDB->BeginTransaction();
    // The batch's first error is the one the message names, not what it led to.
    CString strFailure = m_pDB->m_strLastError;
    const auto isNameUsed = [this](const CString& name) { return m_names.IsUsed(name); };
    while (!bFailed && m_nMade < m_nCount) {
        CLocObject clone;
        const CloneResult result = MakeClone(clone);
        if (result != CLONE_MADE) {
            stop = result;
            stopped = clone;
            break;
        }
        if (!app.SaveNewLocation(*m_pDB, clone, isNameUsed)) {
            bFailed = true;
            strFailure = m_pDB->m_strLastError;
            break;
        }
        ++m_nMade;
        NoteStored(clone);
        batch.push_back(std::move(clone));
        if (static_cast<int>(batch.size()) >= g_nBatchClones
            || Clock::now() - start >= std::chrono::milliseconds(g_nBatchMilliseconds))
            break;
    }
    // Nothing of the batch is shown before the database has it all. After a failed clone the
    // commit only goes through when its roll-back left the rest of the batch intact.
    if (m_pDB->m_db.InTransaction() && !m_pDB->CommitTransaction()) {
        if (!bFailed || m_pDB->m_bOutcomeUnknown)
            strFailure = m_pDB->m_strLastError;
        // The database may hold the batch or not: it is not shown as either, and the paste stops.
        if (m_pDB->m_bOutcomeUnknown)
            m_nOutcomeUnknown = static_cast<int>(batch.size());
        bFailed = true;
        m_nMade -= static_cast<int>(batch.size());
        batch.clear();
    }
    // The Tav databases take the batch right after the main database, each in one transaction.
    m_sync.BeginBatch();
    for (size_t i = 0; i < batch.size(); ++i) {
        ui.OnCloneStored(++m_nStored, m_nCount);
        app.CompleteNewLocation(batch[i], m_sync, i + 1 == batch.size());
    }
    m_sync.EndBatch();
    ui.OnBatchEnd();
    if (bFailed || (stop != CLONE_MADE && stop != CLONE_NO_SOURCE)) {
        m_strStop = StopMessage(stop, stopped, strFailure);
        return false;
    }
    return stop == CLONE_MADE && m_nMade < m_nCount;
}

bool CLocPasteJob::PasteThroughPage(ILocPasteUI& ui)
{
    ui.OnBatchBegin();
    CLocObject clone;
    bool bConfirmed = false;
    const CloneResult result = MakeClone(clone);
    // A number or CLI still in use goes to the page all the same: its own checks refuse it.
    if (result != CLONE_NO_SOURCE && result != CLONE_ADDRESS_FULL) {
        CLocObject proposal(clone);
        // The page shows (and stores) a reference to a record that is no longer active as none.
        CLocPageRules::ClearInactiveReferences(proposal);
        if (ui.RunLocationSheet(clone) == IDOK) {
            NoteStored(clone);
            bConfirmed = clone.IsEqualExceptName(proposal);
        }
    }
    ui.OnBatchEnd();
    if (result == CLONE_ADDRESS_FULL) {
        m_nCount = 1;
        AfxMessageBox(StopMessage(result, clone, CString()), MB_OK | MB_ICONEXCLAMATION);
    }
    ui.OnPasteEnd();
    return bConfirmed;
}

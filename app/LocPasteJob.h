// CLocPasteJob: Copy and Paste of locations without their windows. Copy remembers a location in
// the application; Paste makes clones of it, each with id -1, " ID [ID]" behind the name (the
// apply function puts the new id there), the number counted up to one that no other location
// has and, for the external types (above 1), the CLI counted up to one that no location of any
// type has. The first clone goes through the location page; once one was accepted there
// unchanged, later pastes ask for a count and store that many clones at once.
//
// One job is one paste: it takes one snapshot of the numbers, CLIs and names in use when it is
// built and adds each clone it stores, so n clones cost n short searches. The copied location is
// read anew from the cache for every clone. A direct paste stores its clones in batches, each on
// the paste's one connection in one transaction; a clone that fails is taken back alone and ends
// the paste after the clones before it. The paste ends with one message when it stopped or a
// Tav database missed rows. User-interface thread only.
#pragma once

#include "app/AllowedLocationSync.h"
#include "app/FreeTextSearch.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

#include <memory>

class CDBase;
class CLocObject;
class CMerivaneApp;
class ILocPasteUI;

// "The number '%s' is used by another location and cannot be counted up ..." and the same for
// the CLI: a direct paste stops there.
constexpr UINT IDS_PASTE_NUMBER_USED = 61460;
constexpr UINT IDS_PASTE_CLI_USED = 61461;
// "%s\n\nThe paste stopped. %d of %d locations were pasted.": a clone the database refused.
constexpr UINT IDS_PASTE_STORE_FAILED = 61463;
// "The IP address cannot be counted up beyond %s: the paste stopped. ...".
constexpr UINT IDS_PASTE_ADDRESS_FULL = 61464;
// "%s\n\nThe paste stopped. %d of %d locations were pasted; whether the %d after them were is not
// known.": a batch whose commit has an unknown outcome.
constexpr UINT IDS_PASTE_OUTCOME_UNKNOWN = 61477;

class CLocPasteJob {
public:
    enum CloneResult {
        CLONE_MADE, // number and CLI are free
        CLONE_NUMBER_USED, // the number cannot be counted up to a free one (it holds no digit)
        CLONE_CLI_USED, // the same for the CLI (the number is free)
        CLONE_ADDRESS_FULL, // a VOIP number's count-up would take its address past 255
        CLONE_NO_SOURCE, // the copied location is no longer cached, or it is deleted
    };

    // Takes the numbers, CLIs and names of every location that is not deleted, from one snapshot.
    explicit CLocPasteJob(LONG nSourceID);
    ~CLocPasteJob();
    CLocPasteJob(const CLocPasteJob&) = delete;
    CLocPasteJob& operator=(const CLocPasteJob&) = delete;

    // Copy: remembers nID as the copied location (kind 0) and clears the overview's confirmation.
    static void Copy(CMerivaneApp& app, LONG nID, BOOL& bPasteConfirmed);
    // Whether Paste can run: a location was copied, and it is still cached and not deleted.
    static bool CanPaste(const CMerivaneApp& app);
    // Paste, the whole command: nothing unless CanPaste. With bPasteConfirmed the count dialog
    // runs; OK pastes that many clones directly, any other end clears bPasteConfirmed. Without
    // it, one clone goes through the page, and bPasteConfirmed is set when the page stored it
    // equal to the proposal in every field but the id and the name (the proposal's references to
    // records that are not active cleared, as the page clears them).
    static void Paste(CMerivaneApp& app, BOOL& bPasteConfirmed, ILocPasteUI& ui);

    // The next clone of the copied location into clone. Its number (when not empty) and its CLI
    // (when not empty and the type is above 1) are counted up to texts not in use; what the
    // result names as used could not be made free and is left as it stands. With
    // CLONE_NO_SOURCE or CLONE_ADDRESS_FULL clone is not to be stored.
    CloneResult MakeClone(CLocObject& clone);
    // Marks the number, CLI and name of a location just stored (a clone, or what the page
    // stored) as in use.
    void NoteStored(const CLocObject& location);

    // Stores nCount clones through the application's apply function in batches (ui's RunBatches),
    // each batch on one connection in one transaction, and shows them once it is committed. The
    // paste stops at the first clone that cannot be stored (its save fails, its number or CLI is
    // in use, its address is full) with one message saying why and how many were pasted; the
    // clones before it stay. A Tav database that fails is passed over for the rest of its batch
    // and tried again in the next; the paste's closing message gives its first error and how many
    // of the clones miss their rows there. A batch whose commit has an unknown outcome (the
    // connection lost, the server not to be asked) is not shown, and the message says how many
    // that leaves unknown. Returns the number of clones stored.
    int PasteDirect(CMerivaneApp& app, int nCount, ILocPasteUI& ui);
    // One clone in the location page (ui's sheet). True when the page stored it and it is equal
    // to the proposal but for its id and name; false when cancelled or changed.
    bool PasteThroughPage(ILocPasteUI& ui);

    // The most clones, and about the longest time, one batch takes (the user sees the progress
    // and can cancel between batches). Tests make batches small.
    static void SetBatchLimits(int nClones, int nMilliseconds);

private:
    // Stores and shows the next batch; false once the paste is over.
    bool StoreBatch(CMerivaneApp& app, ILocPasteUI& ui);
    // The message of a clone that ends the paste, with the count stored so far.
    CString StopMessage(CloneResult result, const CLocObject& clone, const CString& strFailure) const;

    LONG m_nSourceID;
    CFreeTextSearch m_numbers;
    CFreeTextSearch m_clis;
    CFreeTextSearch m_names;
    // The direct paste under way: its connection, its Tav databases, its counts.
    std::unique_ptr<CDBase> m_pDB;
    CAllowedLocationSync m_sync { true };
    int m_nCount = 0;
    int m_nMade = 0;
    int m_nStored = 0;
    // Why the paste stopped, told in its closing message.
    CString m_strStop;
    // The clones of a batch whose commit has an unknown outcome: neither shown nor counted.
    int m_nOutcomeUnknown = 0;
};

// CAllowedLocationSync: brings the AllowedLocations rows of the Tav databases in line with a
// location's new state, for one store or undo step, or for every clone of a paste. Each Tav
// database is handled on its own: a failure ends the work on that Tav, the others go on; the
// location stays stored whatever happens here.
//
// For one step (bPaste false) each Tav database is reached on a connection of its own, opened and
// closed again, and each failure shows its message at once. For a paste (bPaste true) a Tav
// database's connection is kept for the whole paste, and the rows of a batch of clones go to each
// Tav database in one transaction. A Tav that fails is passed over for the rest of its batch and
// tried again in the next one; what it missed is counted, and its first error and the count are
// told once, in the paste's closing message (MissedRowsText).
#pragma once

#include "platform/base/String.h"
#include "platform/base/Types.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

class CDatabase;
class CLocObject;

// "%d of the pasted locations are missing from the AllowedLocations of the TAV '%s'.": the
// count of a Tav that failed during a paste, below its first error.
constexpr UINT IDS_PASTE_TAV_MISSED = 61480;

class CAllowedLocationSync {
public:
    explicit CAllowedLocationSync(bool bPaste = false);
    ~CAllowedLocationSync();
    CAllowedLocationSync(const CAllowedLocationSync&) = delete;
    CAllowedLocationSync& operator=(const CAllowedLocationSync&) = delete;

    // A row in each Tav database of the location's Tav list (none when it is deleted), no row in
    // those of the list the location cache still holds for it that dropped out. A location the
    // cache knows is also deleted from every other Tav with a data source (not flagged deleted):
    // one that failed while the location left it may still hold its row. The deletes come before
    // the writes, so that Tavs sharing one database keep the row. Call after the location's save
    // and before the cache takes the new state.
    void Sync(const CLocObject& location);

    // A paste's batch: the Syncs between BeginBatch and EndBatch write each Tav database on its
    // one connection in one transaction, which EndBatch commits, so that a Tav database holds a
    // batch's rows all together or not at all. Inside the transaction each location's rows are a
    // part of their own: a row the Tav refuses takes back that location's rows alone, and the
    // rows before it are committed. A Tav whose commit fails misses the whole batch.
    void BeginBatch();
    void EndBatch();

    // For a paste: for each Tav that missed rows, in the order of their first failure, that
    // failure's message and how many of the locations synced miss their rows there; the Tavs
    // are separated by an empty line. Empty when every Tav database took every row.
    CString MissedRowsText() const;

private:
    // What a paste knows of a Tav database: its open connection, the locations written in the
    // open batch's transaction, and what it missed.
    struct TavState {
        std::unique_ptr<CDatabase> pDB;
        bool bDownInBatch = false;
        std::vector<LONG> pending;
        CString strName;
        CString strFirstFailure;
        std::set<LONG> missed;
        bool bListed = false;
    };

    // Writes (or, with bInsert false, only removes) the location's row in one Tav database.
    void SyncOneTav(LONG nTavID, const CLocObject& location, bool bInsert);
    // The Tav's open connection; a new one for a single step.
    CDatabase& Connection(LONG nTavID, const CString& strConnect, std::unique_ptr<CDatabase>& own);
    // A failure of the Tav database reached by strConnect (bDBError false: not a database error):
    // shown at once for a single step; for a paste the location and the batch's rows not committed
    // yet count as missed, and the Tav waits for the next batch.
    void Fail(LONG nTavID, LONG nLocationID, const CString& strError, const CString& strConnect, bool bDBError);

    // The text of a failure: message 150 with the context "CLocPage::OnApply", the connect
    // password hidden; message 152 for any other failure.
    static CString FailureText(const CString& strError, const CString& strConnect, bool bDBError);
    // Counts the batch's rows that are not committed as missed, with the Tav's first failure.
    void NoteMissed(LONG nTavID, TavState& tav, const CString& strFailure);

    bool m_bPaste;
    bool m_bBatch = false;
    std::map<LONG, TavState> m_tavs;
    // The Tavs that missed rows, in the order of their first failure.
    std::vector<LONG> m_missedOrder;
};

// CAllowedLocationSync: brings the AllowedLocations rows of the Tav databases in line with a
// location's new state, for one store or undo step, or for every clone of a paste. Each Tav
// database is handled on its own: a failure shows its message and ends the work on that Tav, the
// others go on; the location stays stored whatever happens here.
//
// For one step (bPaste false) each Tav database is reached on a connection of its own, opened and
// closed again. For a paste (bPaste true) a Tav database's connection is kept for the whole
// paste, and one that fails is reported once and passed over for the rest of the paste; the rows
// of a batch of clones go to each Tav database in one transaction.
#pragma once

#include "platform/base/String.h"
#include "platform/base/Types.h"

#include <memory>
#include <unordered_map>
#include <unordered_set>

class CDatabase;
class CLocObject;

class CAllowedLocationSync {
public:
    explicit CAllowedLocationSync(bool bPaste = false);
    ~CAllowedLocationSync();
    CAllowedLocationSync(const CAllowedLocationSync&) = delete;
    CAllowedLocationSync& operator=(const CAllowedLocationSync&) = delete;

    // A row in each Tav database of the location's Tav list (none when it is deleted), no row in
    // those of the list the location cache still holds for it that dropped out. Call after the
    // location's save and before the cache takes the new state.
    void Sync(const CLocObject& location);

    // A paste's batch: the Syncs between BeginBatch and EndBatch write each Tav database on its
    // one connection in one transaction, which EndBatch commits, so that a Tav database holds a
    // batch's rows all together or not at all. A Tav whose commit fails is reported like any
    // other failure of it.
    void BeginBatch();
    void EndBatch();

private:
    // Writes (or, with bInsert false, only removes) the location's row in one Tav database.
    void SyncOneTav(LONG nTavID, const CLocObject& location, bool bInsert);
    // The Tav's open connection; a new one for a single step.
    CDatabase& Connection(LONG nTavID, const CString& strConnect, std::unique_ptr<CDatabase>& own);

    // Reports a failure of the Tav database reached by strConnect.
    static void Report(const CString& strError, const CString& strConnect);

    bool m_bPaste;
    bool m_bBatch = false;
    std::unordered_map<LONG, std::unique_ptr<CDatabase>> m_open;
    std::unordered_set<LONG> m_failed;
};

// The base of every stored record, undo entry and queued notification: a polymorphic object
// with its own lock, the record id (-1 until the database has stored the row) and a deleted flag.
#pragma once

#include "platform/base/Object.h"
#include "store/LockObject.h"

class CDBaseObject : public CObject, public CLockObject {
public:
    // A fresh lock, not enabled, id -1, not deleted.
    CDBaseObject();
    // Copies the id and the deleted flag; the copy has a fresh lock of its own, not enabled.
    CDBaseObject(const CDBaseObject& other);
    // Copies the id and the deleted flag; this object's lock and flag stay.
    CDBaseObject& operator=(const CDBaseObject& other);
    ~CDBaseObject() override;

    // Deletes every element of arr (NULL elements are skipped), then empties it.
    static void DeleteAllObjects(CObArray& arr);

    LONG m_nID;
    bool m_bDeleted;
};

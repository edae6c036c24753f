// CAction: one undo/redo entry. It owns one record state, the state on the other side of a change,
// and executing it writes that state back and keeps the state it replaced, so that executing it
// again reverses it.
#pragma once

#include "app/RecordType.h"
#include "platform/base/Array.h"
#include "store/DBaseObject.h"

class CAction : public CDBaseObject {
public:
    // Takes ownership of pState (a record of the class that nType names) and keeps the one id.
    CAction(WORD nType, CDBaseObject* pState, DWORD nID);
    // As above with a whole array of ids appended (when given).
    CAction(WORD nType, CDBaseObject* pState, const CDWordArray* pIDs);
    ~CAction() override;
    CAction(const CAction&) = delete;
    CAction& operator=(const CAction&) = delete;

    // Writes the stored state through the database, the cache and the open overviews and queues
    // the server notification. Undo and redo are the same step (bUndo is not used). FALSE when the
    // save failed; the action is then unchanged. An unknown type succeeds and changes nothing.
    bool Execute(bool bUndo);

    WORD m_nType;
    CDBaseObject* m_pState;
    CDWordArray m_arrIDs;
};

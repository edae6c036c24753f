// CLabelEdit: the list's side of the control's label edit box while a label is edited: it
// notes an Escape in the box (the edit is then cancelled) and keeps the box over the label when
// the label has moved to the column displayed first.
#pragma once

#include "platform/ui/Keys.h"
#include "platform/ui/WinDef.h"

class CEdit;
class CListBase;

class CLabelEdit {
public:
    explicit CLabelEdit(CListBase* pOwner)
        : m_pOwner(pOwner)
    {
    }

    // The control's edit box of the edit now starting; null detaches.
    void Attach(CEdit* pEdit) { m_pEdit = pEdit; }
    CEdit* GetEdit() const { return m_pEdit; }
    // A key for the edit box before it gets it: Escape cancels the edit and goes on as usual.
    // FALSE: never consumed.
    BOOL PreTranslateMessage(MSG* pMsg);
    // Moves the box to the left edge of the label where the list draws it (icon kept left and
    // column 0 not displayed first).
    void KeepInPlace();

private:
    CListBase* m_pOwner;
    CEdit* m_pEdit = nullptr;
};

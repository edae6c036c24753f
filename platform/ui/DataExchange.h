// CDataExchange and the DDX_ functions: the transfer between a dialog's controls and its
// members, in the direction m_bSaveAndValidate says (TRUE: controls to members).
#pragma once

#include "platform/base/String.h"
#include "platform/base/Types.h"

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate)
        , m_pDlgWnd(pDlgWnd)
    {
    }

    // Ends the exchange as failed (UpdateData then returns FALSE); does not return.
    [[noreturn]] void Fail();

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
};

// The window text of control nIDC (a static text or an edit) and value.
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);

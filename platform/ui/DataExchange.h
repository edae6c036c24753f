// CDataExchange and the DDX_/DDV_ functions: the transfer between a dialog's controls and its
// members, in the direction m_bSaveAndValidate says (TRUE: controls to members). A value that
// does not convert or is out of range shows a message box (from the string table), gives the
// control the focus back (an edit has its text selected) and fails the exchange: UpdateData
// then returns FALSE and the members after the failing one keep their values.
#pragma once

#include "platform/base/String.h"
#include "platform/base/Types.h"

class CWnd;

// The layer's data-exchange messages in the string table.
constexpr UINT IDS_DDX_PARSE_INT = 61700; // "Please enter an integer."
constexpr UINT IDS_DDX_INT_RANGE = 61701; // "Please enter an integer between %ld and %ld."

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate)
        , m_pDlgWnd(pDlgWnd)
    {
    }

    // Names the control being exchanged, for the focus after a failure; an edit also has its
    // text selected then.
    void PrepareCtrl(int nIDC);
    void PrepareEditCtrl(int nIDC);
    // Ends the exchange as failed (UpdateData then returns FALSE); when saving, the last
    // prepared control gets the focus. Does not return.
    [[noreturn]] void Fail();

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    int m_idLastControl = 0;
    BOOL m_bEditLastControl = FALSE;
};

// The window text of control nIDC (a static text or an edit) and value.
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
// A 32-bit number (LONG and int): written with "%ld"; read as an optional sign and decimal
// digits with blanks around them, checked for overflow. Anything else fails with
// IDS_DDX_PARSE_INT.
void DDX_Text(CDataExchange* pDX, int nIDC, LONG& value);
// The check state of a check box (BST_UNCHECKED 0, BST_CHECKED 1).
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// A combo box's selected entry (-1: none).
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
// A combo box's text: loading selects the first entry that begins with value (a drop-down list) or
// sets the field's text; saving reads the window text (the selected entry's in a drop-down list).
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
// Binds the dialog's control nIDC to rControl: the first exchange replaces the control that the
// template made by rControl, created in its place with the same id, style, rectangle, text and
// tab position; later exchanges change nothing. Fails the exchange when there is no such
// control.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

// Range checks after a DDX_Text, when saving: a value outside [minVal, maxVal] fails with
// IDS_DDX_INT_RANGE.
void DDV_MinMaxLong(CDataExchange* pDX, LONG value, LONG minVal, LONG maxVal);
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);

/*
 * Moves values between a dialog's controls and variables in the direction set by
 * m_bSaveAndValidate, and checks integers while saving. Each DDX_ function first records its
 * control with PrepareCtrl or PrepareEditCtrl, so a later failure knows which control to focus.
 * Failures go through FailWith, which shows a message box from the string table and then calls
 * Fail; Fail focuses that control and throws CDataExchangeFailure, so no DDX_ or DDV_ function
 * returns after a failure. DDV_ checks rely on the control the preceding DDX_ call recorded and do
 * nothing while loading.
 */
#include "platform/ui/DataExchange.h"

#include "platform/base/MessageBox.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DataExchangeFailure.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Wnd.h"
#include "res/StringTable.h"

#include <cstdint>
#include <limits>

namespace {

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

// An optional sign and decimal digits, blanks allowed around them; false on anything else and
// on a value beyond [lo, hi].
bool ParseInteger(const CString& text, int64_t lo, int64_t hi, int64_t& out)
{
    int i = 0, n = text.GetLength();
    while (i < n && IsBlank(text[i]))
        ++i;
    bool negative = false;
    // Only one sign is accepted; a sign with no digit after it fails below.
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    int digits = 0;
    int64_t value = 0;
    for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i, ++digits) {
        value = value * 10 + (text[i] - u'0');
        if (value > hi + 1) // beyond any 32-bit bound, and far from int64 overflow
            return false;
    }
    while (i < n && IsBlank(text[i]))
        ++i;
    // Blanks may surround the number but may not sit between sign and digits: " -12 " parses,
    // while "- 12", "12a" and "" fail.
    if (digits == 0 || i != n)
        return false;
    // The magnitude may reach hi + 1 before the sign is applied. For LONG, "-2147483648" reaches
    // 2147483648 and becomes exactly lo, while "2147483648" fails the range test.
    if (negative)
        value = -value;
    if (value < lo || value > hi)
        return false;
    out = value;
    return true;
}

[[noreturn]] void FailWith(CDataExchange* pDX, const CString& message)
{
    // The message box appears first; Fail then moves the focus and throws.
    AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    pDX->Fail();
}

void RangeCheck(CDataExchange* pDX, int64_t value, int64_t minVal, int64_t maxVal)
{
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    CString message;
    // The bounds are cast to LONG to match the %ld placeholders of the message.
    message.Format(LoadResString(IDS_DDX_INT_RANGE), static_cast<LONG>(minVal), static_cast<LONG>(maxVal));
    FailWith(pDX, message);
}

} // namespace

void CDataExchange::PrepareCtrl(int nIDC)
{
    m_idLastControl = nIDC;
    m_bEditLastControl = FALSE;
}

void CDataExchange::PrepareEditCtrl(int nIDC)
{
    m_idLastControl = nIDC;
    m_bEditLastControl = TRUE;
}

void CDataExchange::Fail()
{
    // The focus moves only when saving and a control was recorded. The text is selected only when
    // the control was named by PrepareEditCtrl and is a CEdit.
    if (m_bSaveAndValidate && m_idLastControl && m_pDlgWnd) {
        if (CWnd* control = m_pDlgWnd->GetDlgItem(m_idLastControl)) {
            control->SetFocus();
            if (auto* edit = dynamic_cast<CEdit*>(control); edit && m_bEditLastControl)
                edit->SetSel(0, -1);
        }
    }
    throw CDataExchangeFailure();
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        pDX->m_pDlgWnd->GetDlgItemText(nIDC, value);
    else
        pDX->m_pDlgWnd->SetDlgItemText(nIDC, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, LONG& value)
{
    pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        CString text;
        pDX->m_pDlgWnd->GetDlgItemText(nIDC, text);
        int64_t parsed = 0;
        // FailWith throws, so on a parse failure value keeps its old contents.
        if (!ParseInteger(text, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max(), parsed))
            FailWith(pDX, LoadResString(IDS_DDX_PARSE_INT));
        value = static_cast<LONG>(parsed);
    } else {
        CString text;
        text.Format(u"%ld", value);
        pDX->m_pDlgWnd->SetDlgItemText(nIDC, text);
    }
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    pDX->PrepareCtrl(nIDC);
    auto* button = dynamic_cast<CButton*>(pDX->m_pDlgWnd->GetDlgItem(nIDC));
    // Fail does not return, so button is non-null below; a missing control or one that is not a
    // button fails the exchange even when loading.
    if (!button)
        pDX->Fail();
    if (pDX->m_bSaveAndValidate)
        value = button->GetCheck();
    else
        button->SetCheck(value);
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    pDX->PrepareCtrl(nIDC);
    auto* box = dynamic_cast<CComboBox*>(pDX->m_pDlgWnd->GetDlgItem(nIDC));
    if (!box)
        pDX->Fail();
    if (pDX->m_bSaveAndValidate)
        index = box->GetCurSel();
    else
        box->SetCurSel(index);
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    pDX->PrepareCtrl(nIDC);
    auto* box = dynamic_cast<CComboBox*>(pDX->m_pDlgWnd->GetDlgItem(nIDC));
    if (!box)
        pDX->Fail();
    if (pDX->m_bSaveAndValidate) {
        value = box->GetWindowText();
    } else if ((box->GetStyle() & 0x3) == CBS_DROPDOWNLIST) {
        if (box->SelectString(-1, value) == CB_ERR)
            box->SetCurSel(-1);
    } else {
        box->SetWindowText(value);
    }
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    // A control already attached to a window is left alone, so only the first exchange subclasses
    // it and records it as the last control.
    if (rControl.GetSafeHwnd())
        return;
    pDX->PrepareCtrl(nIDC);
    if (!rControl.SubclassDlgItem(static_cast<UINT>(nIDC), pDX->m_pDlgWnd))
        pDX->Fail();
}

void DDV_MinMaxLong(CDataExchange* pDX, LONG value, LONG minVal, LONG maxVal)
{
    RangeCheck(pDX, value, minVal, maxVal);
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    RangeCheck(pDX, value, minVal, maxVal);
}

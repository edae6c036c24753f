// CIPAddressCtrl: the IP address field: four fields of 0 to 255 separated by dots. Each field
// takes digits only; after its third digit, or on ".", the caret moves to the next field;
// Backspace in an empty field and Left at a field's start move back, Right at its end forward.
// Tab enters the control at its first field and Tab / Shift+Tab leave it from any field; the
// control's own focus (SetFocus, its label's mnemonic) goes to the first field.
// Every change of a field by the user (typing, deleting, pasting) sends the parent
// IPN_FIELDCHANGED at once, as an edit sends EN_CHANGE (NMIPADDRESS: the field 0-3 and its value,
// -1 for a blank field; the parent may put another value into iValue). A field typed above its
// range becomes its upper bound when it is left, which is told the same way. SetAddress and
// ClearAddress send nothing. The address is a DWORD with the first field in the high byte.
// Accessible as a group named by the control's label, whose value is the whole address
// ("10.1.2.3"; blank fields are empty between the dots), with the four editable fields as its
// children.
#pragma once

#include "platform/ui/Wnd.h"

constexpr UINT IPM_CLEARADDRESS = WM_USER + 100;
constexpr UINT IPM_SETADDRESS = WM_USER + 101; // lParam: the address
constexpr UINT IPM_GETADDRESS = WM_USER + 102; // lParam: DWORD*; answers the non-blank fields
constexpr UINT IPM_SETRANGE = WM_USER + 103; // wParam: field, lParam: MAKEIPRANGE(low, high)
constexpr UINT IPM_SETFOCUS = WM_USER + 104; // wParam: field (> 3: the first blank one)
constexpr UINT IPM_ISBLANK = WM_USER + 105;

constexpr UINT IPN_FIRST = 0u - 860u;
constexpr UINT IPN_FIELDCHANGED = IPN_FIRST - 0;

struct NMIPADDRESS {
    NMHDR hdr;
    int iField = 0;
    int iValue = 0;
};
using LPNMIPADDRESS = NMIPADDRESS*;

constexpr DWORD MAKEIPADDRESS(BYTE b1, BYTE b2, BYTE b3, BYTE b4)
{
    return (static_cast<DWORD>(b1) << 24) | (static_cast<DWORD>(b2) << 16) | (static_cast<DWORD>(b3) << 8) | b4;
}
constexpr LPARAM MAKEIPRANGE(BYTE low, BYTE high)
{
    return static_cast<LPARAM>((static_cast<WORD>(high) << 8) | low);
}
constexpr BYTE FIRST_IPADDRESS(DWORD x)
{
    return static_cast<BYTE>((x >> 24) & 0xFF);
}
constexpr BYTE SECOND_IPADDRESS(DWORD x)
{
    return static_cast<BYTE>((x >> 16) & 0xFF);
}
constexpr BYTE THIRD_IPADDRESS(DWORD x)
{
    return static_cast<BYTE>((x >> 8) & 0xFF);
}
constexpr BYTE FOURTH_IPADDRESS(DWORD x)
{
    return static_cast<BYTE>(x & 0xFF);
}

class CIPAddressCtrl : public CWnd {
public:
    CIPAddressCtrl();
    ~CIPAddressCtrl() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // TRUE when every field is blank.
    BOOL IsBlank() const;
    void ClearAddress();
    // The number of non-blank fields; blank fields read as 0.
    int GetAddress(BYTE& nField0, BYTE& nField1, BYTE& nField2, BYTE& nField3) const;
    int GetAddress(DWORD& dwAddress) const;
    void SetAddress(BYTE nField0, BYTE nField1, BYTE nField2, BYTE nField3);
    void SetAddress(DWORD dwAddress);
    // The address as dotted text: exactly four numbers of 0 to 255 (one to three digits each)
    // separated by dots show in the fields (TRUE); any other text clears the control (FALSE).
    BOOL SetAddressText(const CString& text);
    // The four fields as "a.b.c.d", blank fields as 0 ("0.0.0.0" for a blank control).
    CString GetAddressText() const;
    // nField above 3: the first blank field (the first field when none is blank).
    void SetFieldFocus(WORD nField);
    void SetFieldRange(int nField, BYTE nLower, BYTE nUpper);

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;
    bool TranslatesWidgetEvents() const override { return false; }

private:
    friend class CIPAddressWidget;
    // A field's value changed: IPN_FIELDCHANGED to the parent; the parent may change the value
    // in the notification.
    void NotifyFieldChanged(int nField, int nValue);
    class CIPAddressWidget* Fields() const;
};

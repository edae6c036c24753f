// CDateTimeCtrl: a date-time picker: a field showing a date and time in its display format
// (SetFormat: d, dd, M, MM, yyyy, H, HH, h, mm, ss, tt as the original's pickers read them), with
// spin buttons (DTS_UPDOWN) or a calendar to drop down. Its window text is the text shown. A
// null or invalid value given to SetTime shows the current time. GetTime answers the shown parts
// and, for the parts the format does not show, those of the value given last.
#pragma once

#include "platform/base/OleDateTime.h"
#include "platform/ui/Wnd.h"

constexpr DWORD DTS_UPDOWN = 0x0001;
constexpr DWORD DTS_SHOWNONE = 0x0002;

class CDateTimeCtrl : public CWnd {
public:
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL SetTime(const COleDateTime& timeNew);
    // The value shown, to the second; FALSE when not created.
    BOOL GetTime(COleDateTime& timeDest) const;
    BOOL SetFormat(LPCTSTR pstrFormat);

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;
    CString GetWidgetText() const override;

private:
    // The value given last: the parts the format does not show keep it.
    COleDateTime m_value;
};

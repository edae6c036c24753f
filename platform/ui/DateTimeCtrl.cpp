/*
 * Wraps a toolkit date-time editor as a CWnd: CreateWidget makes the editor, Picker recovers it
 * from the window, and the other methods read or write through it. Before the window exists they
 * answer FALSE or an empty text. m_value remembers the last value set, so that GetTime and
 * SetFormat can restore the parts the current format hides.
 */
#include "platform/ui/DateTimeCtrl.h"

#include "platform/ui/WndImpl.h"

#include <QDateTimeEdit>
#include <QLineEdit>

namespace {

QDateTimeEdit* Picker(const CDateTimeCtrl* ctrl)
{
    // The cast holds because CreateWidget makes a QDateTimeEdit; the result is null before
    // creation.
    return static_cast<QDateTimeEdit*>(ctrl->GetSafeWidget());
}

} // namespace

BOOL CDateTimeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateWindowOfKind(u"", dwStyle, &rect, pParentWnd, nID);
}

QWidget* CDateTimeCtrl::CreateWidget(QWidget* parentWidget)
{
    auto* picker = new QDateTimeEdit(parentWidget);
    picker->setCalendarPopup((m_dwStyle & DTS_UPDOWN) == 0);
    picker->setDateTime(QDateTime::currentDateTime());
    return picker;
}

CString CDateTimeCtrl::GetWidgetText() const
{
    QDateTimeEdit* picker = Picker(this);
    return picker ? FromQString(picker->text()) : CString();
}

BOOL CDateTimeCtrl::SetTime(const COleDateTime& timeNew)
{
    QDateTimeEdit* picker = Picker(this);
    if (!picker)
        return FALSE;
    // An invalid value is replaced by the current time, and that replacement is what m_value
    // keeps.
    m_value = timeNew.GetStatus() == COleDateTime::valid ? timeNew : COleDateTime::GetCurrentTime();
    picker->setDateTime(QDateTime(QDate(m_value.GetYear(), m_value.GetMonth(), m_value.GetDay()),
        QTime(m_value.GetHour(), m_value.GetMinute(), m_value.GetSecond())));
    return TRUE;
}

BOOL CDateTimeCtrl::GetTime(COleDateTime& timeDest) const
{
    QDateTimeEdit* picker = Picker(this);
    if (!picker)
        return FALSE;
    const QDateTime shown = picker->dateTime();
    const QDateTimeEdit::Sections sections = picker->displayedSections();
    const bool bDate = (sections & QDateTimeEdit::DateSections_Mask) != 0;
    const bool bTime = (sections & QDateTimeEdit::TimeSections_Mask) != 0;
    // With the format "HH:mm" only time sections show, so year, month and day come from this kept
    // value, or from the current time when none was set.
    const COleDateTime kept = m_value.GetStatus() == COleDateTime::valid ? m_value : COleDateTime::GetCurrentTime();
    timeDest.SetDateTime(bDate ? shown.date().year() : kept.GetYear(), bDate ? shown.date().month() : kept.GetMonth(),
        bDate ? shown.date().day() : kept.GetDay(), bTime ? shown.time().hour() : kept.GetHour(),
        bTime ? shown.time().minute() : kept.GetMinute(), bTime ? shown.time().second() : kept.GetSecond());
    return TRUE;
}

BOOL CDateTimeCtrl::SetFormat(LPCTSTR pstrFormat)
{
    QDateTimeEdit* picker = Picker(this);
    if (!picker || !pstrFormat)
        return FALSE;
    picker->setDisplayFormat(ToQString(pstrFormat));
    // A format without some parts resets them in the field: the value given stands again.
    if (m_value.GetStatus() == COleDateTime::valid)
        SetTime(m_value);
    return TRUE;
}

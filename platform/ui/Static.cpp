#include "platform/ui/Static.h"

#include "platform/ui/WndImpl.h"
#include "res/Images.h"

#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QPixmap>

namespace {

bool IsIcon(DWORD dwStyle)
{
    return (dwStyle & SS_TYPEMASK) == SS_ICON;
}

} // namespace

BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateWindowOfKind(lpszText, dwStyle, &rect, pParentWnd, nID);
}

QWidget* CStatic::CreateWidget(QWidget* parentWidget)
{
    auto* label = new QLabel(parentWidget);
    if (IsIcon(m_dwStyle)) {
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return label;
    }
    DWORD align = m_dwStyle & 0x3;
    Qt::Alignment h = align == SS_CENTER ? Qt::AlignHCenter : align == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
    label->setAlignment(h | Qt::AlignVCenter);
    if (m_dwStyle & SS_SUNKEN)
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap((m_dwStyle & SS_TYPEMASK) <= SS_RIGHT);
    return label;
}

CString CStatic::GetWidgetText() const
{
    return m_strShown;
}

void CStatic::SetWidgetText(const CString& text)
{
    m_strShown = text;
    auto* label = static_cast<QLabel*>(GetSafeWidget());
    if (!label)
        return;
    if (IsIcon(m_dwStyle)) {
        bool numeric = false;
        const uint nID = ToQString(text).toUInt(&numeric);
        std::string_view png = numeric ? GetIconResource(nID) : std::string_view();
        QPixmap pixmap;
        if (!png.empty()
            && pixmap.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<uint>(png.size()), "PNG")) {
            label->setPixmap(pixmap);
            label->resize(pixmap.size());
        } else
            label->clear();
        return;
    }
    label->setText((m_dwStyle & SS_NOPREFIX) ? ToQString(text) : StripMnemonics(text));
}

void CStatic::SetTextColor(COLORREF crText)
{
    auto* label = static_cast<QLabel*>(GetSafeWidget());
    if (!label)
        return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(crText & 0xFF, (crText >> 8) & 0xFF, (crText >> 16) & 0xFF));
    label->setPalette(palette);
}

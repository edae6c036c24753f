/*
 * Implements CStatic over a QLabel. The style fixes the alignment and frame at creation.
 * SetWidgetText stores the text in m_strShown and then either loads the icon that the text names
 * or calls ShowText, which formats the mnemonic and decides wrapping and overflow. SetLabelFor
 * changes the label's buddy and shows the text again, because the '&' handling depends on whether
 * a buddy is set.
 */
#include "platform/ui/Static.h"

#include "platform/ui/Dialog.h"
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
    // The low two style bits choose the alignment; any value other than SS_CENTER or SS_RIGHT
    // aligns left.
    DWORD align = m_dwStyle & 0x3;
    Qt::Alignment h = align == SS_CENTER ? Qt::AlignHCenter : align == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
    label->setAlignment(h | Qt::AlignVCenter);
    if (m_dwStyle & SS_SUNKEN)
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setTextFormat(Qt::PlainText);
    return label;
}

CString CStatic::GetWidgetText() const
{
    // Answers the stored text, not the label's shown one, so '&' marks and an icon id come back
    // exactly as set.
    return m_strShown;
}

void CStatic::SetWidgetText(const CString& text)
{
    // Stored before the widget check, so GetWidgetText answers it even when no widget exists.
    m_strShown = text;
    auto* label = static_cast<QLabel*>(GetSafeWidget());
    if (!label)
        return;
    if (IsIcon(m_dwStyle)) {
        bool numeric = false;
        // Text that is not an unsigned number, an id with no resource, or data that fails to load
        // as PNG clears the label.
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
    ShowText();
}

void CStatic::ShowText()
{
    // Both callers have already checked that the widget exists, so label is not null here.
    auto* label = static_cast<QLabel*>(GetSafeWidget());
    // A label keeps its mnemonic for the toolkit, which underlines it and moves the focus on it.
    const bool bLabel = label->buddy() != nullptr;
    QString shown;
    // With SS_NOPREFIX a buddied label doubles each '&' so that the toolkit shows it literally.
    // Without that style, '&' becomes the toolkit's mnemonic for a buddied label and is stripped
    // otherwise.
    if (m_dwStyle & SS_NOPREFIX)
        shown = bLabel ? ToQString(m_strShown).replace(QLatin1Char('&'), QLatin1String("&&")) : ToQString(m_strShown);
    else
        shown = bLabel ? ToMnemonicText(m_strShown) : StripMnemonics(m_strShown);
    label->setText(shown);

    const DWORD type = m_dwStyle & SS_TYPEMASK;
    // Only text types up to SS_RIGHT, without SS_EDITCONTROL or SS_SUNKEN, in a box under two font
    // lines high stay on one line: with 13-pixel lines, a 20-pixel box stays on one line and a
    // 26-pixel box wraps.
    const bool bOneLine = type <= SS_RIGHT && !(m_dwStyle & (SS_EDITCONTROL | SS_SUNKEN))
        && label->height() < 2 * label->fontMetrics().height();
    label->setWordWrap(type <= SS_RIGHT && !bOneLine);
    if (!bOneLine || !dynamic_cast<CDialog*>(GetParent()))
        return;
    // A one-line text that the dialog's substituted font makes wider than its box in dialog units
    // runs on beyond it; the controls after it in the dialog lie above it, so it can only slip
    // under their edges.
    const int nExtra = label->sizeHint().width() - label->width();
    if (nExtra <= 0)
        return;
    // A left text whose hint is 120 wide in a 100-wide box grows 20 to the right; SS_CENTER with
    // 21 extra moves the left edge by 10 and the right edge by 11.
    QRect rc = label->geometry();
    if (type == SS_RIGHT)
        rc.setLeft(rc.left() - nExtra);
    else if (type == SS_CENTER)
        rc.adjust(-nExtra / 2, 0, nExtra - nExtra / 2, 0);
    else
        rc.setRight(rc.right() + nExtra);
    label->setGeometry(rc);
}

void CStatic::SetLabelFor(CWnd* pControl)
{
    auto* label = static_cast<QLabel*>(GetSafeWidget());
    if (!label || IsIcon(m_dwStyle))
        return;
    QWidget* buddy = pControl ? pControl->GetSafeWidget() : nullptr;
    // An unchanged buddy returns early, so the text is not reformatted for nothing.
    if (label->buddy() == buddy)
        return;
    label->setBuddy(buddy);
    ShowText();
}

void CStatic::SetTextColor(COLORREF crText)
{
    auto* label = static_cast<QLabel*>(GetSafeWidget());
    if (!label)
        return;
    QPalette palette = label->palette();
    // COLORREF keeps red in the low byte, then green, then blue, so 0x0000FF gives pure red.
    palette.setColor(QPalette::WindowText, QColor(crText & 0xFF, (crText >> 8) & 0xFF, (crText >> 16) & 0xFF));
    label->setPalette(palette);
}

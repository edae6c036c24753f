#include "platform/ui/Button.h"

#include "platform/ui/WndImpl.h"

#include <QGroupBox>
#include <QPushButton>

BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateWindowOfKind(lpszCaption, dwStyle, &rect, pParentWnd, nID);
}

QWidget* CButton::CreateWidget(QWidget* parentWidget)
{
    if ((m_dwStyle & BS_TYPEMASK) == BS_GROUPBOX) {
        auto* box = new QGroupBox(parentWidget);
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        box->setFocusPolicy(Qt::NoFocus);
        box->lower();
        return box;
    }
    auto* button = new QPushButton(parentWidget);
    button->setAutoDefault(false);
    button->setDefault((m_dwStyle & 0xF) == BS_DEFPUSHBUTTON);
    button->setFocusPolicy((m_dwStyle & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    QObject::connect(button, &QPushButton::clicked, button, [this] {
        if (GetSafeHwnd() && GetParent())
            GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), BN_CLICKED), 0);
    });
    return button;
}

CString CButton::GetWidgetText() const
{
    if (auto* box = qobject_cast<QGroupBox*>(GetSafeWidget()))
        return FromQString(box->title());
    auto* button = qobject_cast<QPushButton*>(GetSafeWidget());
    return button ? FromQString(button->text()) : CString();
}

void CButton::SetWidgetText(const CString& text)
{
    if (auto* box = qobject_cast<QGroupBox*>(GetSafeWidget()))
        box->setTitle(ToMnemonicText(text));
    else if (auto* button = qobject_cast<QPushButton*>(GetSafeWidget()))
        button->setText(ToMnemonicText(text));
}

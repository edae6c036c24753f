#include "platform/ui/Button.h"

#include "platform/ui/WndImpl.h"

#include <QPushButton>

BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateWindowOfKind(lpszCaption, dwStyle, &rect, pParentWnd, nID);
}

QWidget* CButton::CreateWidget(QWidget* parentWidget)
{
    auto* button = new QPushButton(parentWidget);
    button->setAutoDefault(false);
    button->setDefault((m_dwStyle & 0xF) == BS_DEFPUSHBUTTON);
    button->setFocusPolicy((m_dwStyle & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    QObject::connect(button, &QPushButton::clicked, button, [this] { CWndImpl::NotifyParent(this, BN_CLICKED); });
    return button;
}

CString CButton::GetWidgetText() const
{
    auto* button = static_cast<QPushButton*>(GetSafeWidget());
    return button ? FromQString(button->text()) : CString();
}

void CButton::SetWidgetText(const CString& text)
{
    if (auto* button = static_cast<QPushButton*>(GetSafeWidget()))
        button->setText(ToMnemonicText(text));
}

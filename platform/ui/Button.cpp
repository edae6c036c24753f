#include "platform/ui/Button.h"

#include "platform/ui/WndImpl.h"

#include <QCheckBox>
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
    DWORD type = m_dwStyle & BS_TYPEMASK;
    if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX) {
        auto* box = new QCheckBox(parentWidget);
        box->setFocusPolicy((m_dwStyle & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
        // A plain check box keeps its state; only its owner changes it.
        if (type == BS_CHECKBOX)
            QObject::connect(box, &QCheckBox::clicked, box, [box](bool checked) { box->setChecked(!checked); });
        QObject::connect(box, &QCheckBox::clicked, box, [this] { CWndImpl::NotifyParent(this, BN_CLICKED); });
        return box;
    }
    auto* button = new QPushButton(parentWidget);
    button->setAutoDefault(false);
    button->setDefault((m_dwStyle & 0xF) == BS_DEFPUSHBUTTON);
    button->setFocusPolicy((m_dwStyle & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    QObject::connect(button, &QPushButton::clicked, button, [this] { CWndImpl::NotifyParent(this, BN_CLICKED); });
    return button;
}

CString CButton::GetWidgetText() const
{
    if (auto* box = qobject_cast<QGroupBox*>(GetSafeWidget()))
        return FromQString(box->title());
    auto* button = qobject_cast<QAbstractButton*>(GetSafeWidget());
    return button ? FromQString(button->text()) : CString();
}

void CButton::SetWidgetText(const CString& text)
{
    if (auto* box = qobject_cast<QGroupBox*>(GetSafeWidget()))
        box->setTitle(ToMnemonicText(text));
    else if (auto* button = qobject_cast<QAbstractButton*>(GetSafeWidget()))
        button->setText(ToMnemonicText(text));
}

int CButton::GetCheck() const
{
    auto* box = qobject_cast<QCheckBox*>(GetSafeWidget());
    return box && box->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void CButton::SetCheck(int nCheck)
{
    if (auto* box = qobject_cast<QCheckBox*>(GetSafeWidget()))
        box->setChecked(nCheck == BST_CHECKED);
}

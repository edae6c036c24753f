#include "platform/ui/Button.h"

#include "platform/ui/WndImpl.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

namespace {

// A check box that tells its owner of every toggle once. A click toggles through nextCheckState
// and then reports "clicked"; a toggle that is no click (assistive tools toggle the box directly)
// and no SetCheck is reported all the same.
class CCheckBoxWidget : public QCheckBox {
public:
    CCheckBoxWidget(CButton* owner, bool bAuto, QWidget* parent)
        : QCheckBox(parent)
        , m_pOwner(owner)
        , m_bAuto(bAuto)
    {
        QObject::connect(this, &QCheckBox::clicked, this, [this] { CWndImpl::NotifyParent(m_pOwner, BN_CLICKED); });
        QObject::connect(this, &QCheckBox::toggled, this, [this](bool checked) {
            if (m_bClicking || m_bSetting)
                return;
            // A plain check box keeps its state; only its owner changes it.
            if (!m_bAuto)
                SetChecked(!checked);
            CWndImpl::NotifyParent(m_pOwner, BN_CLICKED);
        });
    }

    // The owner's own change, which is no toggle of the user's.
    void SetChecked(bool checked)
    {
        m_bSetting = true;
        setChecked(checked);
        m_bSetting = false;
    }

protected:
    void nextCheckState() override
    {
        if (!m_bAuto)
            return;
        m_bClicking = true;
        QCheckBox::nextCheckState();
        m_bClicking = false;
    }

private:
    CButton* m_pOwner;
    bool m_bAuto;
    bool m_bClicking = false;
    bool m_bSetting = false;
};

} // namespace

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
        auto* box = new CCheckBoxWidget(this, type == BS_AUTOCHECKBOX, parentWidget);
        box->setFocusPolicy((m_dwStyle & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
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
    if (auto* box = dynamic_cast<CCheckBoxWidget*>(GetSafeWidget()))
        box->SetChecked(nCheck == BST_CHECKED);
}

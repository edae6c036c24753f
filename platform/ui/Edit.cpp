#include "platform/ui/Edit.h"

#include "platform/ui/WndImpl.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

#include <algorithm>

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateWindowOfKind(u"", dwStyle, &rect, pParentWnd, nID);
}

QWidget* CEdit::CreateWidget(QWidget* parentWidget)
{
    auto* edit = new QLineEdit(parentWidget);
    DWORD align = m_dwStyle & 0x3;
    edit->setAlignment(align == ES_CENTER ? Qt::AlignHCenter : align == ES_RIGHT ? Qt::AlignRight : Qt::AlignLeft);
    if (m_dwStyle & ES_PASSWORD)
        edit->setEchoMode(QLineEdit::Password);
    edit->setReadOnly((m_dwStyle & ES_READONLY) != 0);
    if (m_dwStyle & ES_NUMBER)
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    QObject::connect(edit, &QLineEdit::textChanged, edit, [this] { CWndImpl::NotifyParent(this, EN_CHANGE); });
    return edit;
}

LRESULT CEdit::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* edit = static_cast<QLineEdit*>(GetSafeWidget());
    if (edit && !IsDeliveringToolkitEvent(message)) {
        // A key message sent rather than typed: the field does what the key would.
        if (message == WM_KEYDOWN && wParam == VK_DELETE && !edit->isReadOnly()) {
            if (GetKeyState(VK_SHIFT) < 0)
                edit->cut();
            else
                edit->del();
            return 0;
        }
        if (message == WM_CHAR && wParam >= 0x20 && wParam != 0x7F && !edit->isReadOnly()) {
            edit->insert(QString(QChar(static_cast<char16_t>(wParam))));
            return 0;
        }
    }
    LRESULT result = CWnd::DefWindowProc(message, wParam, lParam);
    if (message == WM_SETFOCUS)
        CWndImpl::NotifyParent(this, EN_SETFOCUS);
    else if (message == WM_KILLFOCUS)
        CWndImpl::NotifyParent(this, EN_KILLFOCUS);
    return result;
}

CString CEdit::GetWidgetText() const
{
    auto* edit = static_cast<QLineEdit*>(GetSafeWidget());
    return edit ? FromQString(edit->text()) : CString();
}

void CEdit::SetWidgetText(const CString& text)
{
    if (auto* edit = static_cast<QLineEdit*>(GetSafeWidget()))
        edit->setText(ToQString(text));
}

void CEdit::SetSel(int nStartChar, int nEndChar, BOOL)
{
    auto* edit = static_cast<QLineEdit*>(GetSafeWidget());
    if (!edit)
        return;
    const int length = static_cast<int>(edit->text().size());
    if (nStartChar < 0) {
        edit->deselect();
        return;
    }
    int start = std::min(nStartChar, length);
    int end = nEndChar < 0 ? length : std::min(nEndChar, length);
    edit->setSelection(start, end - start);
}

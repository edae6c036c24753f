/*
 * Backs CEdit with a toolkit widget: a plain-text editor for ES_MULTILINE, otherwise a one-line
 * field whose alignment, echo mode, frame, palette and validator follow the style bits. Both kinds
 * report text changes to the parent as EN_CHANGE. DefWindowProc adds EN_SETFOCUS and EN_KILLFOCUS
 * and carries out sent Delete and character messages on one-line fields. Window text passes
 * through GetWidgetText and SetWidgetText, which convert line ends for multi-line fields, and
 * SetSel clamps a range to the text length. Read-only one-line fields get their accessible
 * interface from a factory installed once.
 */
#include "platform/ui/Edit.h"

#include "platform/ui/EditAccessible.h"
#include "platform/ui/WndImpl.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTextCursor>

#include <QResizeEvent>

#include <algorithm>

namespace {

// A one-line field keeps its line at the top of a box made taller than a line, as the platform's
// fields do; in a box of about a line's height the line stays centred.
class COneLineField : public QLineEdit {
public:
    COneLineField(Qt::Alignment horizontal, bool bReadOnly, QWidget* parent)
        : QLineEdit(parent)
        , m_horizontal(horizontal)
    {
        // First, before a setter of the toolkit asks for the field's accessible interface.
        setReadOnly(bReadOnly);
        // Vertically centred until the first resize chooses between top and centre.
        setAlignment(m_horizontal | Qt::AlignVCenter);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        const int nLine = fontMetrics().height();
        // With a 16-pixel line height, a box of 32 pixels or more puts the line at the top; at 31
        // or less it is centred.
        setAlignment(m_horizontal | (event->size().height() >= 2 * nLine ? Qt::AlignTop : Qt::AlignVCenter));
        QLineEdit::resizeEvent(event);
    }

private:
    Qt::Alignment m_horizontal;
};

// A read-only field gets an interface of its own; the toolkit answers the others.
QAccessibleInterface* ReadOnlyFieldFactory(const QString&, QObject* object)
{
    // Only fields made here qualify; any other object, or an editable field, gets null, and the
    // toolkit then uses its own interface.
    auto* field = dynamic_cast<COneLineField*>(object);
    return field && field->isReadOnly() ? new CReadOnlyEditAccessible(field) : nullptr;
}

} // namespace

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateWindowOfKind(u"", dwStyle, &rect, pParentWnd, nID);
}

QWidget* CEdit::CreateWidget(QWidget* parentWidget)
{
    if (m_dwStyle & ES_MULTILINE) {
        // Lines end in CR LF in the window text, as the program's texts expect.
        auto* text = new QPlainTextEdit(parentWidget);
        text->setReadOnly((m_dwStyle & ES_READONLY) != 0);
        text->setTabChangesFocus(true);
        // ES_AUTOHSCROLL turns wrapping off, so long lines scroll sideways instead.
        text->setLineWrapMode((m_dwStyle & ES_AUTOHSCROLL) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        // Fires on every change to the text, including one made by SetWidgetText.
        QObject::connect(text, &QPlainTextEdit::textChanged, text, [this] { CWndImpl::NotifyParent(this, EN_CHANGE); });
        return text;
    }
    // The function-local static installs the factory once, when the first one-line field is
    // created.
    static const bool installed = [] {
        QAccessible::installFactory(&ReadOnlyFieldFactory);
        return true;
    }();
    (void)installed;
    // The low two bits choose the horizontal alignment; any value other than ES_CENTER or ES_RIGHT
    // aligns left.
    const DWORD align = m_dwStyle & 0x3;
    auto* edit = new COneLineField(align == ES_CENTER ? Qt::AlignHCenter
            : align == ES_RIGHT                       ? Qt::AlignRight
                                                      : Qt::AlignLeft,
        (m_dwStyle & ES_READONLY) != 0, parentWidget);
    if (m_dwStyle & ES_PASSWORD)
        edit->setEchoMode(QLineEdit::Password);
    // A read-only field without WS_BORDER reads as a label: no frame, the parent's background.
    if ((m_dwStyle & ES_READONLY) && !(m_dwStyle & WS_BORDER)) {
        edit->setFrame(false);
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, Qt::transparent);
        edit->setPalette(palette);
    }
    if (m_dwStyle & ES_NUMBER)
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    QObject::connect(edit, &QLineEdit::textChanged, edit, [this] { CWndImpl::NotifyParent(this, EN_CHANGE); });
    return edit;
}

LRESULT CEdit::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* edit = qobject_cast<QLineEdit*>(GetSafeWidget());
    // Messages the toolkit itself is delivering are left to the widget, so typed keys are handled
    // only once.
    if (edit && !IsDeliveringToolkitEvent(message)) {
        // A key message sent rather than typed: the field does what the key would.
        if (message == WM_KEYDOWN && wParam == VK_DELETE && !edit->isReadOnly()) {
            // A negative key state means Shift is down.
            if (GetKeyState(VK_SHIFT) < 0)
                edit->cut();
            else
                edit->del();
            return 0;
        }
        // Control characters below 0x20 and DEL are not inserted.
        if (message == WM_CHAR && wParam >= 0x20 && wParam != 0x7F && !edit->isReadOnly()) {
            edit->insert(QString(QChar(static_cast<char16_t>(wParam))));
            return 0;
        }
    }
    LRESULT result = CWnd::DefWindowProc(message, wParam, lParam);
    // The focus notifications go out after the default handling of the message.
    if (message == WM_SETFOCUS)
        CWndImpl::NotifyParent(this, EN_SETFOCUS);
    else if (message == WM_KILLFOCUS)
        CWndImpl::NotifyParent(this, EN_KILLFOCUS);
    return result;
}

CString CEdit::GetWidgetText() const
{
    if (auto* text = qobject_cast<QPlainTextEdit*>(GetSafeWidget())) {
        QString plain = text->toPlainText();
        // "a\nb" comes back as "a\r\nb".
        plain.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        return FromQString(plain);
    }
    auto* edit = qobject_cast<QLineEdit*>(GetSafeWidget());
    return edit ? FromQString(edit->text()) : CString();
}

void CEdit::SetWidgetText(const CString& text)
{
    if (auto* multi = qobject_cast<QPlainTextEdit*>(GetSafeWidget())) {
        QString plain = ToQString(text);
        plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // Identical text is not set again, which avoids an EN_CHANGE when nothing changed.
        if (plain != multi->toPlainText())
            multi->setPlainText(plain);
    } else if (auto* edit = qobject_cast<QLineEdit*>(GetSafeWidget())) {
        edit->setText(ToQString(text));
    }
}

void CEdit::SetSel(int nStartChar, int nEndChar, BOOL)
{
    if (auto* multi = qobject_cast<QPlainTextEdit*>(GetSafeWidget())) {
        QTextCursor cursor = multi->textCursor();
        // characterCount includes the document's final paragraph separator, hence the minus one.
        const int length = static_cast<int>(multi->document()->characterCount()) - 1;
        if (nStartChar < 0) {
            cursor.clearSelection();
        } else {
            // Positions are clamped to the length and a negative end selects to the end; the
            // anchor sits at the start and the cursor at the end.
            cursor.setPosition(std::min(nStartChar, length));
            cursor.setPosition(nEndChar < 0 ? length : std::min(nEndChar, length), QTextCursor::KeepAnchor);
        }
        multi->setTextCursor(cursor);
        return;
    }
    auto* edit = qobject_cast<QLineEdit*>(GetSafeWidget());
    if (!edit)
        return;
    const int length = static_cast<int>(edit->text().size());
    if (nStartChar < 0) {
        edit->deselect();
        return;
    }
    int start = std::min(nStartChar, length);
    int end = nEndChar < 0 ? length : std::min(nEndChar, length);
    // With 5 characters, SetSel(2, 10) clamps the end to 5 and selects 3 characters from position
    // 2.
    edit->setSelection(start, end - start);
}

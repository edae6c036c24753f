/*
 * Implements the IP address control as a Qt frame of four digit-only line edits joined by dot
 * labels, with a window class that answers the IPM_* messages and relays field changes to its
 * parent. The public setters and getters only send IPM_* messages, which DefWindowProc turns into
 * calls on the widget, so the widget's field texts are the only copy of the address. The widget
 * reports each change through CIPAddressCtrl::NotifyFieldChanged, which sends IPN_FIELDCHANGED and
 * may write back the value the parent chose. An accessibility factory, installed once by the first
 * constructor, presents the widget as a group of the four fields.
 */
#include "platform/ui/IPAddressCtrl.h"

#include "platform/ui/LabelRelation.h"
#include "platform/ui/WndImpl.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include <array>

// The four fields and their dots; it tracks the text of each field last told to the owner.
// Tab reaches the first field only and leaves the control from any field; the control's own focus
// (its label's mnemonic, a click on a dot) goes to the first field.
class CIPAddressWidget : public QFrame {
public:
    CIPAddressWidget(CIPAddressCtrl* owner, QWidget* parent)
        : QFrame(parent)
        , m_pOwner(owner)
    {
        setFrameShape(QFrame::StyledPanel);
        setFrameShadow(QFrame::Sunken);
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Base);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(2, 0, 2, 0);
        layout->setSpacing(0);
        for (int i = 0; i < 4; ++i) {
            auto* field = new QLineEdit(this);
            field->setFrame(false);
            field->setAlignment(Qt::AlignCenter);
            field->setMaxLength(3);
            field->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), field));
            field->setAccessibleName(QStringLiteral("Field %1").arg(i + 1));
            // Only the first field is a Tab stop, so Tab into the control lands there and Tab out
            // of any field skips the other three, which still take the focus from a click or from
            // EnterField.
            field->setFocusPolicy(i == 0 ? Qt::StrongFocus : Qt::ClickFocus);
            field->installEventFilter(this);
            QObject::connect(field, &QLineEdit::textEdited, field, [this, i](const QString& text) {
                // A change is told at once, as an edit tells its changes, so that the owner knows
                // of it before a key that ends the dialog.
                Notify(i);
                // Jumps to the next field once the third digit is typed, and never past the fourth
                // field.
                if (text.size() == 3 && i < 3 && m_fields[i]->text().size() == 3)
                    EnterField(i + 1, true);
            });
            m_fields[i] = field;
            layout->addWidget(field, 1);
            if (i < 3) {
                auto* dot = new QLabel(QStringLiteral("."), this);
                dot->setAlignment(Qt::AlignCenter);
                layout->addWidget(dot);
            }
        }
        // ClickFocus lets a click on a dot give the frame the focus, which focusInEvent passes on
        // to the first field.
        setFocusPolicy(Qt::ClickFocus);
    }

    QLineEdit* Field(int i) const { return m_fields[i]; }

    // -1 for a blank field.
    int Value(int i) const
    {
        const QString text = m_fields[i]->text();
        return text.isEmpty() ? -1 : text.toInt();
    }

    void SetValue(int i, int value)
    {
        m_fields[i]->setText(value < 0 ? QString() : QString::number(value));
        // Recording the new text as already told keeps a programmatic change from raising
        // IPN_FIELDCHANGED when the field is later left.
        m_told[i] = m_fields[i]->text();
    }

    void SetRange(int i, int low, int high)
    {
        m_low[i] = low;
        m_high[i] = high;
    }

    QString AddressText() const
    {
        QStringList parts;
        for (int i = 0; i < 4; ++i)
            parts << m_fields[i]->text();
        return parts.join(QLatin1Char('.'));
    }

    void EnterField(int i, bool selectAll)
    {
        if (i < 0 || i > 3)
            return;
        m_fields[i]->setFocus(Qt::OtherFocusReason);
        if (selectAll)
            m_fields[i]->selectAll();
    }

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        QFrame::focusInEvent(event);
        // Passes the original reason on, so a mnemonic or Tab into the control reaches the first
        // field as the same kind of focus change.
        m_fields[0]->setFocus(event->reason());
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        int i = IndexOf(watched);
        if (i < 0)
            return false;
        if (event->type() == QEvent::FocusOut) {
            // Returning false lets the field still see its own focus-out.
            LeaveField(i);
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        QLineEdit* field = m_fields[i];
        switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // Shift+Tab leaves the control from any field, as Tab does.
            if (i > 0 && (key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier)))
                return FocusBefore();
            return false;
        case Qt::Key_Period:
        case Qt::Key_Space:
            if (!field->text().isEmpty() && !field->hasSelectedText() && i < 3)
                EnterField(i + 1, true);
            // The key is always swallowed, so a dot or space never enters the text; it moves on
            // only from a non-empty field with no selection, so ".." never skips a field.
            return true;
        case Qt::Key_Backspace:
            if (field->text().isEmpty() && i > 0) {
                // Swallowing Backspace here keeps it from deleting the last digit of the previous
                // field; the caret goes to that field's end.
                EnterField(i - 1, false);
                m_fields[i - 1]->end(false);
                return true;
            }
            return false;
        case Qt::Key_Left:
            // Crosses to the previous field only from the caret's first position, so Left moves
            // within the text until then.
            if (field->cursorPosition() == 0 && !field->hasSelectedText() && i > 0) {
                EnterField(i - 1, false);
                m_fields[i - 1]->end(false);
                return true;
            }
            return false;
        case Qt::Key_Right:
            if (field->cursorPosition() == field->text().size() && !field->hasSelectedText() && i < 3) {
                EnterField(i + 1, false);
                m_fields[i + 1]->home(false);
                return true;
            }
            return false;
        default:
            return false;
        }
    }

private:
    int IndexOf(QObject* o) const
    {
        for (int i = 0; i < 4; ++i)
            if (m_fields[i] == o)
                return i;
        return -1;
    }

    void LeaveField(int i)
    {
        // A blank field (-1) is left blank and only its change is told.
        int value = Value(i);
        if (value >= 0) {
            // "001" shows as "1"; a value outside the field's range becomes its nearest bound.
            if (value < m_low[i] || value > m_high[i])
                value = value < m_low[i] ? m_low[i] : m_high[i];
            if (m_fields[i]->text() != QString::number(value))
                m_fields[i]->setText(QString::number(value));
        }
        Notify(i);
    }

    // Tells the owner of field i when its text differs from what it was last told.
    void Notify(int i)
    {
        // Comparing with the last told text keeps an edit and the following focus-out from
        // reporting the same change twice.
        if (m_fields[i]->text() == m_told[i])
            return;
        m_told[i] = m_fields[i]->text();
        m_pOwner->NotifyFieldChanged(i, Value(i));
    }

    // Gives the focus to the tab stop before the control, as Shift+Tab from its first field does.
    bool FocusBefore()
    {
        // Walks the focus chain backwards until it wraps to the widget itself, looking for the
        // nearest earlier Tab stop that is outside this control, in the same window, visible and
        // enabled.
        for (QWidget* w = previousInFocusChain(); w && w != this; w = w->previousInFocusChain()) {
            QWidget* proxy = w;
            // The Tab policy is read from the end of the focus-proxy chain, since that widget is
            // the one that would take the focus.
            while (proxy->focusProxy())
                proxy = proxy->focusProxy();
            if (w->window() == window() && !isAncestorOf(w) && (proxy->focusPolicy() & Qt::TabFocus) && w->isVisible()
                && w->isEnabled() && (proxy == w || !w->isAncestorOf(proxy))) {
                w->setFocus(Qt::BacktabFocusReason);
                return true;
            }
        }
        // False leaves the key to the field's default handling.
        return false;
    }

    CIPAddressCtrl* m_pOwner;
    std::array<QLineEdit*, 4> m_fields {};
    std::array<QString, 4> m_told;
    std::array<int, 4> m_low { 0, 0, 0, 0 };
    std::array<int, 4> m_high { 255, 255, 255, 255 };
};

namespace {

// The control as assistive technology sees it: a group of the four fields, its value the whole
// address.
class CIPAddressAccessible : public QAccessibleWidget {
public:
    explicit CIPAddressAccessible(CIPAddressWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Grouping)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return Widget()->AddressText();
        return QAccessibleWidget::text(t);
    }
    CAccessibleRelations relations(QAccessible::Relation match) const override
    {
        return AddLabelRelation(QAccessibleWidget::relations(match), widget(), match);
    }
    int childCount() const override { return 4; }
    QAccessibleInterface* child(int index) const override
    {
        // The children are exactly the four line edits, in left-to-right order; any other index
        // has no child.
        return index >= 0 && index < 4 ? QAccessible::queryAccessibleInterface(Widget()->Field(index)) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (int i = 0; i < 4; ++i)
            if (child && child->object() == Widget()->Field(i))
                return i;
        return -1;
    }

private:
    CIPAddressWidget* Widget() const { return static_cast<CIPAddressWidget*>(widget()); }
};

QAccessibleInterface* IPAddressFactory(const QString&, QObject* object)
{
    if (auto* w = dynamic_cast<CIPAddressWidget*>(object))
        return new CIPAddressAccessible(w);
    return nullptr;
}

} // namespace

CIPAddressCtrl::CIPAddressCtrl()
{
    // A function-local static runs the installation once per process, however many controls are
    // constructed.
    static const bool installed = [] {
        QAccessible::installFactory(&IPAddressFactory);
        return true;
    }();
    (void)installed;
}

CIPAddressCtrl::~CIPAddressCtrl()
{
    if (GetSafeHwnd())
        DestroyWindowNow();
}

BOOL CIPAddressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateWindowOfKind(u"", dwStyle, &rect, pParentWnd, nID);
}

QWidget* CIPAddressCtrl::CreateWidget(QWidget* parentWidget)
{
    return new CIPAddressWidget(this, parentWidget);
}

CIPAddressWidget* CIPAddressCtrl::Fields() const
{
    return static_cast<CIPAddressWidget*>(GetSafeWidget());
}

void CIPAddressCtrl::NotifyFieldChanged(int nField, int nValue)
{
    CWnd* parent = GetParent();
    // Without a parent, or once the window is gone, there is no one to tell.
    if (!parent || !GetSafeHwnd())
        return;
    NMIPADDRESS nm;
    nm.hdr.hwndFrom = GetSafeHwnd();
    nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    nm.hdr.code = IPN_FIELDCHANGED;
    nm.iField = nField;
    nm.iValue = nValue;
    parent->SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
    // The parent may have put another value into the field.
    if (GetSafeHwnd() && nm.iValue != nValue && nm.iValue >= -1 && nm.iValue <= 255)
        Fields()->SetValue(nField, nm.iValue);
}

LRESULT CIPAddressCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    CIPAddressWidget* fields = Fields();
    // Before the widget exists, or after it is gone, every message takes the default path.
    if (!fields)
        return CWnd::DefWindowProc(message, wParam, lParam);
    switch (message) {
    case IPM_CLEARADDRESS:
        for (int i = 0; i < 4; ++i)
            fields->SetValue(i, -1);
        return 0;
    case IPM_SETADDRESS: {
        DWORD address = static_cast<DWORD>(lParam);
        for (int i = 0; i < 4; ++i)
            fields->SetValue(i, static_cast<int>((address >> (8 * (3 - i))) & 0xFF));
        return 1;
    }
    case IPM_GETADDRESS: {
        DWORD address = 0;
        int filled = 0;
        for (int i = 0; i < 4; ++i) {
            int v = fields->Value(i);
            if (v >= 0)
                ++filled;
            // A blank field adds a 0 byte and a field still above 255 (three digits not yet left)
            // is read as 255; for example, fields 10, blank, 2 and 3 give 0x0A000203 and a count
            // of 3.
            address = (address << 8) | static_cast<DWORD>(v < 0 ? 0 : (v > 255 ? 255 : v));
        }
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = address;
        return filled;
    }
    case IPM_SETRANGE:
        if (wParam > 3)
            return 0;
        fields->SetRange(
            static_cast<int>(wParam), static_cast<int>(lParam & 0xFF), static_cast<int>((lParam >> 8) & 0xFF));
        return 1;
    case IPM_SETFOCUS: {
        int field = static_cast<int>(wParam);
        // A field above 3 chooses the first blank field, or the first field when all four are
        // filled.
        if (field > 3) {
            field = 0;
            for (int i = 0; i < 4; ++i)
                if (fields->Value(i) < 0) {
                    field = i;
                    break;
                }
        }
        fields->EnterField(field, true);
        return 0;
    }
    case IPM_ISBLANK:
        for (int i = 0; i < 4; ++i)
            if (fields->Value(i) >= 0)
                return FALSE;
        return TRUE;
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

BOOL CIPAddressCtrl::IsBlank() const
{
    return static_cast<BOOL>(const_cast<CIPAddressCtrl*>(this)->SendMessage(IPM_ISBLANK));
}

void CIPAddressCtrl::ClearAddress()
{
    SendMessage(IPM_CLEARADDRESS);
}

int CIPAddressCtrl::GetAddress(DWORD& dwAddress) const
{
    // The output starts at 0 so the caller holds a defined value whatever the message path
    // answers.
    dwAddress = 0;
    return static_cast<int>(
        const_cast<CIPAddressCtrl*>(this)->SendMessage(IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&dwAddress)));
}

int CIPAddressCtrl::GetAddress(BYTE& nField0, BYTE& nField1, BYTE& nField2, BYTE& nField3) const
{
    DWORD address = 0;
    int filled = GetAddress(address);
    nField0 = FIRST_IPADDRESS(address);
    nField1 = SECOND_IPADDRESS(address);
    nField2 = THIRD_IPADDRESS(address);
    nField3 = FOURTH_IPADDRESS(address);
    return filled;
}

void CIPAddressCtrl::SetAddress(DWORD dwAddress)
{
    SendMessage(IPM_SETADDRESS, 0, static_cast<LPARAM>(dwAddress));
}

void CIPAddressCtrl::SetAddress(BYTE nField0, BYTE nField1, BYTE nField2, BYTE nField3)
{
    SetAddress(MAKEIPADDRESS(nField0, nField1, nField2, nField3));
}

void CIPAddressCtrl::SetFieldFocus(WORD nField)
{
    SendMessage(IPM_SETFOCUS, nField);
}

void CIPAddressCtrl::SetFieldRange(int nField, BYTE nLower, BYTE nUpper)
{
    SendMessage(IPM_SETRANGE, static_cast<WPARAM>(nField), MAKEIPRANGE(nLower, nUpper));
}

BOOL CIPAddressCtrl::SetAddressText(const CString& text)
{
    DWORD address = 0;
    int field = 0, digits = 0, value = 0;
    bool ok = true;
    // The loop runs one character past the end and reads a '.' there, so the last number is
    // flushed by the same step that flushes the others.
    for (int i = 0; i <= text.GetLength() && ok; ++i) {
        char16_t c = i < text.GetLength() ? text[i] : u'.';
        if (c >= u'0' && c <= u'9') {
            value = value * 10 + (c - u'0');
            // A fourth digit or a value above 255 fails at once; "256" and "0001" are both
            // rejected.
            ok = ++digits <= 3 && value <= 255;
        } else if (c == u'.' && digits > 0 && field < 4) {
            address = (address << 8) | static_cast<DWORD>(value);
            ++field;
            digits = value = 0;
        } else {
            ok = false;
        }
    }
    // Fewer than four numbers, as in "1.2.3", also fail; the control is then cleared, not left
    // holding its old address.
    if (!ok || field != 4) {
        ClearAddress();
        return FALSE;
    }
    SetAddress(address);
    return TRUE;
}

CString CIPAddressCtrl::GetAddressText() const
{
    BYTE a = 0, b = 0, c = 0, d = 0;
    GetAddress(a, b, c, d);
    CString text;
    text.Format(u"%d.%d.%d.%d", static_cast<int>(a), static_cast<int>(b), static_cast<int>(c), static_cast<int>(d));
    return text;
}

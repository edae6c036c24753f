/*
 * Presents a read-only one-line field to assistive tools through its own state and text interface.
 * Each text query goes through Shown, so a password field reports stars rather than its
 * characters. Selection and cursor calls go straight to the field, which is treated as having at
 * most one selection, index 0. The state takes its read-only and password flags from the field,
 * and relations add the field's label.
 */
#include "platform/ui/EditAccessible.h"

#include "platform/ui/LabelRelation.h"

#include <QFontMetrics>
#include <QLineEdit>

CReadOnlyEditAccessible::CReadOnlyEditAccessible(QLineEdit* edit)
    : QAccessibleWidget(edit, QAccessible::EditableText)
{
}

QLineEdit* CReadOnlyEditAccessible::Edit() const
{
    return static_cast<QLineEdit*>(widget());
}

QString CReadOnlyEditAccessible::Shown() const
{
    const QString text = Edit()->text();
    // In any echo mode other than Normal, "abc" is reported as "***".
    return Edit()->echoMode() == QLineEdit::Normal ? text : QString(text.size(), QLatin1Char('*'));
}

QAccessible::State CReadOnlyEditAccessible::state() const
{
    QAccessible::State st = QAccessibleWidget::state();
    st.readOnly = Edit()->isReadOnly();
    // editable is always the opposite of readOnly, so a field that becomes writable is reported
    // editable.
    st.editable = !st.readOnly;
    st.selectableText = true;
    st.passwordEdit = Edit()->echoMode() != QLineEdit::Normal;
    return st;
}

QString CReadOnlyEditAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return Shown();
    return QAccessibleWidget::text(t);
}

CAccessibleRelations CReadOnlyEditAccessible::relations(QAccessible::Relation match) const
{
    return AddLabelRelation(QAccessibleWidget::relations(match), widget(), match);
}

void* CReadOnlyEditAccessible::interface_cast(QAccessible::InterfaceType t)
{
    // The base does not know that this class also implements the text interface, so that one is
    // answered here.
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

void CReadOnlyEditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
    // Both offsets stay 0 for any index other than 0 or when nothing is selected.
    if (selectionIndex != 0 || !Edit()->hasSelectedText())
        return;
    *startOffset = Edit()->selectionStart();
    *endOffset = *startOffset + static_cast<int>(Edit()->selectedText().size());
}

int CReadOnlyEditAccessible::selectionCount() const
{
    return Edit()->hasSelectedText() ? 1 : 0;
}

void CReadOnlyEditAccessible::addSelection(int startOffset, int endOffset)
{
    // The field holds one selection, so adding one replaces it.
    setSelection(0, startOffset, endOffset);
}

void CReadOnlyEditAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        Edit()->deselect();
}

void CReadOnlyEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    // The length is end minus start; indexes other than 0 are ignored.
    if (selectionIndex == 0)
        Edit()->setSelection(startOffset, endOffset - startOffset);
}

int CReadOnlyEditAccessible::cursorPosition() const
{
    return Edit()->cursorPosition();
}

void CReadOnlyEditAccessible::setCursorPosition(int position)
{
    Edit()->setCursorPosition(position);
}

QString CReadOnlyEditAccessible::text(int startOffset, int endOffset) const
{
    // A reversed range gives empty text; mid clamps the rest to the shown text.
    if (startOffset > endOffset)
        return QString();
    return Shown().mid(startOffset, endOffset - startOffset);
}

int CReadOnlyEditAccessible::characterCount() const
{
    // Counts the real text; Shown has the same length, so offsets agree between the two.
    return static_cast<int>(Edit()->text().size());
}

QRect CReadOnlyEditAccessible::characterRect(int offset) const
{
    const QString shown = Shown();
    // Offsets outside the shown text give an empty rectangle.
    if (offset < 0 || offset >= shown.size())
        return QRect();
    // Measured from the caret, which the field places with its own scrolling.
    const QRect caret = Edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QFontMetrics metrics = Edit()->fontMetrics();
    const int caretAt = Edit()->cursorPosition();
    // The caret's x moved by the width between the caret and offset: with the caret at 5 and
    // offset 2, x = caret.x + width(first 2) - width(first 5), left of the caret.
    const int x
        = caret.x() + metrics.horizontalAdvance(shown.left(offset)) - metrics.horizontalAdvance(shown.left(caretAt));
    const QRect rc(x, caret.y(), metrics.horizontalAdvance(shown.at(offset)), caret.height());
    // Returned in screen coordinates.
    return QRect(Edit()->mapToGlobal(rc.topLeft()), rc.size());
}

int CReadOnlyEditAccessible::offsetAtPoint(const QPoint& point) const
{
    const QPoint local = Edit()->mapFromGlobal(point);
    // A point outside the field gives -1.
    if (!Edit()->rect().contains(local))
        return -1;
    return Edit()->cursorPositionAt(local);
}

void CReadOnlyEditAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // Moves the cursor to the end first and then to the start, so the field scrolls toward both
    // and leaves the caret at the start.
    Edit()->setCursorPosition(endIndex);
    Edit()->setCursorPosition(startIndex);
}

QString CReadOnlyEditAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    (void)offset;
    *startOffset = 0;
    *endOffset = characterCount();
    // The whole text is one run without attributes, whatever the offset.
    return QString();
}

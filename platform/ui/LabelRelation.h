// The "labelled by" relation of a control that a dialog's label names: assistive tools reach the
// label from the control, as they do for a toolkit field beside its buddy label, whatever the
// label is (a static text, a group box, a check box, a field that shows a label). For the layer's
// accessible interfaces only.
#pragma once

#include <QAccessible>
#include <QList>
#include <QPair>

class QAccessibleInterface;
class QWidget;

using CAccessibleRelations = QList<QPair<QAccessibleInterface*, QAccessible::Relation>>;

// relations (the toolkit's own for the control's widget) with the control's label added as its
// Label relation, when match asks for labels and the label is not among them yet (nor a window
// that holds the control).
CAccessibleRelations AddLabelRelation(
    CAccessibleRelations relations, const QWidget* control, QAccessible::Relation match);

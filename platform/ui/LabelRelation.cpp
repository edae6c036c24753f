#include "platform/ui/LabelRelation.h"

#include "platform/ui/WndImpl.h"

#include <QAccessibleInterface>

CAccessibleRelations AddLabelRelation(
    CAccessibleRelations relations, const QWidget* control, QAccessible::Relation match)
{
    if (!(match & QAccessible::Label))
        return relations;
    QWidget* label = CWndImpl::LabelOf(control);
    // A dialog that names its one field by its caption holds it: the tools read that already.
    if (!label || label->isAncestorOf(control))
        return relations;
    for (const auto& relation : relations)
        if ((relation.second & QAccessible::Label) && relation.first && relation.first->object() == label)
            return relations;
    if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(label))
        relations.append({ iface, QAccessible::Label });
    return relations;
}

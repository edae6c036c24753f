/*
 * Exposes the property grid view to assistive tools as a tree. A factory, installed once per
 * process, gives each grid view a root interface whose children are the grid's top-level
 * properties. Each property row is a CPropertyGridRowAccessible that the view creates and
 * registers when first asked for; its children are its sub-properties, followed by the in-place
 * editor while one is open on that row. Every row call first checks that the view, its grid and
 * the row's tree item still exist, so an interface that outlives its row reports itself invalid
 * instead of reading the property.
 */
#include "platform/ui/PropertyGridAccessible.h"

#include "platform/ui/MFCPropertyGridCtrl.h"
#include "platform/ui/PropertyGridView.h"
#include "platform/ui/WndImpl.h"

#include <QAccessible>
#include <QWidget>
#include <QWindow>

namespace {

// The changed state as it is read out.
const QString kChanged = QStringLiteral("changed");

// The row under pAncestor (null: the top level) that holds the row at the point, or null.
QAccessibleInterface* ChildHolding(CPropertyGridView* view, const CMFCPropertyGridProperty* pAncestor, int x, int y)
{
    // Climbs from the row under the point to the ancestor whose parent is pAncestor. With a
    // grandchild under the point and a top-level group as pAncestor, this returns the group's
    // child that holds it; a row outside pAncestor climbs past the top level to null.
    CMFCPropertyGridProperty* pProp = view->RowAtScreen(QPoint(x, y));
    while (pProp && pProp->GetParent() != pAncestor)
        pProp = pProp->GetParent();
    return pProp ? view->RowAccessible(pProp) : nullptr;
}

class CPropertyGridAccessible : public QAccessibleWidget {
public:
    explicit CPropertyGridAccessible(CPropertyGridView* view)
        : QAccessibleWidget(view, QAccessible::Tree)
    {
    }

    int childCount() const override
    {
        CMFCPropertyGridCtrl* pGrid = View()->Grid();
        // No grid (a detached view) means no children.
        return pGrid ? pGrid->GetPropertyCount() : 0;
    }
    QAccessibleInterface* child(int index) const override
    {
        CMFCPropertyGridCtrl* pGrid = View()->Grid();
        CMFCPropertyGridProperty* pProp = pGrid ? pGrid->GetProperty(index) : nullptr;
        return pProp ? View()->RowAccessible(pProp) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // A linear search comparing interface pointers; this works because the view hands out one
        // interface per row.
        for (int i = 0; i < childCount(); ++i)
            if (this->child(i) == child)
                return i;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override { return ChildHolding(View(), nullptr, x, y); }
    QAccessibleInterface* focusChild() const override
    {
        CMFCPropertyGridCtrl* pGrid = View()->Grid();
        // A focus child exists only while the view itself has the keyboard focus; a selection
        // alone is not focus.
        if (!pGrid || !pGrid->GetCurSel() || !View()->hasFocus())
            return nullptr;
        return View()->RowAccessible(pGrid->GetCurSel());
    }

private:
    CPropertyGridView* View() const { return static_cast<CPropertyGridView*>(widget()); }
};

QAccessibleInterface* GridFactory(const QString&, QObject* object)
{
    // Any other object gets null, which leaves the toolkit to use its usual interface for it.
    if (auto* view = dynamic_cast<CPropertyGridView*>(object))
        return new CPropertyGridAccessible(view);
    return nullptr;
}

} // namespace

void InstallPropertyGridAccessibility()
{
    // A function-local static, so the factory is installed on the first call only, however many
    // views are made.
    static const bool installed = [] {
        QAccessible::installFactory(&GridFactory);
        return true;
    }();
    (void)installed;
}

CPropertyGridRowAccessible::CPropertyGridRowAccessible(CPropertyGridView* view, CMFCPropertyGridProperty* pProp)
    : m_view(view)
    , m_pProp(pProp)
{
}

bool CPropertyGridRowAccessible::isValid() const
{
    // m_pProp serves only as a key until this holds. RowItem finds it only while the view still
    // has a row for it, so a removed row turns invalid before its pointer is ever read.
    return m_view && m_view->Grid() && m_view->RowItem(m_pProp);
}

QWindow* CPropertyGridRowAccessible::window() const
{
    // The window holding the view is used, because the row has no object of its own.
    return m_view ? m_view->window()->windowHandle() : nullptr;
}

QAccessibleInterface* CPropertyGridRowAccessible::EditorAccessible() const
{
    if (!isValid() || !m_pProp->IsInPlaceEditing() || !m_view->Editor())
        return nullptr;
    return QAccessible::queryAccessibleInterface(m_view->Editor());
}

QAccessibleInterface* CPropertyGridRowAccessible::childAt(int x, int y) const
{
    if (!isValid())
        return nullptr;
    QAccessibleInterface* editor = EditorAccessible();
    // The editor lies over the row's value cell, so a point on it answers the editor before any
    // sub-row.
    if (editor && editor->rect().contains(x, y))
        return editor;
    return ChildHolding(m_view.data(), m_pProp, x, y);
}

QAccessibleInterface* CPropertyGridRowAccessible::parent() const
{
    if (!isValid())
        return nullptr;
    if (CMFCPropertyGridProperty* pParent = m_pProp->GetParent())
        return m_view->RowAccessible(pParent);
    return QAccessible::queryAccessibleInterface(m_view.data());
}

QAccessibleInterface* CPropertyGridRowAccessible::child(int index) const
{
    if (!isValid() || index < 0)
        return nullptr;
    if (index < m_pProp->GetSubItemsCount())
        return m_view->RowAccessible(m_pProp->GetSubItem(index));
    // The editor comes right after the sub-items: with three sub-items, child(3) is the editor
    // while one is open on this row, and null otherwise.
    return index == m_pProp->GetSubItemsCount() ? EditorAccessible() : nullptr;
}

int CPropertyGridRowAccessible::childCount() const
{
    if (!isValid())
        return 0;
    return m_pProp->GetSubItemsCount() + (EditorAccessible() ? 1 : 0);
}

int CPropertyGridRowAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    for (int i = 0; i < childCount(); ++i)
        if (this->child(i) == child)
            return i;
    return -1;
}

QString CPropertyGridRowAccessible::text(QAccessible::Text t) const
{
    if (!isValid())
        return QString();
    switch (t) {
    case QAccessible::Name:
        return ToQString(m_pProp->GetName());
    case QAccessible::Value:
        // Groups have no value; other rows give the same formatted text the value column shows.
        return m_pProp->IsGroup() ? QString() : ToQString(m_pProp->FormatProperty());
    case QAccessible::Description: {
        QStringList parts;
        if (!m_pProp->GetDescription().IsEmpty())
            parts << ToQString(m_pProp->GetDescription());
        // "changed" is read out only while the grid marks modified properties, the same rule that
        // makes the row bold in the view.
        if (!m_pProp->IsGroup() && m_view->Grid()->IsMarkModifiedProperties() && m_pProp->IsValueChanged())
            parts << kChanged;
        return parts.join(QStringLiteral("; "));
    }
    default:
        return QString();
    }
}

QRect CPropertyGridRowAccessible::rect() const
{
    return isValid() ? m_view->RowScreenRect(m_pProp) : QRect();
}

QAccessible::State CPropertyGridRowAccessible::state() const
{
    QAccessible::State s;
    if (!isValid()) {
        s.invalid = true;
        return s;
    }
    s.selectable = true;
    s.focusable = true;
    s.selected = m_pProp->IsSelected();
    // Focused needs both the selection and the view's focus, the same rule as the root's
    // focusChild.
    s.focused = s.selected && m_view->hasFocus();
    if (m_pProp->IsGroup()) {
        // A group without sub-items is neither expanded nor collapsed.
        s.expandable = m_pProp->GetSubItemsCount() > 0;
        s.expanded = s.expandable && m_pProp->IsExpanded();
        s.collapsed = s.expandable && !m_pProp->IsExpanded();
    } else {
        // A row is editable if it allows editing, offers options or holds a Bool value.
        s.editable = m_pProp->IsAllowEdit() || m_pProp->GetOptionCount() > 0
            || m_pProp->GetValue().GetType() == CPropertyValue::Type::Bool;
        s.readOnly = !s.editable;
    }
    // Invisible when the view gives the row no rect on screen.
    s.invisible = rect().isEmpty();
    return s;
}

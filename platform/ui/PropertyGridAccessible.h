// The accessibility of the property grid (for the layer's .cpp files only): the grid is a tree,
// each row a tree item with its name, value ("changed" in its description when the grid draws
// it in bold) and its selected, focused and folded state; the open editor is a child of its row.
#pragma once

#include <QAccessibleInterface>
#include <QAccessibleWidget>
#include <QPointer>

class CMFCPropertyGridProperty;
class CPropertyGridView;

// Makes the toolkit ask us for the interface of every grid view (once a process).
void InstallPropertyGridAccessibility();

class CPropertyGridRowAccessible : public QAccessibleInterface {
public:
    CPropertyGridRowAccessible(CPropertyGridView* view, CMFCPropertyGridProperty* pProp);

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override { }
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::TreeItem; }
    QAccessible::State state() const override;

private:
    // The open editor's interface when it is on this row, else null.
    QAccessibleInterface* EditorAccessible() const;

    QPointer<CPropertyGridView> m_view;
    CMFCPropertyGridProperty* m_pProp;
};

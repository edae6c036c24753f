// CPropertyGridView: the toolkit side of CMFCPropertyGridCtrl (for the layer's .cpp files only):
// a two-column tree of the grid's rows, the in-place editor over a value, the description area
// under the rows, and the keys and clicks that the grid turns into selection and editing. It
// holds no state of the grid's own: rows, selection and the edit are the grid's; the view shows
// them and reports what the user does.
#pragma once

#include <QPointer>
#include <QStringList>
#include <QTreeWidget>

#include <unordered_map>

class CMFCPropertyGridCtrl;
class CMFCPropertyGridProperty;
class QAccessibleInterface;
class QComboBox;
class QLabel;
class QLineEdit;

class CPropertyGridView : public QTreeWidget {
public:
    CPropertyGridView(CMFCPropertyGridCtrl* pGrid, QWidget* parent);
    ~CPropertyGridView() override;

    // The grid, or null once the grid is going away (the view then reports nothing).
    CMFCPropertyGridCtrl* Grid() const { return m_pGrid; }
    void Detach();

    // Rows: adds the row (and those under it) at its place, shows its name, value, changed state
    // and fold state again, drops every row.
    void AddRow(CMFCPropertyGridProperty* pProp);
    void UpdateRow(CMFCPropertyGridProperty* pProp);
    void UpdateAllRows();
    void RemoveAllRows();
    void SelectRow(CMFCPropertyGridProperty* pProp);
    CMFCPropertyGridProperty* RowProperty(const QTreeWidgetItem* item) const;
    QTreeWidgetItem* RowItem(const CMFCPropertyGridProperty* pProp) const;

    void ShowHeader(bool bShown, const QString& left, const QString& right);
    void ShowDescriptionArea(bool bShown);

    // The editor over the row's value: a text field, or a combo box with the options (its text
    // editable or not). The focus goes into it with the text selected.
    void OpenEditor(CMFCPropertyGridProperty* pProp, const QString& text, const QStringList& options, bool bEditable);
    // Removes the editor; the focus comes back to the tree when the editor had it.
    void CloseEditor();
    bool HasEditor() const { return !m_editor.isNull(); }
    QWidget* Editor() const { return m_editor.data(); }
    QString EditorText() const;
    void SetEditorText(const QString& text);
    // Opens the combo editor's drop list.
    void ShowEditorPopup();

    // Accessibility: the interface of a row (made on first use, dropped with the row), and the
    // row's rectangle on the screen.
    QAccessibleInterface* RowAccessible(CMFCPropertyGridProperty* pProp);
    QRect RowScreenRect(const CMFCPropertyGridProperty* pProp) const;
    // The shown row at a point of the screen, or null.
    CMFCPropertyGridProperty* RowAtScreen(const QPoint& point) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceEditor();
    void FitNameColumn();
    void PlaceDescription();
    void UpdateDescription();
    // The editor's keys: Enter, Escape, Tab and Shift+Tab; true when used.
    bool OnEditorKey(QKeyEvent* event);
    void OnEditorFocusOut(QFocusEvent* event);
    // Whether the widget is the editor or a part of it (its drop list included).
    bool IsInEditor(const QWidget* widget) const;
    // Tells assistive tools about a row.
    void NotifyAccessible(CMFCPropertyGridProperty* pProp, int nEvent);

    CMFCPropertyGridCtrl* m_pGrid;
    QPointer<QWidget> m_editor;
    QComboBox* m_pCombo = nullptr;
    QLineEdit* m_pLine = nullptr;
    CMFCPropertyGridProperty* m_pEditorRow = nullptr;
    QLabel* m_pDescription = nullptr;
    bool m_bDescriptionShown = true;
    std::unordered_map<const CMFCPropertyGridProperty*, QTreeWidgetItem*> m_items;
    std::unordered_map<const CMFCPropertyGridProperty*, unsigned> m_accessible;
};

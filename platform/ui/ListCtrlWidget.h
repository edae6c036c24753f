// Toolkit side of the list-view control: its widget (a scroll area whose viewport it paints,
// under the header's widget) and its accessibility. Shared by the layer's .cpp files only.
#pragma once

#include "platform/ui/ListCtrlCore.h"

#include <QAbstractScrollArea>
#include <QPointer>

#include <memory>

class CListAccessible;

// The list's measures in its own font.
class CFontListMetrics : public CListMetrics {
public:
    explicit CFontListMetrics(QWidget* widget)
        : m_widget(widget)
    {
    }
    int TextWidth(const CString& text) const override;
    int TextRowHeight() const override;
    int HeaderHeight() const override;
    SIZE CheckBoxSize() const override;

private:
    QPointer<QWidget> m_widget;
};

class CListCtrlWidget : public QAbstractScrollArea, public IListCtrlWidget {
public:
    CListCtrlWidget(CListCtrlCore& core, QWidget* parent);
    ~CListCtrlWidget() override;

    CListCtrlCore& Core() { return m_core; }
    // The accessible table of this list while one exists (the toolkit makes it on demand).
    void SetAccessible(CListAccessible* table) { m_pAccessible = table; }

    SIZE WidgetSize() const override;
    int FrameWidth() const override;
    int ScrollBarExtent() const override;
    void ApplyLayout(const CListLayout& layout) override;
    void UpdateClient(const RECT* prc) override;
    void AnnounceFocus(int nItem) override;
    void AnnounceSelection(int nItem, bool bSelected) override;
    void AnnounceRowsChanged() override;
    const CListMetrics& FontMetrics() const override { return m_fontMetrics; }

protected:
    bool event(QEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void scrollContentsBy(int, int) override { }

private:
    QPoint ToClient(QPoint viewportPoint) const;
    void OnScrollAction(bool bVertical, int action);

    CListCtrlCore& m_core;
    CFontListMetrics m_fontMetrics;
    CListLayout m_layout;
    CListAccessible* m_pAccessible = nullptr;
};

// Makes the toolkit find the accessible table of every list widget (once).
void InstallListAccessibility();

// Toolkit side of the list-view control: its widget (a scroll area whose viewport it paints,
// under the header's widget) and its accessibility. Shared by the layer's .cpp files only.
#pragma once

#include "platform/ui/ListCtrlCore.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QFontMetrics>
#include <QPointer>

#include <memory>
#include <optional>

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
    // The metrics of the widget's font, made again when the font changes.
    const QFontMetrics& Metrics() const;

    QPointer<QWidget> m_widget;
    mutable QFont m_font;
    mutable std::optional<QFontMetrics> m_metrics;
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
    void AnnounceRows(RowChange change, int nFirst, int nLast) override;
    const CListMetrics& FontMetrics() const override { return m_fontMetrics; }
    void PaintCheckBoxes(CImageList& images) override;

protected:
    bool event(QEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void scrollContentsBy(int, int) override { }

private:
    QPoint ToClient(QPoint viewportPoint) const;
    // Shows the last layout: scroll bars, viewport margins, the header's place. Layouts are
    // applied once the current work is done (many changes in a row make one), and at once before
    // painting.
    void FlushLayout();
    void OnScrollAction(bool bVertical, int action);

    CListCtrlCore& m_core;
    CFontListMetrics m_fontMetrics;
    CListLayout m_layout;
    bool m_bLayoutPending = false;
    CListAccessible* m_pAccessible = nullptr;
};

// Makes the toolkit find the accessible table of every list widget (once).
void InstallListAccessibility();

// Toolkit side: device-context surfaces over the toolkit — a painter on a window's widget (client
// coordinates translated to the widget's), and a measuring surface in a widget's font that draws
// nothing. Shared by the layer's .cpp files only.
#pragma once

#include "platform/ui/DCSurface.h"

#include <QFont>
#include <QFontMetrics>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <optional>

class QPainter;

class CMeasureSurface : public CDCSurface {
public:
    // widget: whose font, depth and size the surface answers with (may be null).
    explicit CMeasureSurface(QWidget* widget, QRect rcClient = QRect());

    void FillRect(const RECT&, COLORREF) override { }
    void DrawTextPiece(const CDCText&) override { }
    void DrawFocusRect(const RECT&) override { }
    void DrawFrameControl(const RECT&, UINT, UINT) override { }
    void DrawLine(POINT, POINT, int, int, COLORREF) override { }
    void DrawImage(HIMAGELIST, int, const RECT&, UINT) override { }
    void SetClip(const std::vector<RECT>*) override { }
    SIZE MeasureText(const LOGFONT& font, const CString& text) override;
    TEXTMETRIC GetMetrics(const LOGFONT& font) override;
    LOGFONT GetDefaultFont() override;
    int GetBitsPerPixel() override;
    int GetPixelsPerInch() override;
    RECT GetBounds() override;

protected:
    // The toolkit's font and metrics of a description (the last one asked is kept).
    const QFont& FontOf(const LOGFONT& font);
    const QFontMetrics& MetricsOf(const LOGFONT& font);

    QPointer<QWidget> m_widget;
    QRect m_rcClient;

private:
    LOGFONT m_lastFont;
    std::optional<QFont> m_font;
    std::optional<QFontMetrics> m_metrics;
};

class CPainterSurface : public CMeasureSurface {
public:
    // painter: active on the widget (or one of its children); origin: where client (0, 0) lies in
    // the painter's coordinates; rcBounds: the area being painted, in client coordinates.
    CPainterSurface(QPainter& painter, QWidget* widget, QPoint origin, QRect rcBounds);
    ~CPainterSurface() override;

    void FillRect(const RECT& rc, COLORREF color) override;
    void DrawTextPiece(const CDCText& text) override;
    void DrawFocusRect(const RECT& rc) override;
    void DrawFrameControl(const RECT& rc, UINT nType, UINT nState) override;
    void DrawLine(POINT from, POINT to, int nPenStyle, int nWidth, COLORREF color) override;
    void DrawImage(HIMAGELIST hImageList, int nImage, const RECT& rc, UINT nStyle) override;
    void SetClip(const std::vector<RECT>* pRects) override;
    int GetBitsPerPixel() override;
    RECT GetBounds() override;

    QPainter& Painter() { return m_painter; }

private:
    QPainter& m_painter;
    QRect m_rcBounds;
};

/*
 * Implements the device-context surfaces on top of the toolkit. CMeasureSurface answers questions
 * about fonts, metrics, depth, resolution and size from a widget, or from the application and
 * primary screen when there is none, and it draws nothing. CPainterSurface draws through a
 * QPainter, which it saves and translates on construction and restores on destruction, so client
 * coordinates map onto the painter's. Both turn a LOGFONT into a QFont and its metrics through one
 * cached pair, which is rebuilt only when the description changes.
 */
#include "platform/ui/PainterSurface.h"

#include "platform/ui/WndImpl.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>

#include <cstring>

namespace {

// Only the red, green and blue parts are taken; any other bits of the COLORREF are dropped.
QColor ToQColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

} // namespace

CMeasureSurface::CMeasureSurface(QWidget* widget, QRect rcClient)
    : m_widget(widget)
    , m_rcClient(rcClient)
{
}

const QFont& CMeasureSurface::FontOf(const LOGFONT& font)
{
    // The comparison is bytewise over the whole LOGFONT, so any differing byte, used or not,
    // rebuilds the font. The font and metrics are always replaced together, so the metrics always
    // belong to the font returned.
    if (!m_font || std::memcmp(&font, &m_lastFont, sizeof(LOGFONT)) != 0) {
        m_lastFont = font;
        m_font.emplace(ToQFont(font));
        m_metrics.emplace(*m_font);
    }
    return *m_font;
}

const QFontMetrics& CMeasureSurface::MetricsOf(const LOGFONT& font)
{
    FontOf(font);
    return *m_metrics;
}

SIZE CMeasureSurface::MeasureText(const LOGFONT& font, const CString& text)
{
    const QFontMetrics& metrics = MetricsOf(font);
    // The width is the advance of the whole string; the height is the font's line height, whatever
    // the text holds.
    return SIZE { metrics.horizontalAdvance(ToQString(text)), metrics.height() };
}

TEXTMETRIC CMeasureSurface::GetMetrics(const LOGFONT& font)
{
    const QFontMetrics& metrics = MetricsOf(font);
    TEXTMETRIC tm;
    tm.tmHeight = metrics.height();
    tm.tmAscent = metrics.ascent();
    tm.tmDescent = metrics.descent();
    // The toolkit's leading can be negative; it is clamped to 0 here.
    tm.tmExternalLeading = std::max(0, metrics.leading());
    tm.tmAveCharWidth = metrics.averageCharWidth();
    tm.tmMaxCharWidth = metrics.maxWidth();
    tm.tmWeight = font.lfWeight;
    return tm;
}

LOGFONT CMeasureSurface::GetDefaultFont()
{
    return FromQFont(m_widget ? m_widget->font() : QApplication::font());
}

int CMeasureSurface::GetBitsPerPixel()
{
    if (m_widget)
        return m_widget->depth();
    QScreen* screen = QGuiApplication::primaryScreen();
    // 32 bits when there is neither a widget nor a screen.
    return screen ? screen->depth() : 32;
}

int CMeasureSurface::GetPixelsPerInch()
{
    QScreen* screen = m_widget && m_widget->screen() ? m_widget->screen() : QGuiApplication::primaryScreen();
    // Rounded to the nearest whole number: 95.6 logical dots per inch give 96; with no screen at
    // all the answer is 96.
    return screen ? static_cast<int>(screen->logicalDotsPerInch() + 0.5) : 96;
}

RECT CMeasureSurface::GetBounds()
{
    // A given client rect counts only by its size, so the bounds always start at (0, 0). Without
    // one, the widget's size is used, or an empty RECT when there is no widget.
    if (!m_rcClient.isNull())
        return FromQRect(QRect(QPoint(0, 0), m_rcClient.size()));
    return m_widget ? FromQRect(QRect(QPoint(0, 0), m_widget->size())) : RECT();
}

CPainterSurface::CPainterSurface(QPainter& painter, QWidget* widget, QPoint origin, QRect rcBounds)
    : CMeasureSurface(widget)
    , m_painter(painter)
    , m_rcBounds(rcBounds)
{
    // Saved here and restored in the destructor, so the translation and anything the drawing calls
    // leave set are undone when the surface ends; the painter must outlive the surface.
    m_painter.save();
    m_painter.translate(origin);
}

CPainterSurface::~CPainterSurface()
{
    m_painter.restore();
}

void CPainterSurface::FillRect(const RECT& rc, COLORREF color)
{
    m_painter.fillRect(ToQRect(rc), ToQColor(color));
}

void CPainterSurface::DrawTextPiece(const CDCText& text)
{
    // The font is fetched before the save; the clip, pen and font set below are undone by the
    // restore.
    const QFont& font = FontOf(text.font);
    m_painter.save();
    if (text.bClip)
        m_painter.setClipRect(ToQRect(text.rcClip), m_painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    if (text.bOpaque)
        m_painter.fillRect(ToQRect(text.rcOpaque), ToQColor(text.bkColor));
    m_painter.setFont(font);
    m_painter.setPen(ToQColor(text.color));
    // drawText places the text by its baseline, so the ascent is added to turn the piece's
    // top-left origin into that baseline.
    m_painter.drawText(QPoint(text.origin.x, text.origin.y + MetricsOf(text.font).ascent()), ToQString(text.text));
    m_painter.restore();
}

void CPainterSurface::DrawFocusRect(const RECT& rc)
{
    // Every other pixel of the frame's edge in the inverse of what lies under it, as on the
    // original platform: the frame shows on any background, a selected row's included.
    const int width = rc.right - rc.left, height = rc.bottom - rc.top;
    if (width <= 0 || height <= 0)
        return;
    m_painter.save();
    // With raster operations each dot inverts whatever is under it, and NotDestination ignores the
    // white source. Without them, the dots are painted in the widget's text colour, or in black
    // when there is no widget.
    const bool invert = m_painter.paintEngine() && m_painter.paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
    const QColor dot
        = invert ? QColor(Qt::white) : (m_widget ? m_widget->palette().color(QPalette::Text) : QColor(Qt::black));
    if (invert)
        m_painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    // A dot where the distance from the top-left corner along the edge is even; each pixel once,
    // as a second inversion would take the first back.
    auto dotAt = [&](int x, int y) {
        if ((x - rc.left + y - rc.top) % 2 == 0)
            m_painter.fillRect(QRect(x, y, 1, 1), dot);
    };
    // Example for a 4 by 3 rect at (0, 0): the top row gets dots at x 0 and 2, the bottom row (y
    // 2) also at x 0 and 2, and the side pass, which covers only y 1, dots (3, 1) but not (0, 1).
    for (int x = rc.left; x < rc.right; ++x) {
        dotAt(x, rc.top);
        // In a one-row rect the bottom edge is the top edge, and drawing it again would invert the
        // dots back.
        if (height > 1)
            dotAt(x, rc.bottom - 1);
    }
    // The row passes already drew the corners, so the sides start one below the top and stop one
    // above the bottom.
    for (int y = rc.top + 1; y < rc.bottom - 1; ++y) {
        dotAt(rc.left, y);
        if (width > 1)
            dotAt(rc.right - 1, y);
    }
    m_painter.restore();
}

void CPainterSurface::DrawFrameControl(const RECT& rc, UINT nType, UINT nState)
{
    // Only button frames are drawn; any other type leaves the surface untouched.
    if (nType != DFC_BUTTON)
        return;
    QStyleOptionButton option;
    option.rect = ToQRect(rc);
    if (m_widget)
        option.palette = m_widget->palette();
    // Not inactive means enabled; checked gives On and anything else gives Off, so the indicator
    // always has one of the two.
    option.state = (nState & DFCS_INACTIVE) ? QStyle::State_None : QStyle::State_Enabled;
    option.state |= (nState & DFCS_CHECKED) ? QStyle::State_On : QStyle::State_Off;
    if (nState & DFCS_PUSHED)
        option.state |= QStyle::State_Sunken;
    if (nState & DFCS_HOT)
        option.state |= QStyle::State_MouseOver;
    QStyle* style = m_widget ? m_widget->style() : QApplication::style();
    UINT kind = nState & 0x1F;
    // A check box is drawn for any kind not named below.
    QStyle::PrimitiveElement element = QStyle::PE_IndicatorCheckBox;
    if (kind == DFCS_BUTTONRADIO || kind == DFCS_BUTTONRADIOIMAGE)
        element = QStyle::PE_IndicatorRadioButton;
    else if (kind == DFCS_BUTTONPUSH)
        element = QStyle::PE_PanelButtonCommand;
    style->drawPrimitive(element, &option, &m_painter, m_widget);
}

void CPainterSurface::DrawLine(POINT from, POINT to, int nPenStyle, int nWidth, COLORREF color)
{
    QPen pen(ToQColor(color));
    pen.setWidth(nWidth);
    // Any style other than PS_DOT is drawn solid.
    pen.setStyle(nPenStyle == PS_DOT ? Qt::DotLine : Qt::SolidLine);
    m_painter.save();
    m_painter.setPen(pen);
    m_painter.drawLine(QPoint(from.x, from.y), QPoint(to.x, to.y));
    m_painter.restore();
}

void CPainterSurface::DrawImage(HIMAGELIST hImageList, int nImage, const RECT& rc, UINT nStyle)
{
    CImageList* list = CImageList::FromHandle(hImageList);
    // An unknown handle draws nothing.
    if (!list)
        return;
    m_painter.save();
    // Clipped to rc so that an image larger than the rect cannot spill out; the image is drawn at
    // the rect's top-left corner.
    m_painter.setClipRect(ToQRect(rc), m_painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    list->DrawTo(&m_painter, nImage, POINT { rc.left, rc.top }, nStyle);
    m_painter.restore();
}

void CPainterSurface::SetClip(const std::vector<RECT>* pRects)
{
    // Null turns clipping off entirely, which also drops any clip set before; otherwise the union
    // of the rects replaces the current clip.
    if (!pRects) {
        m_painter.setClipping(false);
        return;
    }
    QRegion region;
    for (const RECT& r : *pRects)
        region += ToQRect(r);
    m_painter.setClipRegion(region);
}

int CPainterSurface::GetBitsPerPixel()
{
    QPaintDevice* device = m_painter.device();
    // The depth of whatever the painter paints on, such as a pixmap, which can differ from the
    // widget's depth.
    return device ? device->depth() : CMeasureSurface::GetBitsPerPixel();
}

RECT CPainterSurface::GetBounds()
{
    // The area being painted, not the widget's full size that the base class gives.
    return FromQRect(m_rcBounds);
}

/*
 * Answers Windows system colour indices from the application's Qt palette, fetched anew on each
 * call so the colours follow palette changes. Several indices share one palette role; for
 * instance, window and menu backgrounds both read Base, and any index not listed yields 0.
 */
#include "platform/ui/WinGdi.h"

#include <QApplication>
#include <QPalette>

namespace {

// Packs the red, green and blue channels into a COLORREF; the alpha channel is dropped.
COLORREF FromQColor(const QColor& c)
{
    return RGB(static_cast<BYTE>(c.red()), static_cast<BYTE>(c.green()), static_cast<BYTE>(c.blue()));
}

} // namespace

COLORREF GetSysColor(int nIndex)
{
    // Taken by value, so every case below reads the same snapshot of the palette.
    QPalette p = QApplication::palette();
    switch (nIndex) {
    case COLOR_WINDOW:
    case COLOR_MENU:
        return FromQColor(p.color(QPalette::Active, QPalette::Base));
    case COLOR_WINDOWTEXT:
    case COLOR_MENUTEXT:
        return FromQColor(p.color(QPalette::Active, QPalette::Text));
    case COLOR_HIGHLIGHT:
    case COLOR_MENUHILIGHT:
    case COLOR_ACTIVECAPTION:
    case COLOR_GRADIENTACTIVECAPTION:
        return FromQColor(p.color(QPalette::Active, QPalette::Highlight));
    case COLOR_HIGHLIGHTTEXT:
    case COLOR_CAPTIONTEXT:
        return FromQColor(p.color(QPalette::Active, QPalette::HighlightedText));
    case COLOR_BTNFACE:
    case COLOR_MENUBAR:
    case COLOR_SCROLLBAR:
    case COLOR_ACTIVEBORDER:
    case COLOR_INACTIVEBORDER:
        return FromQColor(p.color(QPalette::Active, QPalette::Button));
    case COLOR_BTNTEXT:
        return FromQColor(p.color(QPalette::Active, QPalette::ButtonText));
    case COLOR_BTNSHADOW:
        return FromQColor(p.color(QPalette::Active, QPalette::Mid));
    case COLOR_BTNHIGHLIGHT:
        return FromQColor(p.color(QPalette::Active, QPalette::Light));
    case COLOR_3DDKSHADOW:
    case COLOR_WINDOWFRAME:
        return FromQColor(p.color(QPalette::Active, QPalette::Shadow));
    case COLOR_3DLIGHT:
        return FromQColor(p.color(QPalette::Active, QPalette::Midlight));
    case COLOR_GRAYTEXT:
        // Grey text is the Disabled group's text colour, the only case apart from the inactive
        // captions that leaves the Active group.
        return FromQColor(p.color(QPalette::Disabled, QPalette::Text));
    case COLOR_HOTLIGHT:
        return FromQColor(p.color(QPalette::Active, QPalette::Link));
    case COLOR_INFOBK:
        return FromQColor(p.color(QPalette::Active, QPalette::ToolTipBase));
    case COLOR_INFOTEXT:
        return FromQColor(p.color(QPalette::Active, QPalette::ToolTipText));
    case COLOR_INACTIVECAPTION:
    case COLOR_GRADIENTINACTIVECAPTION:
        // Inactive captions take the Inactive group's highlight, so they differ from active ones
        // only as far as the style's palette makes the two groups differ.
        return FromQColor(p.color(QPalette::Inactive, QPalette::Highlight));
    case COLOR_INACTIVECAPTIONTEXT:
        return FromQColor(p.color(QPalette::Inactive, QPalette::HighlightedText));
    case COLOR_BACKGROUND:
    case COLOR_APPWORKSPACE:
        return FromQColor(p.color(QPalette::Active, QPalette::Dark));
    // Unknown indices give 0, which as a COLORREF is black.
    default:
        return 0;
    }
}

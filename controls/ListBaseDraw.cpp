// Drawing of CListBase: owner-drawn rows cell by cell in display order (the label where the
// geometry puts it), the sort column's tint, background colour and image bookkeeping, and the
// custom draw of lists that are not owner-drawn. Texts are always drawn as plain text.
#include "controls/ListBase.h"
#include "controls/UxThemeLoader.h"
#include "platform/ui/DC.h"
#include "platform/ui/GdiObject.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Wnd.h"

#include <algorithm>

namespace {

// Used as the background colour when drawing images, and sent to the list while a background image
// is shown; OnSetBkColor compares against it to tell a real colour from none.
constexpr COLORREF kClrNone = 0xFFFFFFFF;
// The theme's list item (LVP_LISTITEM) and its states.
constexpr int kListItemPart = 1;
// DrawItem picks one of these states: kStateHot for a hovered row that is not shown selected, and
// the others for a shown selection, by hover and by whether the list has focus.
constexpr int kStateHot = 2;
constexpr int kStateSelected = 3;
constexpr int kStateSelectedInactive = 5;
constexpr int kStateHotSelected = 6;

// The sort value is one-based with a sign, so zero means no sort column and the sign is dropped:
// both 3 and -3 give column 2.
int SortColumnOf(int nValue)
{
    return (nValue < 0 ? -nValue : nValue) - 1;
}

} // namespace

// Near-white backgrounds are darkened and all others lightened, so the band always differs from
// the list background: white gives RGB(247,247,247), and RGB(100,200,240) gives RGB(110,220,255).
COLORREF CListBase::ComputeSortColumnTint(COLORREF crBk)
{
    const int r = GetRValue(crBk), g = GetGValue(crBk), b = GetBValue(crBk);
    if (r >= 241 && g >= 241 && b >= 241)
        return RGB(r - 8, g - 8, b - 8);
    // Each channel by a tenth, computed in int and capped, so no channel can wrap.
    auto lift = [](int c) { return c < 232 ? std::min(255, c + c / 10) : 255; };
    // A channel of 232 or more goes straight to 255; below that, c + c/10 is at most 254, so the
    // cap never applies.
    return RGB(lift(r), lift(g), lift(b));
}

// Turns the sort-column tint on or off, and sets the sort value when nValue is non-zero. It
// returns the previous on/off state, or FALSE when a shallow display refuses the tint.
BOOL CListBase::ColorSortColumn(bool bOn, int nValue)
{
    // Nothing changes, so the current state (which is also the previous one) is returned without
    // repainting.
    if (bOn == m_bColorSortColumn && (nValue == 0 || nValue == m_nSortColumn))
        return bOn;
    if (bOn && m_pList && m_pList->GetSafeHwnd()) {
        CDC* pDC = m_pList->GetDC();
        const int nBits = pDC ? pDC->GetDeviceCaps(BITSPIXEL) : 0;
        m_pList->ReleaseDC(pDC);
        // Displays of 8 bits per pixel or fewer get no tint, and neither does a failed GetDC,
        // since that reports 0 bits. The flag is forced off so the refusal sticks.
        if (nBits < 9) {
            m_bColorSortColumn = false;
            return FALSE;
        }
    }
    const bool bWasOn = m_bColorSortColumn;
    if (bOn != m_bColorSortColumn) {
        // The tint is computed only on an off-to-on change. To get a fresh tint after the
        // background changes, callers clear m_bColorSortColumn first and then pass true.
        if (bOn)
            m_crSortColumn = ComputeSortColumnTint(static_cast<COLORREF>(ControlProc(LVM_GETBKCOLOR, 0, 0)));
        m_bColorSortColumn = bOn;
    }
    if (nValue)
        m_nSortColumn = nValue;
    // At comctl level 2 or above, the control is told which real column to band, or -1 when the
    // tint is off, there is no sort column, or that column is hidden.
    if (GetComCtlLevel() >= 2 && m_pList && m_pList->GetSafeHwnd()) {
        const int nSorted = m_nSortColumn ? SortColumnOf(m_nSortColumn) : -1;
        const bool bSelect = m_bColorSortColumn && nSorted >= 0 && IsShown(nSorted);
        ControlProc(LVM_SETSELECTEDCOLUMN, static_cast<WPARAM>(bSelect ? GetRealColumn(nSorted) : -1), 0);
    }
    if (m_pList && m_pList->GetSafeHwnd())
        m_pList->Invalidate(TRUE);
    // Returns the state from before this call, not the new one.
    return bWasOn;
}

void CListBase::ApplyExplorerTheme()
{
    // Runs at most once. Lists on a version value below 0x0600, below comctl level 2, or without a
    // window keep their own drawing.
    if (m_bExplorerTheme || GetWindowsVersion() < 0x0600 || GetComCtlLevel() < 2 || !m_pList || !m_pList->GetSafeHwnd())
        return;
    // Without the theme library (as here) this fails and the list keeps its own drawing.
    if (g_UxThemeLoader.SetWindowTheme(m_pList->GetSafeHwnd(), u"Explorer", nullptr) < 0)
        return;
    // Under the theme the background is forced to white.
    ListSend(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(RGB(255, 255, 255)));
    // Theme data is opened only for owner-drawn lists, because only DrawItem and its icon helpers
    // use m_hTheme.
    if (ListStyle() & LVS_OWNERDRAWFIXED)
        m_hTheme = g_UxThemeLoader.OpenThemeData(m_pList->GetSafeHwnd(), u"ListView");
    m_bExplorerTheme = true;
}

// Closes any theme handle and forgets the rows that OnCustomDrawItemPostPaint tracked as drawn
// selected.
void CListBase::ReleaseDrawing()
{
    if (m_hTheme)
        g_UxThemeLoader.CloseThemeData(static_cast<HTHEME>(m_hTheme));
    m_hTheme = nullptr;
    m_listSelected.clear();
}

// Makes the list erase only pRect, by sending WM_ERASEBKGND with the DC clipped. Saving and
// restoring the DC keeps that clip from limiting later drawing; if SaveDC fails, nothing is
// painted.
void CListBase::PaintListBackground(CDC* pDC, RECT* pRect)
{
    if (!pDC || !pRect || !m_pList)
        return;
    const int nSaved = pDC->SaveDC();
    if (!nSaved)
        return;
    pDC->IntersectClipRect(pRect);
    m_pList->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(pDC->GetSafeHdc()), 0);
    pDC->RestoreDC(nSaved);
}

void CListBase::DrawSubItemText(CDC* pDC, LVITEM* pItem, LVCOLUMN* pColumn, RECT* pRect)
{
    // The callback marker, empty text and a rectangle with no width all draw nothing.
    if (!pDC || !pItem || !pRect || !pItem->pszText || pItem->pszText == LPSTR_TEXTCALLBACK || !*pItem->pszText
        || pRect->right - pRect->left <= 0)
        return;
    // One line, vertically centred, with an ellipsis when too long; DT_NOPREFIX keeps '&' literal.
    UINT nFormat = DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER;
    const int fmt = pColumn ? pColumn->fmt : 0;
    // Centre wins over right when both flags are set; a missing column draws left-aligned.
    if (fmt & LVCFMT_CENTER)
        nFormat |= DT_CENTER;
    else if (fmt & LVCFMT_RIGHT)
        nFormat |= DT_RIGHT;
    else
        nFormat |= DT_LEFT;
    RECT rc = *pRect;
    pDC->DrawText(CString(pItem->pszText), &rc, nFormat);
}

namespace {

// Draws image nImage of the list at the rectangle's top-left, no larger than the rectangle
// allows; centred vertically when asked and the rectangle is more than 2 pixels taller.
void DrawListImage(CDC* pDC, CImageList* pImages, int nImage, const RECT& rc, UINT nStyle, bool bCentre)
{
    // Out-of-range indexes and a missing image list draw nothing.
    if (!pImages || nImage < 0 || nImage >= pImages->GetImageCount())
        return;
    int cx = 0, cy = 0;
    pImages->GetIconSize(&cx, &cy);
    POINT pt { rc.left, rc.top };
    // With a 16-pixel icon, a 20-pixel-high rectangle moves the icon down 2 pixels, while an
    // 18-pixel one keeps it at the top.
    if (bCentre && rc.bottom - rc.top > cy + 2)
        pt.y = rc.top + (rc.bottom - rc.top - cy) / 2;
    // The drawn size is capped by the rectangle plus one pixel: a 10-pixel-wide rectangle draws at
    // most 11 pixels of a 16-pixel icon.
    SIZE size { std::min<int>(rc.right - rc.left + 1, cx), std::min<int>(rc.bottom - rc.top + 1, cy) };
    pImages->DrawEx(pDC, nImage, pt, size, kClrNone, 0xFF000000, nStyle);
}

} // namespace

// Draws pItem's image from the small image list, carrying the item's overlay bits into the draw
// style.
void CListBase::DrawSmallIcon(CDC* pDC, LVITEM* pItem, RECT* pRect)
{
    if (!pDC || !pItem || !pRect || pItem->iImage < 0)
        return;
    CImageList* pImages = CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(ControlProc(LVM_GETIMAGELIST, LVSIL_SMALL, 0)));
    UINT nStyle = pItem->state & LVIS_OVERLAYMASK;
    // The selected look is used only without a theme and only while the list has focus.
    if ((pItem->state & LVIS_SELECTED) && !m_hTheme && CWnd::GetFocus() == m_pList)
        nStyle |= ILD_SELECTED;
    DrawListImage(pDC, pImages, pItem->iImage, *pRect, nStyle, false);
}

void CListBase::DrawStateIcon(CDC* pDC, LVITEM* pItem, RECT* pRect)
{
    if (!pDC || !pItem || !pRect)
        return;
    // The state image number sits at bit 12 upward and is one-based, so 0 means no state image and
    // number 2 draws image 1.
    const int nIndex = static_cast<int>((pItem->state & LVIS_STATEIMAGEMASK) >> 12);
    if (nIndex == 0)
        return;
    CImageList* pImages = CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(ControlProc(LVM_GETIMAGELIST, LVSIL_STATE, 0)));
    UINT nStyle = pItem->state & LVIS_OVERLAYMASK;
    if ((pItem->state & LVIS_SELECTED) && !m_hTheme && CWnd::GetFocus() == m_pList)
        nStyle |= ILD_SELECTED;
    DrawListImage(pDC, pImages, nIndex - 1, *pRect, nStyle, true);
}

// Paints one owner-drawn row. It first lays down the row-wide selection, if any. It then walks the
// header positions left to right, giving each cell its background, its icons and its text. Finally
// it draws the focus frame.
void CListBase::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (!lpDrawItemStruct || !m_pList)
        return;
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    const int nItem = static_cast<int>(lpDrawItemStruct->itemID);
    // Column 0's item copy also serves as the label cell when column 0 is the label, and is freed
    // at the end.
    LVITEM* pItem = GetItemCopy(nItem, 0);
    if (!pDC || !pItem)
        return;
    const DWORD dwStyle = ListStyle();
    const bool bSelected = (pItem->state & LVIS_SELECTED) != 0;
    const bool bFocused = (pItem->state & LVIS_FOCUSED) != 0;
    const bool bListFocus = CWnd::GetFocus() == m_pList;
    // bActive needs list focus. bShownSelected also counts LVS_SHOWSELALWAYS. The focus frame
    // appears only while the list has focus.
    const bool bActive = bSelected && bListFocus;
    const bool bShownSelected = bSelected && (bListFocus || (dwStyle & LVS_SHOWSELALWAYS));
    const bool bFocusFrame = bFocused && bListFocus;
    const bool bFullRow = (m_dwExStyle & LVS_EX_FULLROWSELECT) != 0;

    // The selection's colour (the theme draws its own).
    COLORREF crBrush = 0;
    // Without a theme: an active row uses m_crHot when hovered and the highlight colour otherwise;
    // an inactive row kept visible uses the button face. Any other row keeps 0, which no painting
    // reads.
    if (!m_hTheme) {
        if (bActive)
            crBrush = nItem == m_nHotItem ? m_crHot : GetSysColor(COLOR_HIGHLIGHT);
        else if (bSelected && (dwStyle & LVS_SHOWSELALWAYS))
            crBrush = GetSysColor(COLOR_BTNFACE);
    }
    // Text is underlined for a selected row under two-click activation, or for the hovered row
    // under one-click activation with hot underlining.
    const bool bHot = ((m_dwExStyle & LVS_EX_TWOCLICKACTIVATE) && bSelected)
        || ((m_dwExStyle & LVS_EX_ONECLICKACTIVATE) && (m_dwExStyle & LVS_EX_UNDERLINEHOT) && nItem == m_nHotItem);
    CFont hotFont;
    CFont* pOldFont = nullptr;
    bool bHotSelected = false;
    if (bHot) {
        LOGFONT lf;
        if (CFont* pFont = m_pList->GetFont(); pFont && pFont->GetLogFont(&lf)) {
            lf.lfUnderline = TRUE;
            hotFont.CreateFontIndirect(&lf);
            // With full-row selection, the underlined font is selected for the whole row.
            // Otherwise it is swapped in and out around the label cell in the loop.
            if (bFullRow) {
                pOldFont = pDC->SelectObject(&hotFont);
                bHotSelected = true;
            }
        }
    }
    // Colours for text drawn on a painted selection: highlight text when active, m_crHot when hot,
    // window text otherwise.
    auto selectionColours = [&] {
        pDC->SetBkColor(crBrush);
        pDC->SetTextColor(bActive ? GetSysColor(COLOR_HIGHLIGHTTEXT) : bHot ? m_crHot : GetSysColor(COLOR_WINDOWTEXT));
    };

    CRect rcBounds, rcLabel;
    // LVM_GETITEMRECT takes the rectangle kind in left.
    rcBounds.left = LVIR_BOUNDS;
    rcLabel.left = LVIR_LABEL;
    ListSend(LVM_GETITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&rcBounds));
    ListSend(LVM_GETITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&rcLabel));
    // Rows start at minus the horizontal scroll position.
    const int nScroll = -rcBounds.left;

    // The focus frame covers the whole row unless a label-only selection narrows it below.
    CRect rcFocus = rcBounds;
    bool bRowPainted = false;
    const auto hTheme = static_cast<HTHEME>(m_hTheme);
    if (bFullRow && hTheme) {
        const bool bThemeHot = nItem == m_nThemeHotItem;
        if (bShownSelected || bThemeHot) {
            // A shown selection picks hot-selected when the row is theme-hot, selected when
            // active, and selected-inactive otherwise; a hovered row that is not shown selected
            // gets the plain hot state.
            const int nState = bShownSelected ? (bThemeHot ? kStateHotSelected : bActive ? kStateSelected : kStateSelectedInactive) : kStateHot;
            g_UxThemeLoader.DrawThemeBackground(hTheme, pDC->GetSafeHdc(), kListItemPart, nState, &rcBounds, nullptr);
            bRowPainted = true;
        }
    } else if (bFullRow) {
        // Without a theme, the full-row highlight starts at the label, capped by the width of the
        // first displayed column, when column 0 is displayed first or KeepIconLeft is on;
        // otherwise it spans the whole row. For example, label left 22 and first width 100 give
        // 22.
        const int nFirstWidth = static_cast<int>(ControlProc(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(std::max(0, GetColumnAtOrder(0))), 0));
        if (GetColumnOrderOf(0) == 0 || m_bKeepIconLeft)
            rcFocus.left = std::min<int>(rcLabel.left, nFirstWidth);
        if (bShownSelected) {
            // The unhighlighted strip left of the selection is erased to the list background.
            if (rcFocus.left > rcBounds.left) {
                CRect rcLeft(rcBounds.left, rcBounds.top, rcFocus.left, rcBounds.bottom);
                PaintListBackground(pDC, &rcLeft);
            }
            pDC->FillSolidRect(&rcFocus, crBrush);
            selectionColours();
            bRowPainted = true;
        }
    }
    // Opaque mode makes DrawText fill behind the text with the cell's background colour set below.
    pDC->SetBkMode(OPAQUE);

    const COLORREF crBk = static_cast<COLORREF>(ControlProc(LVM_GETBKCOLOR, 0, 0));
    const int nSorted = m_nSortColumn ? SortColumnOf(m_nSortColumn) : -1;
    const int nSortReal = nSorted >= 0 && IsShown(nSorted) ? GetRealColumn(nSorted) : -1;
    const int nHeaderItems = GetHeaderWnd() ? static_cast<int>(GetHeaderWnd()->SendMessage(HDM_GETITEMCOUNT)) : 0;
    int nCellLeft = rcBounds.left;
    // Cells are laid out in display order from the row's left edge by adding column widths, so
    // scrolling carries through. The loop stops at the first position whose column cannot be read.
    for (int p = 0; p < nHeaderItems; ++p) {
        const int r = GetColumnAtOrder(p);
        if (r < 0)
            break;
        LVCOLUMN column;
        column.mask = LVCF_FMT | LVCF_WIDTH;
        if (!ControlProc(LVM_GETCOLUMN, static_cast<WPARAM>(r), reinterpret_cast<LPARAM>(&column)))
            break;
        // Columns other than 0 fetch their own copy, which is freed after drawing.
        LVITEM* pCell = r > 0 ? GetItemCopy(nItem, r) : pItem;
        const int s = GetLogicalColumn(r);
        CRect rcCell(nCellLeft, rcBounds.top, nCellLeft + column.cx, rcBounds.bottom);
        // nCellLeft advances before the null check, so a cell that cannot be read still leaves its
        // gap instead of shifting later cells.
        nCellLeft = rcCell.right;
        if (!pCell)
            continue;
        // The label goes in the first displayed column under KeepIconLeft, and in real column 0
        // wherever it sits otherwise.
        const bool bLabel = m_bKeepIconLeft ? p == 0 : r == 0;
        CRect rcText;
        if (bLabel) {
            rcText = rcLabel;
            // The 2-pixel left inset applies only when the label is more than 2 pixels in from the
            // row's start. With the row scrolled to -50 and the label at -30, that distance is 20,
            // so the inset applies.
            if (nScroll + rcLabel.left > 2)
                rcText.left += 2;
            rcText.right -= r == 0 ? 2 : 6;
            // Without full-row selection, the underlined font is in the DC only while the label
            // cell is drawn.
            if (bHot && !bFullRow && !bHotSelected) {
                pOldFont = pDC->SelectObject(&hotFont);
                bHotSelected = true;
            }
        } else {
            if (bHot && !bFullRow && bHotSelected) {
                pDC->SelectObject(pOldFont);
                bHotSelected = false;
            }
            rcText = rcCell;
            // A 6-pixel margin on each side, matching GetLeftInset and GetRightInset for non-label
            // columns.
            rcText.DeflateRect(6, 0);
            // A sub-item image pushes the text right by one icon width.
            if (!m_bKeepIconLeft && r >= 1 && (m_dwExStyle & LVS_EX_SUBITEMIMAGES) && pCell->iImage != 0) {
                CImageList* pImages = CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(ControlProc(LVM_GETIMAGELIST, LVSIL_SMALL, 0)));
                int cx = 0, cy = 0;
                if (pImages)
                    pImages->GetIconSize(&cx, &cy);
                rcText.left += cx;
            }
        }
        RECT rcOwn;
        // The text's own extent sets the width of a label-only highlight; the text rectangle is
        // the fallback.
        if (!GetCellTextRect(nItem, s, rcOwn))
            rcOwn = rcText;

        bool bDone = false;
        // In full-row mode the cell counts as painted only if the row selection above was drawn.
        if (bFullRow) {
            bDone = bRowPainted;
        } else if (bLabel && (bShownSelected || bFocusFrame) && hTheme) {
            rcFocus = rcCell;
            if (bShownSelected) {
                const int nState = nItem == m_nThemeHotItem ? kStateHotSelected : bActive ? kStateSelected : kStateSelectedInactive;
                g_UxThemeLoader.DrawThemeBackground(hTheme, pDC->GetSafeHdc(), kListItemPart, nState, &rcCell, nullptr);
                bDone = true;
            }
        } else if (bLabel && (bShownSelected || bFocusFrame)) {
            CRect rcHigh = rcLabel;
            const int nWidth = rcOwn.right - rcOwn.left;
            // Column 0's stored format applies unless KeepIconLeft has moved the label to another
            // real column.
            const int fmt = (!m_bKeepIconLeft || r == 0) ? m_nColumn0Format : column.fmt;
            switch (fmt & LVCFMT_JUSTIFYMASK) {
            case LVCFMT_LEFT:
                rcHigh.right = rcLabel.left + nWidth;
                break;
            case LVCFMT_RIGHT:
                rcHigh.left = rcLabel.right - nWidth;
                break;
            case LVCFMT_CENTER:
                rcHigh.left = rcLabel.left + (rcLabel.Width() - nWidth) / 2;
                rcHigh.right = rcHigh.left + nWidth;
                break;
            default:
                break;
            }
            rcHigh.left = std::max(rcHigh.left, rcLabel.left);
            rcHigh.right = std::min(rcHigh.right, rcLabel.right);
            rcFocus = rcHigh;
            if (bShownSelected) {
                // Both sides of the cell outside the highlight are erased to the list background
                // before the fill.
                if (rcHigh.left > rcCell.left) {
                    CRect rcLeft(rcCell.left, rcCell.top, rcHigh.left, rcCell.bottom);
                    PaintListBackground(pDC, &rcLeft);
                }
                if (rcHigh.right < rcCell.right) {
                    CRect rcRight(rcHigh.right, rcCell.top, rcCell.right, rcCell.bottom);
                    PaintListBackground(pDC, &rcRight);
                }
                pDC->FillSolidRect(&rcHigh, crBrush);
                selectionColours();
                bDone = true;
            }
        }
        // An unpainted cell gets the list background, with the tint as its text background when it
        // is the sort column.
        if (!bDone) {
            PaintListBackground(pDC, &rcCell);
            pDC->SetBkColor(m_bColorSortColumn && r == nSortReal ? m_crSortColumn : crBk);
            // The hot colour applies only without a theme and while the underlined font is
            // selected.
            pDC->SetTextColor(bHot && bHotSelected && !m_hTheme ? m_crHot : GetSysColor(COLOR_WINDOWTEXT));
        }
        if (bLabel) {
            RECT rcState;
            if (GetStateIconRect(nItem, rcState))
                DrawStateIcon(pDC, pCell, &rcState);
        }
        if (bLabel || (!m_bKeepIconLeft && (m_dwExStyle & LVS_EX_SUBITEMIMAGES) && pCell->iImage >= 1)) {
            RECT rcIcon;
            // The image index is reread from sub-item 0 into pItem, and pItem is what gets drawn
            // here.
            if (GetSubItemRect(nItem, s, LVIR_ICON, rcIcon)) {
                LVITEM image;
                image.mask = LVIF_IMAGE;
                image.iItem = nItem;
                image.iSubItem = 0;
                if (ListSend(LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&image)))
                    pItem->iImage = image.iImage;
                DrawSmallIcon(pDC, pItem, &rcIcon);
            }
        }
        // iSubItem is set to the logical column on both the cell and the column before the text is
        // drawn.
        pCell->iSubItem = s;
        column.iSubItem = s;
        DrawSubItemText(pDC, pCell, &column, &rcText);
        if (pCell != pItem)
            FreeItem(pCell);
    }
    if (bHotSelected)
        pDC->SelectObject(pOldFont);
    if (bFocusFrame) {
        pDC->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
        // Under a theme, the frame is pulled in 1 pixel so it sits inside the theme's background.
        if (hTheme && rcFocus.Width() > 1 && rcFocus.Height() > 1)
            rcFocus.DeflateRect(1, 1);
        pDC->DrawFocusRect(&rcFocus);
    }
    // The DC is left with window text as its text colour.
    pDC->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    FreeItem(pItem);
}

// Invalidates only the empty client space, meaning the strip between the header and the top
// visible row and the area below the last item. With no items, everything below the header is
// invalidated.
void CListBase::InvalidateSortColumn()
{
    if (!m_bColorSortColumn || m_nSortColumn == 0 || !IsShown(SortColumnOf(m_nSortColumn)) || !m_pList)
        return;
    CRect rcClient;
    m_pList->GetClientRect(&rcClient);
    int nTop = 0;
    if (CWnd* pHeader = GetHeaderWnd()) {
        RECT rcHeaderItem;
        // The bottom of header item 0 marks where the rows begin.
        if (pHeader->SendMessage(HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rcHeaderItem)))
            nTop = rcHeaderItem.bottom;
    }
    const int nCount = static_cast<int>(ListSend(LVM_GETITEMCOUNT));
    if (nCount == 0) {
        CRect rc(rcClient.left, nTop, rcClient.right, rcClient.bottom);
        m_pList->InvalidateRect(&rc, TRUE);
        return;
    }
    const int nTopIndex = static_cast<int>(ListSend(LVM_GETTOPINDEX));
    CRect rcFirst, rcLast;
    rcFirst.left = rcLast.left = LVIR_BOUNDS;
    if (ListSend(LVM_GETITEMRECT, static_cast<WPARAM>(nTopIndex), reinterpret_cast<LPARAM>(&rcFirst)) && rcFirst.top > nTop) {
        CRect rc(rcClient.left, nTop, rcClient.right, rcFirst.top);
        m_pList->InvalidateRect(&rc, TRUE);
    }
    if (ListSend(LVM_GETITEMRECT, static_cast<WPARAM>(nCount - 1), reinterpret_cast<LPARAM>(&rcLast))
        && rcLast.bottom < rcClient.bottom) {
        CRect rc(rcClient.left, rcLast.bottom, rcClient.right, rcClient.bottom);
        m_pList->InvalidateRect(&rc, TRUE);
    }
}

// Removes characters from the end until the rest plus "..." fits the width, always keeping at
// least one. If even that is too wide, the result is the first character plus "...".
void CListBase::ShortenText(CString& text, CDC* pDC, RECT* pRect)
{
    if (!pDC || !pRect)
        return;
    const int nWidth = pRect->right - pRect->left;
    auto widthOf = [&](const CString& s) {
        CRect rc(0, 0, nWidth, pRect->bottom - pRect->top);
        pDC->DrawText(s, &rc, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        return rc.Width();
    };
    if (widthOf(text) <= nWidth)
        return;
    CString shortened = text;
    while (shortened.GetLength() > 1) {
        shortened = shortened.Left(shortened.GetLength() - 1);
        if (widthOf(shortened + u"...") <= nWidth)
            break;
    }
    text = shortened + u"...";
}

LRESULT CListBase::OnSetBkColor(COLORREF cr)
{
    // While a background image is shown, a real colour is only remembered for when the image goes;
    // the control keeps no colour.
    if (m_bBkImage && cr != kClrNone) {
        m_crSavedBk = cr;
        m_bSavedBk = true;
        m_bBkColorSet = true;
        return TRUE;
    }
    LRESULT result = ControlProc(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(cr));
    if (!result)
        return result;
    // After a real colour is accepted, it is saved and, if the tint is on, recomputed from the new
    // background by clearing the flag and turning it back on.
    if (cr != kClrNone) {
        m_crSavedBk = cr;
        m_bSavedBk = true;
        if (m_bColorSortColumn) {
            m_bColorSortColumn = false;
            ColorSortColumn(true, 0);
        }
    }
    // Marks that the background was set, so OnListSysColorChange stops following the window
    // colour.
    m_bBkColorSet = true;
    return TRUE;
}

LRESULT CListBase::OnSetBkImage(LVBKIMAGE* pImage)
{
    // The image counts as shown only when the control accepts it and its source is not
    // LVBKIF_SOURCE_NONE.
    m_bBkImage = ControlProc(LVM_SETBKIMAGE, 0, reinterpret_cast<LPARAM>(pImage)) != 0
        && pImage && (pImage->ulFlags & LVBKIF_SOURCE_MASK) != LVBKIF_SOURCE_NONE;
    if (m_bBkImage) {
        // The colour from before the first image is saved only once, so later images do not
        // overwrite it with kClrNone.
        if (!m_bSavedBk) {
            m_crSavedBk = static_cast<COLORREF>(ControlProc(LVM_GETBKCOLOR, 0, 0));
            m_bSavedBk = true;
        }
        ControlProc(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(kClrNone));
    } else if (m_bSavedBk) {
        ControlProc(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(m_crSavedBk));
        if (m_bColorSortColumn) {
            m_bColorSortColumn = false;
            ColorSortColumn(true, 0);
        }
    }
    return m_bBkImage;
}

BOOL CListBase::OnListEraseBkgnd(CDC* pDC)
{
    // The control paints the selected column's band itself (common controls 6).
    (void)pDC;
    return static_cast<BOOL>(m_pList->Default());
}

BOOL CListBase::EraseSortColumnBackground(CDC* pDC)
{
    return OnListEraseBkgnd(pDC);
}

// Unless the background was set explicitly, it follows the new window colour. Flipping the flag
// and passing the old value makes ColorSortColumn see a change, so it always re-selects the column
// and repaints, and recomputes the tint when the tint is on.
void CListBase::OnListSysColorChange()
{
    m_pList->Default();
    if (!m_bBkColorSet)
        ControlProc(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(GetSysColor(COLOR_WINDOW)));
    const bool bOld = m_bColorSortColumn;
    m_bColorSortColumn = !bOld;
    ColorSortColumn(bOld, 0);
}

// The band's parts in the empty space move with horizontal scrolling, so they are invalidated
// after the default scroll.
void CListBase::OnListHScroll(UINT, UINT)
{
    m_pList->Default();
    InvalidateSortColumn();
}

// Column resizing moves the band, so its empty-space areas are repainted; the function returns
// false in every case.
bool CListBase::OnHeaderEndTrack(NMHEADER*, LRESULT*)
{
    if (m_bColorSortColumn)
        InvalidateSortColumn();
    return false;
}

bool CListBase::OnHeaderItemChanged(NMHEADER*, LRESULT*)
{
    if (m_bColorSortColumn)
        InvalidateSortColumn();
    return false;
}

// Returns true when *pResult holds the answer. Explorer-themed lists are left to default drawing.
bool CListBase::OnCustomDraw(NMLVCUSTOMDRAW* pDraw, LRESULT* pResult)
{
    *pResult = CDRF_DODEFAULT;
    if (m_bExplorerTheme || !pDraw)
        return false;
    switch (pDraw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        *pResult = CDRF_NOTIFYITEMDRAW;
        return true;
    case CDDS_ITEMPREPAINT:
        *pResult = CDRF_NOTIFYSUBITEMDRAW;
        // Post-paint for each row is requested only for a background image without double
        // buffering; it feeds OnCustomDrawItemPostPaint.
        if (m_bBkImage && !(m_dwExStyle & LVS_EX_DOUBLEBUFFER))
            *pResult |= CDRF_NOTIFYPOSTPAINT;
        return true;
    case CDDS_ITEMPOSTPAINT:
        OnCustomDrawItemPostPaint(static_cast<int>(pDraw->nmcd.dwItemSpec));
        return true;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
        const int nSorted = m_nSortColumn ? SortColumnOf(m_nSortColumn) : -1;
        const int nSortReal = nSorted >= 0 && IsShown(nSorted) ? GetRealColumn(nSorted) : -1;
        // The sort column gets the tint. Other cells take the list background only when the list
        // is enabled, so disabled lists keep the control's own colour.
        if (m_bColorSortColumn && pDraw->iSubItem == nSortReal) {
            pDraw->clrTextBk = m_crSortColumn;
            *pResult = CDRF_NEWFONT | CDRF_NOTIFYPOSTPAINT;
        } else if (m_pList->IsWindowEnabled()) {
            pDraw->clrTextBk = static_cast<COLORREF>(ControlProc(LVM_GETBKCOLOR, 0, 0));
        }
        // Sub-item 0 also asks for post-paint.
        if (pDraw->iSubItem == 0)
            *pResult |= CDRF_NOTIFYPOSTPAINT;
        return true;
    }
    case CDDS_ITEMPOSTPAINT | CDDS_SUBITEM:
        // The control draws the cells' icons itself.
        return true;
    default:
        return false;
    }
}

// Keeps m_listSelected as the rows last drawn selected. When a listed row is drawn unselected, or
// another listed row is found no longer selected, that row is dropped and its whole bounds
// invalidated.
void CListBase::OnCustomDrawItemPostPaint(int nItem)
{
    const bool bSelected = (ListSend(LVM_GETITEMSTATE, static_cast<WPARAM>(nItem), LVIS_SELECTED) & LVIS_SELECTED) != 0;
    auto repaint = [this](int n) {
        CRect rc;
        rc.left = LVIR_BOUNDS;
        if (ListSend(LVM_GETITEMRECT, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(&rc)))
            m_pList->InvalidateRect(&rc, TRUE);
    };
    if (!bSelected) {
        if (std::find(m_listSelected.begin(), m_listSelected.end(), nItem) != m_listSelected.end()) {
            m_listSelected.remove(nItem);
            repaint(nItem);
        }
        return;
    }
    // Only selected rows are tracked, and each row at most once.
    for (auto it = m_listSelected.begin(); it != m_listSelected.end();) {
        if (*it == nItem) {
            ++it;
            continue;
        }
        const int n = *it;
        if (!(ListSend(LVM_GETITEMSTATE, static_cast<WPARAM>(n), LVIS_SELECTED) & LVIS_SELECTED)) {
            it = m_listSelected.erase(it);
            repaint(n);
        } else
            ++it;
    }
    if (std::find(m_listSelected.begin(), m_listSelected.end(), nItem) == m_listSelected.end())
        m_listSelected.push_back(nItem);
}

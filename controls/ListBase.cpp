/*
 * Builds and wires the parts of CListBase shared by both window classes. Process-wide probes fix
 * the common controls level and the system version. The constructor picks the hot colour, and the
 * destructor frees the owned tips, columns, drawing data and arrow images. OnListMessage,
 * OnListNotify and OnReflectedNotify sort incoming list messages, header notifications and
 * reflected notifications into typed handlers. They answer false for anything that should go on to
 * the control. ControlProc reaches the control directly, and ListSend goes through the
 * interception. OnSetExtendedStyle decides which extended styles the control itself gets.
 */
#include "controls/ListBase.h"

#include "platform/ui/Bitmap.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/WinGdi.h"
#include "platform/ui/Wnd.h"

// The layer stands for common controls 6 on system 6.0 or later, without a theme library.
WORD CListBase::s_wWindowsVersion = 0;
int CListBase::s_nComCtlLevel = 0;

// The first call fixes the level at 2; later calls return the stored value.
int CListBase::GetComCtlLevel()
{
    if (s_nComCtlLevel == 0)
        s_nComCtlLevel = 2;
    return s_nComCtlLevel;
}

// The first call fixes the version at 0x0600; later calls return the stored value.
WORD CListBase::GetWindowsVersion()
{
    if (s_wWindowsVersion == 0)
        s_wWindowsVersion = 0x0600;
    return s_wWindowsVersion;
}

CListBase::CListBase()
{
    // Both probes run here, so the statics are set before any other member reads them.
    GetComCtlLevel();
    GetWindowsVersion();
    // With the stored version 0x0600, the first branch is taken and the system hot-light colour is
    // used.
    m_crHot = GetWindowsVersion() > 0x0400 ? GetSysColor(COLOR_HOTLIGHT) : RGB(0, 0, 128);
}

CListBase::~CListBase()
{
    DestroyTipWindows();
    FreeColumns();
    ReleaseDrawing();
    delete m_pSortArrows;
    delete m_pArrowUp;
    delete m_pArrowDown;
}

CString CListBase::GetCellToolTip(int, int, UINT, BOOL*)
{
    return CString();
}

CString CListBase::GetItemToolTip(int)
{
    return CString();
}

LRESULT CListBase::ControlProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // DefWindowProc hands the message to the control without going back through OnListMessage, so
    // the answer is in the control's real column terms.
    return m_pList ? m_pList->DefWindowProc(message, wParam, lParam) : 0;
}

LRESULT CListBase::ListSend(UINT message, WPARAM wParam, LPARAM lParam)
{
    // SendMessage passes through the interception, so callers get logical columns and their own
    // item data.
    return m_pList ? m_pList->SendMessage(message, wParam, lParam) : 0;
}

DWORD CListBase::ListStyle()
{
    return m_pList ? m_pList->GetStyle() : 0;
}

CWnd* CListBase::ListParent()
{
    return m_pList ? m_pList->GetParent() : nullptr;
}

CWnd* CListBase::GetHeaderWnd()
{
    if (!m_pList || !m_pList->GetSafeHwnd())
        return nullptr;
    // LVM_GETHEADER goes straight to the control, because OnListMessage does not handle it.
    return CWnd::FromHandle(reinterpret_cast<HWND>(ControlProc(LVM_GETHEADER, 0, 0)));
}

bool CListBase::SortsItself()
{
    return (ListStyle() & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) != 0;
}

bool CListBase::IsOwnerData()
{
    return (ListStyle() & LVS_OWNERDATA) != 0;
}

void CListBase::SetUpList(bool bTipsDone)
{
    if (!bTipsDone)
        CreateTipWindows();
    // The sort arrow and the tint start with value 0, meaning unsorted.
    ShowSortIcon(true, 0);
    ColorSortColumn(true, 0);
    KeepIconLeft(true);
    ApplyExplorerTheme();
}

bool CListBase::OnListMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    // Columns.
    case LVM_INSERTCOLUMN:
        result = OnInsertColumn(static_cast<int>(wParam), reinterpret_cast<const LVCOLUMN*>(lParam));
        return true;
    case LVM_DELETECOLUMN:
        result = OnDeleteColumn(static_cast<int>(wParam));
        return true;
    case LVM_GETCOLUMN:
        result = OnGetColumn(static_cast<int>(wParam), reinterpret_cast<LVCOLUMN*>(lParam));
        return true;
    case LVM_SETCOLUMN:
        result = OnSetColumn(static_cast<int>(wParam), reinterpret_cast<const LVCOLUMN*>(lParam));
        return true;
    case LVM_GETCOLUMNWIDTH:
        result = OnGetColumnWidth(static_cast<int>(wParam));
        return true;
    case LVM_SETCOLUMNWIDTH:
        // The width is cast to short so that the negative codes survive the trip through LOWORD.
        // For example, LVSCW_AUTOSIZE arrives as 0xFFFF and becomes -1 again.
        result = OnSetColumnWidth(static_cast<int>(wParam), static_cast<short>(LOWORD(lParam)));
        return true;
    case LVM_GETCOLUMNORDERARRAY:
        result = OnGetColumnOrderArray(static_cast<int>(wParam), reinterpret_cast<int*>(lParam));
        return true;
    case LVM_SETCOLUMNORDERARRAY:
        result = OnSetColumnOrderArray(static_cast<int>(wParam), reinterpret_cast<const int*>(lParam));
        return true;
    // Items.
    case LVM_INSERTITEM:
        result = OnInsertItem(reinterpret_cast<const LVITEM*>(lParam));
        return true;
    case LVM_SETITEM:
        result = OnSetItem(reinterpret_cast<const LVITEM*>(lParam));
        return true;
    case LVM_SETITEMTEXT:
        result = OnSetItemText(static_cast<int>(wParam), reinterpret_cast<const LVITEM*>(lParam));
        return true;
    case LVM_GETITEM:
        result = OnGetItem(reinterpret_cast<LVITEM*>(lParam));
        return true;
    case LVM_GETITEMTEXT:
        result = OnGetItemText(static_cast<int>(wParam), reinterpret_cast<LVITEM*>(lParam));
        return true;
    case LVM_DELETEITEM:
        result = OnDeleteItem(static_cast<int>(wParam));
        return true;
    case LVM_DELETEALLITEMS:
        result = OnDeleteAllItems();
        return true;
    case LVM_FINDITEM:
        result = OnFindItem(static_cast<int>(wParam), reinterpret_cast<const LVFINDINFO*>(lParam));
        return true;
    // Sorting.
    case LVM_SORTITEMS:
        result = OnSortItems(wParam, lParam);
        return true;
    case LVM_SETIMAGELIST:
        result = OnSetImageList(wParam, lParam);
        return true;
    // Drawing.
    case LVM_SETBKCOLOR:
        result = OnSetBkColor(static_cast<COLORREF>(lParam));
        return true;
    case LVM_SETBKIMAGE:
        result = OnSetBkImage(reinterpret_cast<LVBKIMAGE*>(lParam));
        return true;
    // Geometry.
    case LVM_GETITEMRECT:
        result = OnGetItemRect(static_cast<int>(wParam), reinterpret_cast<RECT*>(lParam));
        return true;
    case LVM_GETSUBITEMRECT:
        result = OnGetSubItemRect(static_cast<int>(wParam), reinterpret_cast<RECT*>(lParam));
        return true;
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST:
        result = OnHitTest(reinterpret_cast<LVHITTESTINFO*>(lParam), message == LVM_SUBITEMHITTEST);
        return true;
    // Label editing.
    case LVM_CANCELEDITLABEL:
        result = OnCancelEditLabel(wParam, lParam);
        return true;
    // Extended styles.
    case LVM_SETEXTENDEDLISTVIEWSTYLE:
        result = OnSetExtendedStyle(static_cast<DWORD>(wParam), static_cast<DWORD>(lParam));
        return true;
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        // The control never holds the tip bits, so the stored copy is the only full answer.
        result = m_dwExStyle;
        return true;
    default:
        // LVM_GETITEMCOUNT, LVM_GETITEMSTATE, LVM_SETITEMSTATE, LVM_GETNEXTITEM, WM_SETREDRAW and
        // everything else go to the control unchanged.
        return false;
    }
}

bool CListBase::OnListNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    auto* pHdr = reinterpret_cast<NMHDR*>(lParam);
    CWnd* pHeader = GetHeaderWnd();
    // Only notifications from this list's own header are handled; any other sender is left to the
    // caller.
    if (!pHdr || !pHeader || pHdr->hwndFrom != pHeader->GetSafeHwnd())
        return false;
    auto* pHeaderInfo = reinterpret_cast<NMHEADER*>(lParam);
    switch (pHdr->code) {
    case HDN_ENDDRAG:
        return OnHeaderEndDrag(pHeaderInfo, pResult);
    case HDN_DIVIDERDBLCLICKA:
    case HDN_DIVIDERDBLCLICKW:
        return OnHeaderDividerDblClick(pHeaderInfo, pResult);
    // Only the wide-character item-click code is routed; the other pairs take both the ANSI and
    // wide codes.
    case HDN_ITEMCLICKW:
        return OnHeaderItemClick(pHeaderInfo, pResult);
    case HDN_ENDTRACKA:
    case HDN_ENDTRACKW:
        return OnHeaderEndTrack(pHeaderInfo, pResult);
    case HDN_ITEMCHANGEDA:
    case HDN_ITEMCHANGEDW:
        return OnHeaderItemChanged(pHeaderInfo, pResult);
    default:
        return false;
    }
}

bool CListBase::OnReflectedNotify(NMHDR* pHdr, LRESULT* pResult)
{
    if (!pHdr)
        return false;
    // Display-info requests are answered before TranslateItemData runs, so their handler still
    // sees the record that the control holds.
    if (pHdr->code == LVN_GETDISPINFOW)
        return OnGetDispInfo(reinterpret_cast<NMLVDISPINFO*>(pHdr), pResult);
    TranslateItemData(pHdr);
    switch (pHdr->code) {
    case LVN_COLUMNCLICK:
        return OnColumnClick(reinterpret_cast<NMLISTVIEW*>(pHdr), pResult);
    case NM_CUSTOMDRAW:
        return OnCustomDraw(reinterpret_cast<NMLVCUSTOMDRAW*>(pHdr), pResult);
    case LVN_ODCACHEHINT:
        return OnCacheHint(reinterpret_cast<NMLVCACHEHINT*>(pHdr), pResult);
    case LVN_ENDSCROLL:
        // Another row lies under the resting pointer now.
        RefreshHover();
        return false;
    case LVN_BEGINLABELEDITW:
        return OnBeginLabelEdit(reinterpret_cast<NMLVDISPINFO*>(pHdr), pResult);
    case LVN_ENDLABELEDITW:
        return OnEndLabelEdit(reinterpret_cast<NMLVDISPINFO*>(pHdr), pResult);
    default:
        return false;
    }
}

LRESULT CListBase::OnSetExtendedStyle(DWORD dwMask, DWORD dwStyle)
{
    constexpr DWORD kTipBits = LVS_EX_INFOTIP | LVS_EX_LABELTIP;
    constexpr DWORD kHotBits = LVS_EX_ONECLICKACTIVATE | LVS_EX_TWOCLICKACTIVATE | LVS_EX_UNDERLINEHOT;
    const DWORD dwOld = m_dwExStyle;
    // A zero mask covers every bit. The stored style becomes dwStyle limited to the covered bits,
    // and bits outside the mask are cleared.
    const DWORD dwCovered = dwMask ? dwMask : 0xFFFFFFFFU;
    m_dwExStyle = dwStyle & dwCovered;
    // Below level 2, the double-buffer and simple-select bits are dropped from the stored style as
    // well.
    if (GetComCtlLevel() < 2)
        m_dwExStyle &= ~(LVS_EX_DOUBLEBUFFER | LVS_EX_SIMPLESELECT);
    // The tip flags change only for bits the mask covers.
    if (dwCovered & LVS_EX_INFOTIP)
        m_bInfoTips = (m_dwExStyle & LVS_EX_INFOTIP) != 0;
    if (dwCovered & LVS_EX_LABELTIP)
        m_bLabelTips = (m_dwExStyle & LVS_EX_LABELTIP) != 0;
    // The tip bits are never passed to the control, so it shows no tips of its own over the
    // class's tips.
    DWORD dwHeldBack = kTipBits;
    // On an owner-drawn list, the hot-tracking bits stay with the class, which loads its own
    // cursors. A call whose mask does not touch them clears the current cursor.
    if (ListStyle() & LVS_OWNERDRAWFIXED) {
        if (dwCovered & kHotBits)
            LoadHotCursors((m_dwExStyle & kHotBits) != 0);
        else
            m_hCursor = nullptr;
        dwHeldBack |= kHotBits;
    }
    ControlProc(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(m_dwExStyle & ~dwHeldBack));
    // The answer is the whole stored style from before the call, not only the masked part.
    return dwOld;
}

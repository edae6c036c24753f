/*
 * Implements a tooltip control in the manner of the Windows common control. The public methods
 * wrap their arguments into TTM_ messages, and DefWindowProc keeps the tool list, timers and
 * margins. Mouse messages passed in through RelayEvent select the tool under the pointer; an
 * initial-delay timer then shows the tip below the pointer, and an auto-pop timer hides it again.
 * Each placement is offered to WM_WINDOWPOSCHANGING handlers, which may move or resize the tip or
 * change its margin, before the widget takes the geometry. m_nCurrent indexes the tracked tool,
 * m_bShowing tells whether the tip is on screen, and m_bPopped keeps a dismissed tip away until
 * the pointer reaches another tool.
 */
#include "platform/ui/ToolTipCtrl.h"

#include "platform/ui/ClientDC.h"
#include "platform/ui/CommCtrl.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/WndClass.h"
#include "platform/ui/WndImpl.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace {

// The frame and the fixed space between it and the margins.
constexpr int kFrame = 1;
// Text sits inset by kFrame plus kPad on each side, plus the margin: 40 by 13 text with no margin
// makes a 46 by 19 tip.
constexpr int kPad = 2;
// How far below the pointer a tip goes when nobody places it.
constexpr int kBelowPointer = 20;

class CTipWidget : public QWidget {
public:
    // A tool-tip window that never takes focus; the shadow is suppressed unless the window class
    // has CS_DROPSHADOW.
    CTipWidget(CWnd* owner, QWidget* parent, bool bShadow)
        : QWidget(parent,
              Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus
                  | (bShadow ? Qt::WindowFlags() : Qt::NoDropShadowWindowHint))
        , m_pOwner(owner)
    {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        // Painting goes through the owner's paint path, which ends in WM_PAINT and so in PaintTip.
        CWndImpl::DeliverPaint(m_pOwner, painter, QPoint(0, 0), event->rect());
    }

private:
    CWnd* m_pOwner;
};

} // namespace

CToolTipCtrl::CToolTipCtrl() = default;

CToolTipCtrl::~CToolTipCtrl()
{
    // Destroys the window only when one was created.
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle)
{
    return CreateEx(pParentWnd, dwStyle, 0, nullptr);
}

BOOL CToolTipCtrl::CreateEx(CWnd* pParentWnd, DWORD dwStyle, DWORD dwStyleEx, LPCTSTR lpszClassName)
{
    m_strClass = lpszClassName ? lpszClassName : u"tooltips_class32";
    // The class must be registered; an unregistered name fails before any window is made.
    if (!GetClassInfo(nullptr, m_strClass.GetString(), nullptr))
        return FALSE;
    m_dwExStyle = dwStyleEx;
    // Always a popup and always hidden at first; it appears only through Show or Place.
    return CreateWindowOfKind(u"", (dwStyle | WS_POPUP) & ~WS_VISIBLE, nullptr, pParentWnd, 0);
}

BOOL CToolTipCtrl::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.lpszClass = m_strClass.GetString();
    return TRUE;
}

QWidget* CToolTipCtrl::CreateWidget(QWidget* parentWidget)
{
    WNDCLASS wc;
    // The class is read again here so that its CS_DROPSHADOW decides the shadow.
    GetClassInfo(nullptr, m_strClass.GetString(), &wc);
    auto* widget = new CTipWidget(this, parentWidget, (wc.style & CS_DROPSHADOW) != 0);
    // With WS_EX_TRANSPARENT, mouse input passes through the tip from the start.
    if (m_dwExStyle & WS_EX_TRANSPARENT) {
        widget->setAttribute(Qt::WA_TransparentForMouseEvents);
        widget->setWindowFlag(Qt::WindowTransparentForInput);
    }
    widget->hide();
    return widget;
}

CToolTipCtrl::Tool* CToolTipCtrl::FindTool(HWND hwnd, UINT_PTR uId)
{
    for (Tool& t : m_tools)
        if (t.hwnd == hwnd && t.uId == uId)
            return &t;
    return nullptr;
}

const CToolTipCtrl::Tool* CToolTipCtrl::FindTool(HWND hwnd, UINT_PTR uId) const
{
    // Shares the lookup with the non-const form; the pointer it returns is used only for reading.
    return const_cast<CToolTipCtrl*>(this)->FindTool(hwnd, uId);
}

int CToolTipCtrl::ToolAt(HWND hwnd, POINT pt) const
{
    for (size_t i = 0; i < m_tools.size(); ++i) {
        const Tool& t = m_tools[i];
        // A TTF_IDISHWND tool covers the whole client area of the window whose handle is its uId;
        // other tools cover their rect in the window hwnd. The first match in list order wins.
        if (t.uFlags & TTF_IDISHWND) {
            if (reinterpret_cast<HWND>(t.uId) != hwnd)
                continue;
            CWnd* pWnd = CWnd::FromHandle(hwnd);
            RECT rc;
            if (pWnd)
                pWnd->GetClientRect(&rc);
            if (pWnd && CRect(rc).PtInRect(pt))
                return static_cast<int>(i);
        } else if (t.hwnd == hwnd && CRect(t.rect).PtInRect(pt))
            return static_cast<int>(i);
    }
    return -1;
}

void CToolTipCtrl::UpdateInputTransparency()
{
    QWidget* w = GetSafeWidget();
    if (!w)
        return;
    // Input passes through when the control's extended style asks for it or any one tool has
    // TTF_TRANSPARENT.
    bool through = (m_dwExStyle & WS_EX_TRANSPARENT) != 0
        || std::any_of(m_tools.begin(), m_tools.end(), [](const Tool& t) { return (t.uFlags & TTF_TRANSPARENT) != 0; });
    // Returns when nothing changes, because setting the window flag hides a shown widget in Qt.
    if (w->testAttribute(Qt::WA_TransparentForMouseEvents) == through)
        return;
    w->setAttribute(Qt::WA_TransparentForMouseEvents, through);
    // Read before the flag changes, so a tip that was shown is shown again afterwards.
    bool visible = w->isVisible();
    w->setWindowFlag(Qt::WindowTransparentForInput, through);
    if (visible)
        w->show();
}

LRESULT CToolTipCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case TTM_ACTIVATE:
        // Deactivating hides a shown tip at once; activating shows nothing until the pointer
        // moves.
        m_bActive = wParam != 0;
        if (!m_bActive)
            Hide();
        return 0;
    case TTM_ADDTOOL:
    case TTM_SETTOOLINFO: {
        auto* ti = reinterpret_cast<const TOOLINFO*>(lParam);
        if (!ti)
            return FALSE;
        // Tools are keyed by hwnd and uId: adding an existing pair updates it, and TTM_SETTOOLINFO
        // on an unknown pair fails.
        Tool* t = FindTool(ti->hwnd, ti->uId);
        if (message == TTM_ADDTOOL && !t) {
            m_tools.push_back(Tool());
            t = &m_tools.back();
        }
        if (!t)
            return FALSE;
        t->uFlags = ti->uFlags;
        t->hwnd = ti->hwnd;
        t->uId = ti->uId;
        t->rect = ti->rect;
        // A callback or null text is stored as empty, and a tool with empty text never shows.
        t->strText = ti->lpszText && ti->lpszText != LPSTR_TEXTCALLBACK ? CString(ti->lpszText) : CString();
        UpdateInputTransparency();
        // Re-places the tip when the edited tool is the one on screen, so a new text is measured
        // at once.
        if (m_bShowing && t == &m_tools[static_cast<size_t>(m_nCurrent)])
            Place(true);
        return TRUE;
    }
    case TTM_DELTOOL: {
        auto* ti = reinterpret_cast<const TOOLINFO*>(lParam);
        if (!ti)
            return 0;
        for (size_t i = 0; i < m_tools.size(); ++i)
            if (m_tools[i].hwnd == ti->hwnd && m_tools[i].uId == ti->uId) {
                // Deleting the tracked tool hides the tip; deleting one before it shifts the index
                // down with the list, e.g. tracked 3 and deleted 1 leaves 2.
                if (static_cast<int>(i) == m_nCurrent)
                    Hide(), m_nCurrent = -1;
                else if (static_cast<int>(i) < m_nCurrent)
                    --m_nCurrent;
                m_tools.erase(m_tools.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        UpdateInputTransparency();
        return 0;
    }
    case TTM_GETTOOLINFO: {
        auto* ti = reinterpret_cast<TOOLINFO*>(lParam);
        const Tool* t = ti ? FindTool(ti->hwnd, ti->uId) : nullptr;
        if (!t)
            return FALSE;
        ti->uFlags = t->uFlags;
        ti->rect = t->rect;
        // Text is returned only when the caller passed a buffer, and it is cut at 79 characters so
        // the terminator fits.
        if (ti->lpszText && ti->lpszText != LPSTR_TEXTCALLBACK) {
            // The caller's buffer holds 80 characters, as on the original platform.
            size_t n = std::min<size_t>(t->strText.Str().size(), 79);
            std::copy_n(t->strText.GetString(), n, ti->lpszText);
            ti->lpszText[n] = 0;
        }
        return TRUE;
    }
    case TTM_UPDATETIPTEXT: {
        auto* ti = reinterpret_cast<const TOOLINFO*>(lParam);
        Tool* t = ti ? FindTool(ti->hwnd, ti->uId) : nullptr;
        if (!t)
            return 0;
        t->strText = ti->lpszText && ti->lpszText != LPSTR_TEXTCALLBACK ? CString(ti->lpszText) : CString();
        if (m_bShowing && t == &m_tools[static_cast<size_t>(m_nCurrent)]) {
            // Emptying the text of the shown tip hides it; any other text is measured again.
            if (t->strText.IsEmpty())
                Hide();
            else
                Place(true);
        }
        return 0;
    }
    case TTM_GETTOOLCOUNT:
        return static_cast<LRESULT>(m_tools.size());
    case TTM_RELAYEVENT:
        if (lParam)
            OnRelay(*reinterpret_cast<const MSG*>(lParam));
        return 0;
    case TTM_SETDELAYTIME: {
        // The low word is read as signed, so -1 passed as a WORD restores the defaults: 500 ms
        // initial, 5000 auto-pop, 100 reshow.
        int t = static_cast<int>(static_cast<SHORT>(LOWORD(lParam)));
        switch (wParam) {
        case TTDT_INITIAL:
            m_nInitial = t < 0 ? 500 : t;
            break;
        case TTDT_AUTOPOP:
            m_nAutoPop = t < 0 ? 5000 : t;
            break;
        case TTDT_RESHOW:
            m_nReshow = t < 0 ? 100 : t;
            break;
        default:
            // TTDT_AUTOMATIC and any other selector set all three delays from one time: 400 gives
            // 400 initial, 4000 auto-pop and 80 reshow.
            m_nInitial = t < 0 ? 500 : t;
            m_nAutoPop = t < 0 ? 5000 : t * 10;
            m_nReshow = t < 0 ? 100 : t / 5;
            break;
        }
        return 0;
    }
    case TTM_SETMARGIN:
        // A null pointer leaves the margin as it was but still re-places a shown tip.
        if (lParam)
            m_rcMargin = *reinterpret_cast<const RECT*>(lParam);
        // Asked while placing (from WM_WINDOWPOSCHANGING): that placing measures again.
        if (m_bPlacing)
            m_bMarginChanged = true;
        else if (m_bShowing)
            Place(true);
        return 0;
    case TTM_GETMARGIN:
        if (lParam)
            *reinterpret_cast<RECT*>(lParam) = m_rcMargin;
        return 0;
    case TTM_UPDATE:
        if (m_bShowing)
            Place(true);
        return 0;
    case TTM_POP:
        Hide();
        return 0;
    case WM_TIMER:
        if (wParam == TTT_INITIAL) {
            KillTimer(TTT_INITIAL);
            Show();
            return 0;
        }
        if (wParam == TTT_AUTOPOP) {
            KillTimer(TTT_AUTOPOP);
            Hide();
            // Marked popped so the tip stays hidden until the pointer moves to another tool.
            m_bPopped = true;
            return 0;
        }
        return 0;
    case WM_ERASEBKGND:
        // Nonzero reports the background as handled, since PaintTip fills the whole client area.
        return TRUE;
    case WM_PAINT:
        PaintTip();
        return 0;
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

void CToolTipCtrl::OnRelay(const MSG& msg)
{
    switch (msg.message) {
    case WM_MOUSEMOVE: {
        // Client coordinates sit as signed 16-bit halves of lParam, so points left of or above the
        // window come out negative.
        POINT pt { static_cast<SHORT>(LOWORD(msg.lParam)), static_cast<SHORT>(HIWORD(msg.lParam)) };
        int tool = ToolAt(msg.hwnd, pt);
        // Moving to another tool, or off all tools, hides the old tip, cancels a pending show and
        // clears the popped state.
        if (tool != m_nCurrent) {
            Hide();
            KillTimer(TTT_INITIAL);
            m_nCurrent = tool;
            m_bPopped = false;
        }
        // Nothing new starts while the tip is shown, after a dismissal, while inactive or over no
        // tool.
        if (tool < 0 || m_bShowing || m_bPopped || !m_bActive)
            return;
        if (m_tools[static_cast<size_t>(tool)].strText.IsEmpty())
            return;
        // A zero or negative initial delay shows the tip on the first move.
        if (m_nInitial <= 0)
            Show();
        else
            SetTimer(TTT_INITIAL, static_cast<UINT>(m_nInitial));
        return;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // Any click hides the tip and marks it popped, so it reappears only after the pointer
        // enters another tool.
        KillTimer(TTT_INITIAL);
        Hide();
        m_bPopped = true;
        return;
    default:
        return;
    }
}

void CToolTipCtrl::Show()
{
    // Rechecked because the timer can fire after the tool list or the active state has changed.
    if (!m_bActive || m_nCurrent < 0 || m_nCurrent >= static_cast<int>(m_tools.size())
        || m_tools[static_cast<size_t>(m_nCurrent)].strText.IsEmpty())
        return;
    POINT cursor;
    GetCursorPos(&cursor);
    // Starts kBelowPointer below the cursor's screen position; Place uses that spot only until the
    // tip is shown.
    m_ptLast = POINT { cursor.x, cursor.y + kBelowPointer };
    Place(true);
    if (m_nAutoPop > 0)
        SetTimer(TTT_AUTOPOP, static_cast<UINT>(m_nAutoPop));
}

void CToolTipCtrl::Hide()
{
    // The auto-pop timer is killed even when nothing is shown.
    KillTimer(TTT_AUTOPOP);
    if (!m_bShowing)
        return;
    m_bShowing = false;
    WINDOWPOS wp;
    wp.hwnd = GetSafeHwnd();
    wp.flags = SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
    // WM_WINDOWPOSCHANGING handlers learn of the hiding first, but the widget hides whatever they
    // write into wp.
    SendMessage(WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    if (QWidget* w = GetSafeWidget())
        w->hide();
}

void CToolTipCtrl::Place(bool bShow)
{
    QWidget* w = GetSafeWidget();
    if (!w || m_nCurrent < 0 || m_nCurrent >= static_cast<int>(m_tools.size()))
        return;
    const CString& text = m_tools[static_cast<size_t>(m_nCurrent)].strText;
    CSize size;
    TEXTMETRIC tm;
    {
        // The DC lives only in this block, so it is released before WM_WINDOWPOSCHANGING goes out.
        CClientDC dc(this);
        dc.SelectObject(GetFont());
        size = dc.GetTextExtent(text);
        dc.GetTextMetrics(&tm);
    }
    const int inset = kFrame + kPad;
    // Lambdas so the size can be computed again if a handler changes the margin during the message
    // below.
    auto width = [&] { return size.cx + 2 * inset + m_rcMargin.left + m_rcMargin.right; };
    // The font's line height counts even for empty or short text, so the tip is never lower than
    // one line.
    auto height = [&] { return std::max<int>(size.cy, tm.tmHeight) + 2 * inset + m_rcMargin.top + m_rcMargin.bottom; };
    WINDOWPOS wp;
    wp.hwnd = GetSafeHwnd();
    // A shown tip keeps its current top-left, so a new text resizes it in place instead of moving
    // it back under the pointer.
    if (m_bShowing) {
        RECT now;
        GetWindowRect(&now);
        m_ptLast = POINT { now.left, now.top };
    }
    wp.x = m_ptLast.x;
    wp.y = m_ptLast.y;
    wp.cx = width();
    wp.cy = height();
    // SWP_SHOWWINDOW tells handlers that this placement brings the tip onto the screen.
    wp.flags = SWP_NOZORDER | SWP_NOACTIVATE | (bShow && !m_bShowing ? SWP_SHOWWINDOW : 0);
    // While m_bPlacing is set, a TTM_SETMARGIN sent by a handler only sets m_bMarginChanged
    // instead of placing again from inside this call.
    m_bPlacing = true;
    m_bMarginChanged = false;
    SendMessage(WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    m_bPlacing = false;
    // A margin changed by a handler recomputes the size, replacing any size the handler wrote into
    // wp.
    if (m_bMarginChanged) {
        wp.cx = width();
        wp.cy = height();
    }
    QRect geometry(w->geometry());
    // Handlers may set SWP_NOMOVE or SWP_NOSIZE to keep the widget's current position or size; a
    // negative size becomes 0.
    if (!(wp.flags & SWP_NOMOVE))
        geometry.moveTopLeft(QPoint(wp.x, wp.y));
    if (!(wp.flags & SWP_NOSIZE))
        geometry.setSize(QSize(std::max(wp.cx, 0), std::max(wp.cy, 0)));
    w->setGeometry(geometry);
    if (bShow && !m_bShowing) {
        m_bShowing = true;
        w->show();
    }
    // Repaints even when the geometry is unchanged, since the text may have changed.
    w->update();
}

void CToolTipCtrl::PaintTip()
{
    CPaintDC dc(this);
    RECT rc;
    GetClientRect(&rc);
    // Filling everything with the text colour, then all but a kFrame border with the background,
    // leaves a one-pixel frame in the text colour.
    dc.FillSolidRect(&rc, GetSysColor(COLOR_INFOTEXT));
    RECT inner { rc.left + kFrame, rc.top + kFrame, rc.right - kFrame, rc.bottom - kFrame };
    dc.FillSolidRect(&inner, GetSysColor(COLOR_INFOBK));
    // Without a tracked tool, only the frame and background are drawn.
    if (m_nCurrent < 0 || m_nCurrent >= static_cast<int>(m_tools.size()))
        return;
    // The text rectangle repeats the inset Place used to size the tip.
    RECT text { inner.left + kPad + m_rcMargin.left, inner.top + kPad + m_rcMargin.top,
        inner.right - kPad - m_rcMargin.right, inner.bottom - kPad - m_rcMargin.bottom };
    CFont* old = dc.SelectObject(GetFont());
    dc.SetTextColor(GetSysColor(COLOR_INFOTEXT));
    dc.SetBkMode(TRANSPARENT);
    // Always one plain line: a tip shows its text exactly as the tool holds it.
    dc.DrawText(m_tools[static_cast<size_t>(m_nCurrent)].strText, &text,
        DT_SINGLELINE | DT_NOPREFIX | DT_LEFT | DT_VCENTER | DT_NOCLIP);
    dc.SelectObject(old);
}

CString CToolTipCtrl::GetShownText() const
{
    if (!m_bShowing || m_nCurrent < 0 || m_nCurrent >= static_cast<int>(m_tools.size()))
        return CString();
    return m_tools[static_cast<size_t>(m_nCurrent)].strText;
}

void CToolTipCtrl::Activate(BOOL bActivate)
{
    SendMessage(TTM_ACTIVATE, static_cast<WPARAM>(bActivate));
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    TOOLINFO ti;
    ti.hwnd = pWnd ? pWnd->GetSafeHwnd() : nullptr;
    // With a rect, the tool is that area under nIDTool; without one, it is the whole window, keyed
    // by the window's own handle with TTF_IDISHWND.
    if (lpRectTool) {
        ti.uId = nIDTool;
        ti.rect = *lpRectTool;
    } else {
        ti.uFlags = TTF_IDISHWND;
        ti.uId = reinterpret_cast<UINT_PTR>(ti.hwnd);
    }
    ti.lpszText = const_cast<LPTSTR>(lpszText);
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti)));
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool)
{
    TOOLINFO ti;
    ti.hwnd = pWnd ? pWnd->GetSafeHwnd() : nullptr;
    // An id of 0 first means the whole-window tool; if no such tool exists, uId falls back to 0,
    // so a rect tool with id 0 can still be found.
    ti.uId = nIDTool ? nIDTool : reinterpret_cast<UINT_PTR>(ti.hwnd);
    if (!FindTool(ti.hwnd, ti.uId))
        ti.uId = nIDTool;
    SendMessage(TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&ti));
}

BOOL CToolTipCtrl::GetToolInfo(TOOLINFO& toolInfo, CWnd* pWnd, UINT_PTR nIDTool) const
{
    toolInfo.hwnd = pWnd ? pWnd->GetSafeHwnd() : nullptr;
    // Same lookup as DelTool: 0 means the whole-window tool, then a rect tool with id 0.
    toolInfo.uId = nIDTool ? nIDTool : reinterpret_cast<UINT_PTR>(toolInfo.hwnd);
    if (!FindTool(toolInfo.hwnd, toolInfo.uId))
        toolInfo.uId = nIDTool;
    return static_cast<BOOL>(
        const_cast<CToolTipCtrl*>(this)->SendMessage(TTM_GETTOOLINFO, 0, reinterpret_cast<LPARAM>(&toolInfo)));
}

void CToolTipCtrl::SetToolInfo(LPTOOLINFO lpToolInfo)
{
    SendMessage(TTM_SETTOOLINFO, 0, reinterpret_cast<LPARAM>(lpToolInfo));
}

void CToolTipCtrl::UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool)
{
    TOOLINFO ti;
    ti.hwnd = pWnd ? pWnd->GetSafeHwnd() : nullptr;
    // Same lookup as DelTool, so a text update reaches the whole-window tool when nIDTool is 0.
    ti.uId = nIDTool ? nIDTool : reinterpret_cast<UINT_PTR>(ti.hwnd);
    if (!FindTool(ti.hwnd, ti.uId))
        ti.uId = nIDTool;
    ti.lpszText = const_cast<LPTSTR>(lpszText);
    SendMessage(TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&ti));
}

int CToolTipCtrl::GetToolCount() const
{
    return static_cast<int>(const_cast<CToolTipCtrl*>(this)->SendMessage(TTM_GETTOOLCOUNT));
}

void CToolTipCtrl::RelayEvent(LPMSG lpMsg)
{
    SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(lpMsg));
}

void CToolTipCtrl::SetDelayTime(UINT nDelay)
{
    // Only the low 16 bits reach the message, as the automatic setting for all three delays.
    SendMessage(TTM_SETDELAYTIME, TTDT_AUTOMATIC, static_cast<LPARAM>(nDelay & 0xFFFF));
}

void CToolTipCtrl::SetDelayTime(DWORD dwDuration, int iTime)
{
    // Passed as a WORD, so -1 becomes 0xFFFF, which DefWindowProc reads back as -1 and answers
    // with that delay's default.
    SendMessage(TTM_SETDELAYTIME, dwDuration, static_cast<LPARAM>(static_cast<WORD>(iTime)));
}

void CToolTipCtrl::GetMargin(LPRECT lprc) const
{
    const_cast<CToolTipCtrl*>(this)->SendMessage(TTM_GETMARGIN, 0, reinterpret_cast<LPARAM>(lprc));
}

void CToolTipCtrl::SetMargin(LPRECT lprc)
{
    SendMessage(TTM_SETMARGIN, 0, reinterpret_cast<LPARAM>(lprc));
}

void CToolTipCtrl::Update()
{
    SendMessage(TTM_UPDATE);
}

void CToolTipCtrl::Pop()
{
    SendMessage(TTM_POP);
}

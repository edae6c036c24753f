#include "platform/ui/Wnd.h"

#include "platform/ui/FrameWnd.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/WndImpl.h"

#include <QApplication>
#include <QTimerEvent>
#include <QVariant>

#include <algorithm>
#include <map>
#include <string>

QString ToQString(const CString& text)
{
    return QString::fromUtf16(text.GetString(), text.GetLength());
}

CString FromQString(const QString& text)
{
    return CString(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<int>(text.size()));
}

QRect ToQRect(const RECT& rc)
{
    return QRect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
}

RECT FromQRect(const QRect& rc)
{
    return RECT { rc.x(), rc.y(), rc.x() + rc.width(), rc.y() + rc.height() };
}

QString StripMnemonics(const CString& text)
{
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        char16_t c = text[i];
        if (c == u'&' && i + 1 < text.GetLength())
            c = text[++i];
        out += c;
    }
    return ToQString(out);
}

void CTimerHost::timerEvent(QTimerEvent* event)
{
    for (const auto& [id, qtId] : m_timers) {
        if (qtId == event->timerId()) {
            UINT_PTR nIDEvent = id;
            // The handler may stop this timer or destroy the window; nothing here is used after it.
            m_bFiring = true;
            QPointer<QObject> self(this);
            m_pfnFire(m_pOwner, nIDEvent);
            if (self)
                m_bFiring = false;
            return;
        }
    }
}

void CWndImpl::ReleaseTimers()
{
    if (timers && timers->m_bFiring) {
        for (const auto& [id, qtId] : timers->m_timers)
            timers->killTimer(qtId);
        timers.release()->deleteLater();
        return;
    }
    timers.reset();
}

void CWndImpl::ForwardClose(CWnd* owner, QCloseEvent* event)
{
    event->ignore();
    if (owner->GetSafeHwnd())
        owner->SendMessage(WM_CLOSE);
}

void CWndImpl::ForwardCommand(CWnd* owner, UINT nID)
{
    if (owner->GetSafeHwnd())
        owner->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(nID), 0), 0);
}

namespace {

// The property that ties a widget to the window it backs.
constexpr const char* kWndProperty = "merivaneWnd";

} // namespace

CWnd* CWndImpl::FromWidget(const QObject* widget)
{
    if (!widget)
        return nullptr;
    QVariant v = widget->property(kWndProperty);
    return v.isValid() ? reinterpret_cast<CWnd*>(v.value<quintptr>()) : nullptr;
}

CWnd* CWndImpl::FromWidgetOrParent(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (CWnd* wnd = FromWidget(w))
            return wnd;
    return nullptr;
}

namespace {

// The widget of a plain window: forwards its close request.
class CWndWidget : public QWidget {
public:
    CWndWidget(CWnd* owner, QWidget* parent)
        : QWidget(parent)
        , m_pOwner(owner)
    {
    }

protected:
    void closeEvent(QCloseEvent* event) override { CWndImpl::ForwardClose(m_pOwner, event); }

private:
    CWnd* m_pOwner;
};

} // namespace

CWnd::CWnd()
    : m_pImpl(std::make_unique<CWndImpl>())
{
}

CWnd::~CWnd()
{
    if (m_bCreated) {
        // No handler of a derived class can run any more: take the window apart quietly.
        for (CWnd* child : std::vector<CWnd*>(m_children))
            child->DestroyWindowNow();
        TearDown();
    }
    delete m_pImpl->widget.data();
    m_pImpl->ReleaseTimers();
}

BOOL CWnd::Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateWindowOfKind(lpszWindowName, dwStyle, &rect, pParentWnd, nID);
}

QWidget* CWnd::CreateWidget(QWidget* parentWidget)
{
    return new CWndWidget(this, parentWidget);
}

CString CWnd::GetWidgetText() const
{
    QWidget* w = GetSafeWidget();
    return w && w->isWindow() ? FromQString(w->windowTitle()) : m_strText;
}

void CWnd::SetWidgetText(const CString& text)
{
    QWidget* w = GetSafeWidget();
    if (w && w->isWindow())
        w->setWindowTitle(ToQString(text));
}

BOOL CWnd::CreateWindowOfKind(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT* pRect, CWnd* pParentWnd, UINT nID)
{
    if (m_bCreated || m_pImpl->bFinishPending)
        return FALSE;
    m_strText = lpszWindowName ? lpszWindowName : u"";
    m_dwStyle = dwStyle & ~WS_VISIBLE;
    m_nID = static_cast<int>(nID);
    m_pParentWnd = pParentWnd;
    QWidget* widget = CreateWidget(pParentWnd ? pParentWnd->GetSafeWidget() : nullptr);
    m_pImpl->widget = widget;
    widget->setProperty(kWndProperty, QVariant::fromValue(reinterpret_cast<quintptr>(this)));
    CWndImpl::InstallHooks();
    if (pRect)
        widget->setGeometry(ToQRect(*pRect));
    SetWidgetText(m_strText);
    widget->setEnabled((dwStyle & WS_DISABLED) == 0);
    m_bCreated = true;
    if (pParentWnd)
        pParentWnd->m_children.push_back(this);
    if (OnCreate() == -1) {
        // A failed creation leaves the object to its owner: no PostNcDestroy.
        TearDown();
        delete m_pImpl->widget.data();
        m_pImpl->ReleaseTimers();
        return FALSE;
    }
    if (dwStyle & WS_VISIBLE)
        ShowWindow(SW_SHOW);
    else if (m_pImpl->widget && !m_pImpl->widget->isWindow())
        m_pImpl->widget->hide(); // a child stays hidden when its parent is shown
    return TRUE;
}

void CWnd::TearDown()
{
    for (CWnd* child : std::vector<CWnd*>(m_children))
        child->DestroyWindow();
    if (m_pImpl->timers) {
        for (const auto& [id, qtId] : m_pImpl->timers->m_timers)
            m_pImpl->timers->killTimer(qtId);
        m_pImpl->timers->m_timers.clear();
    }
    if (m_pImpl->widget)
        m_pImpl->widget->hide();
    if (m_pParentWnd) {
        auto& siblings = m_pParentWnd->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        m_pParentWnd = nullptr;
    }
    m_bCreated = false;
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        // The program ends with its main window, after the calls posted so far.
        app->m_pMainWnd = nullptr;
        AfxPostQuitMessage(0);
    }
}

BOOL CWnd::DestroyWindow()
{
    if (!m_bCreated)
        return FALSE;
    OnDestroy();
    m_pImpl->bFinishPending = true;
    // Posted before TearDown posts the quit, so that it runs before the loop ends.
    PostCall([this] { FinishDestroy(); });
    TearDown();
    return TRUE;
}

void CWnd::DestroyWindowNow()
{
    if (m_bCreated) {
        OnDestroy();
        m_pImpl->bFinishPending = true;
        TearDown();
    }
    FinishDestroy();
}

void CWnd::FinishDestroy()
{
    if (!m_pImpl->bFinishPending)
        return;
    m_pImpl->bFinishPending = false;
    delete m_pImpl->widget.data();
    m_pImpl->ReleaseTimers();
    OnNcDestroy();
}

HWND CWnd::GetSafeHwnd() const
{
    return m_bCreated ? reinterpret_cast<HWND>(const_cast<CWnd*>(this)) : nullptr;
}

CWnd* CWnd::FromHandle(HWND hWnd)
{
    return reinterpret_cast<CWnd*>(hWnd);
}

CWnd* CWnd::GetTopLevelParent() const
{
    QWidget* w = GetSafeWidget();
    if (!w)
        return nullptr;
    return CWndImpl::FromWidgetOrParent(w->window());
}

CFrameWnd* CWnd::GetParentFrame() const
{
    for (CWnd* p = m_pParentWnd; p; p = p->GetParent())
        if (auto* frame = dynamic_cast<CFrameWnd*>(p))
            return frame;
    return nullptr;
}

int CWnd::SetDlgCtrlID(int nID)
{
    int old = m_nID;
    m_nID = nID;
    return old;
}

CWnd* CWnd::GetDlgItem(int nID) const
{
    for (CWnd* child : m_children)
        if (child->m_nID == nID)
            return child;
    return nullptr;
}

void CWnd::SetWindowText(LPCTSTR lpszString)
{
    m_strText = lpszString ? lpszString : u"";
    if (m_bCreated)
        SetWidgetText(m_strText);
}

void CWnd::GetWindowText(CString& rString) const
{
    rString = m_bCreated ? GetWidgetText() : m_strText;
}

CString CWnd::GetWindowText() const
{
    CString s;
    GetWindowText(s);
    return s;
}

void CWnd::SetDlgItemText(int nID, LPCTSTR lpszString)
{
    if (CWnd* item = GetDlgItem(nID))
        item->SetWindowText(lpszString);
}

int CWnd::GetDlgItemText(int nID, CString& rString) const
{
    rString.Empty();
    if (CWnd* item = GetDlgItem(nID))
        item->GetWindowText(rString);
    return rString.GetLength();
}

BOOL CWnd::ShowWindow(int nCmdShow)
{
    QWidget* w = GetSafeWidget();
    if (!w)
        return FALSE;
    BOOL wasVisible = w->isVisible();
    switch (nCmdShow) {
    case SW_HIDE:
        w->hide();
        break;
    case SW_SHOWMAXIMIZED:
        w->showMaximized();
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
        w->showMinimized();
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
        if (w->isWindow())
            w->showNormal();
        else
            w->show();
        break;
    default:
        w->show();
        break;
    }
    if (nCmdShow == SW_HIDE)
        m_dwStyle &= ~WS_VISIBLE;
    else
        m_dwStyle |= WS_VISIBLE;
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const
{
    QWidget* w = GetSafeWidget();
    return w && w->isVisible();
}

BOOL CWnd::IsZoomed() const
{
    QWidget* w = GetSafeWidget();
    return w && w->isMaximized();
}

void CWnd::UpdateWindow()
{
    if (QWidget* w = GetSafeWidget())
        w->update();
}

BOOL CWnd::EnableWindow(BOOL bEnable)
{
    QWidget* w = GetSafeWidget();
    if (!w)
        return FALSE;
    BOOL wasDisabled = !w->isEnabled();
    w->setEnabled(bEnable != FALSE);
    if (bEnable)
        m_dwStyle &= ~WS_DISABLED;
    else
        m_dwStyle |= WS_DISABLED;
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const
{
    QWidget* w = GetSafeWidget();
    return w && w->isEnabled();
}

void CWnd::MoveWindow(const RECT& rect, BOOL)
{
    if (QWidget* w = GetSafeWidget())
        w->setGeometry(ToQRect(rect));
}

void CWnd::GetWindowRect(RECT* pRect) const
{
    *pRect = RECT();
    if (QWidget* w = GetSafeWidget())
        *pRect = FromQRect(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()));
}

void CWnd::GetClientRect(RECT* pRect) const
{
    *pRect = RECT();
    if (QWidget* w = GetSafeWidget())
        *pRect = FromQRect(QRect(QPoint(0, 0), w->size()));
}

void CWnd::ScreenToClient(RECT* pRect) const
{
    QWidget* w = GetSafeWidget();
    if (!w)
        return;
    QPoint origin = w->mapToGlobal(QPoint(0, 0));
    pRect->left -= origin.x();
    pRect->right -= origin.x();
    pRect->top -= origin.y();
    pRect->bottom -= origin.y();
}

BOOL CWnd::SetWindowPos(const CWnd*, int x, int y, int cx, int cy, UINT nFlags)
{
    QWidget* w = GetSafeWidget();
    if (!w)
        return FALSE;
    QRect geometry = w->geometry();
    if (!(nFlags & SWP_NOMOVE))
        geometry.moveTo(x, y);
    if (!(nFlags & SWP_NOSIZE))
        geometry.setSize(QSize(std::max(cx, 0), std::max(cy, 0)));
    w->setGeometry(geometry);
    if (nFlags & SWP_SHOWWINDOW)
        ShowWindow(SW_SHOW);
    else if (nFlags & SWP_HIDEWINDOW)
        ShowWindow(SW_HIDE);
    return TRUE;
}

CWnd* CWnd::GetFocus()
{
    // A widget whose window is being taken apart no longer counts.
    CWnd* pWnd = CWndImpl::FromWidgetOrParent(QApplication::focusWidget());
    return pWnd && pWnd->GetSafeHwnd() ? pWnd : nullptr;
}

CWnd* CWnd::SetFocus()
{
    CWnd* pPrevious = GetFocus();
    if (QWidget* w = GetSafeWidget()) {
        // A window that is not active yet takes the focus once it is shown and activated.
        w->setFocus(Qt::OtherFocusReason);
    }
    return pPrevious;
}

void CWnd::SetRedraw(BOOL bRedraw)
{
    SendMessage(WM_SETREDRAW, bRedraw ? TRUE : FALSE, 0);
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void* lpfnTimer)
{
    if (!m_bCreated || nIDEvent == 0 || lpfnTimer)
        return 0;
    if (!m_pImpl->timers) {
        m_pImpl->timers = std::make_unique<CTimerHost>(this);
        m_pImpl->timers->m_pfnFire = [](CWnd* w, UINT_PTR id) { w->OnTimerEvent(id); };
    }
    KillTimer(nIDEvent);
    int qtId = m_pImpl->timers->startTimer(static_cast<int>(std::min<UINT>(nElapse, 0x7FFFFFFF)));
    if (qtId == 0)
        return 0;
    m_pImpl->timers->m_timers[nIDEvent] = qtId;
    return nIDEvent;
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent)
{
    if (!m_pImpl->timers)
        return FALSE;
    auto it = m_pImpl->timers->m_timers.find(nIDEvent);
    if (it == m_pImpl->timers->m_timers.end())
        return FALSE;
    m_pImpl->timers->killTimer(it->second);
    m_pImpl->timers->m_timers.erase(it);
    return TRUE;
}

void CWnd::OnTimerEvent(UINT_PTR nIDEvent)
{
    SendMessage(WM_TIMER, nIDEvent, 0);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return WindowProc(message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    PostCall([this, message, wParam, lParam] {
        if (m_bCreated)
            WindowProc(message, wParam, lParam);
    });
    return TRUE;
}

void CWnd::PostCall(std::function<void()> call)
{
    std::weak_ptr<int> alive = m_alive;
    AfxPostCall([alive, call = std::move(call)] {
        if (!alive.expired())
            call();
    });
}

QWidget* CWnd::GetSafeWidget() const
{
    return m_pImpl->widget.data();
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        OnClose();
        return 0;
    case WM_COMMAND:
        return OnCommand(wParam, lParam);
    case WM_TIMER:
        OnTimer(wParam);
        return 0;
    case WM_SETREDRAW:
        if (QWidget* w = GetSafeWidget())
            w->setUpdatesEnabled(wParam != 0);
        return 0;
    default:
        return DefWindowProc(message, wParam, lParam);
    }
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

LRESULT CWnd::DefWindowProc(UINT, WPARAM, LPARAM)
{
    return 0;
}

int CWnd::OnCreate()
{
    return 0;
}

void CWnd::OnClose()
{
    DestroyWindow();
}

void CWnd::OnTimer(UINT_PTR) { }

void CWnd::OnDestroy() { }

void CWnd::OnNcDestroy()
{
    PostNcDestroy();
}

void CWnd::PostNcDestroy() { }

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM)
{
    return OnCmdMsg(LOWORD(wParam), CN_COMMAND, nullptr, nullptr);
}

UINT RegisterWindowMessage(LPCTSTR lpString)
{
    static std::map<std::u16string, UINT> registered;
    if (!lpString || !*lpString)
        return 0;
    auto [it, added] = registered.emplace(lpString, 0xC000u + static_cast<UINT>(registered.size()));
    return it->second;
}

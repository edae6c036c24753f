/*
 * Implements the frame's toolbar on a QToolBar. The button lists come from the toolbar template
 * text, parsed once into a shared table. LoadToolBar copies one list into m_buttons, and
 * RebuildButtons turns m_buttons into actions that each carry their command id, so the update,
 * state and tooltip queries find buttons by that id and skip separators, which carry none.
 * CreateEx must run first, because ApplyBarStyle and RebuildButtons do nothing before the widget
 * exists. Clicks and hovers go to the frame found at that moment, and image-list changes arrive as
 * TB_SETIMAGELIST through WindowProc.
 */
#include "platform/ui/ToolBar.h"

#include "platform/ui/CmdUI.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/TemplateReader.h"
#include "platform/ui/WndImpl.h"
#include "res/StringTable.h"
#include "res/Templates.h"

#include <QAction>
#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QMainWindow>
#include <QPixmap>
#include <QToolBar>

#include <map>

namespace {

// Set by SetLoadHook and shared by every toolbar; when empty, LoadToolBar consults nothing.
std::function<bool(UINT)> g_loadHook;

// The toolbar templates of res/Toolbars.txt: the buttons' command ids (0: separator).
const std::map<UINT, std::vector<UINT>>& Templates()
{
    // Built on first use and kept for the program's life; later calls reuse the parsed table.
    static const std::map<UINT, std::vector<UINT>> all = [] {
        std::map<UINT, std::vector<UINT>> out;
        CTemplateReader reader(GetToolBarTemplatesText());
        std::vector<CTemplateReader::Token> t;
        UINT current = 0;
        bool open = false;
        while (reader.NextLine(t)) {
            LONG n = 0;
            // A header needs exactly four tokens with a numeric id second; the two tokens after
            // the id are not read here. Repeating an id starts its list afresh.
            if (!open && t[0].text == u"toolbar" && t.size() == 4 && CTemplateReader::ToInt(t[1], n)) {
                current = static_cast<UINT>(n);
                out[current].clear();
                open = true;
            } else if (open && t[0].text == u"button" && t.size() == 2 && CTemplateReader::ToInt(t[1], n)) {
                out[current].push_back(static_cast<UINT>(n));
            } else if (open && t[0].text == u"separator" && t.size() == 1) {
                out[current].push_back(0);
            } else if (open && t[0].text == u"end") {
                open = false;
            } else {
                // A faulty template is no template: LoadToolBar then fails.
                out.erase(current);
                // Parsing stops here, so templates later in the text are not read at all, while
                // lists finished earlier stay; a template still open when the text ends keeps the
                // buttons read so far.
                break;
            }
        }
        return out;
    }();
    return all;
}

// The bar's widget: the frame's message pane goes back to its idle text when the mouse leaves.
class CToolBarWidget : public QToolBar {
public:
    CToolBarWidget(CControlBar* owner, QWidget* parent)
        : QToolBar(parent)
        , m_pOwner(owner)
    {
    }

protected:
    void leaveEvent(QEvent* event) override
    {
        QToolBar::leaveEvent(event);
        // Only with CBRS_FLYBY, matching the hover handler that put the button's text into the
        // pane.
        if (CFrameWnd* pFrame = m_pOwner->GetParentFrame(); pFrame && (m_pOwner->GetBarStyle() & CBRS_FLYBY))
            pFrame->SetMessageText(AFX_IDS_IDLEMESSAGE);
    }

private:
    CControlBar* m_pOwner;
};

} // namespace

CImageList* CToolBarCtrl::SetImageList(CImageList* pImageList)
{
    // Goes through the bar's message path, so TB_SETIMAGELIST in WindowProc both stores the list
    // and rebuilds the buttons; the previous handle it returns is turned back into an object.
    auto previous = m_bar.SendMessage(
        TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(pImageList ? pImageList->GetSafeHandle() : nullptr));
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(previous));
}

CImageList* CToolBarCtrl::GetImageList() const
{
    return m_bar.m_pImageList;
}

int CToolBarCtrl::GetButtonCount() const
{
    return m_bar.GetCount();
}

CToolBar::CToolBar()
    : m_ctrl(*this)
{
}

CToolBar::~CToolBar() = default;

void CToolBar::SetLoadHook(std::function<bool(UINT)> hook)
{
    g_loadHook = std::move(hook);
}

QWidget* CToolBar::CreateWidget(QWidget* parentWidget)
{
    auto* bar = new CToolBarWidget(this, parentWidget);
    // The object name carries the bar's id, e.g. toolbar59392 for the default 0xE800.
    bar->setObjectName(QStringLiteral("toolbar%1").arg(m_nID));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->setIconSize(QSize(16, 16));
    return bar;
}

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, const RECT&, UINT nID)
{
    // Only frames can host the bar; anything else fails before any state changes.
    if (!dynamic_cast<CFrameWnd*>(pParentWnd))
        return FALSE;
    m_dwCtrlStyle = dwCtrlStyle;
    // Keeps only the low 16 bits and CBRS_GRIPPER as the bar style, while only WS_CHILD,
    // WS_VISIBLE and WS_DISABLED reach the window.
    m_dwBarStyle = dwStyle & (0xFFFF | CBRS_GRIPPER);
    if (!CreateWindowOfKind(u"", dwStyle & (WS_CHILD | WS_VISIBLE | WS_DISABLED), nullptr, pParentWnd, nID))
        return FALSE;
    ApplyBarStyle();
    // A bar is shown where it belongs until it is docked elsewhere.
    if (auto* frame = dynamic_cast<QMainWindow*>(pParentWnd->GetSafeWidget())) {
        // The first matching flag wins, bottom before left before right; with none of them, as
        // with the default CBRS_ALIGN_TOP, the bar goes on top.
        Qt::ToolBarArea area = (m_dwBarStyle & CBRS_ALIGN_BOTTOM) ? Qt::BottomToolBarArea
            : (m_dwBarStyle & CBRS_ALIGN_LEFT)                    ? Qt::LeftToolBarArea
            : (m_dwBarStyle & CBRS_ALIGN_RIGHT)                   ? Qt::RightToolBarArea
                                                                  : Qt::TopToolBarArea;
        frame->addToolBar(area, static_cast<QToolBar*>(GetSafeWidget()));
    }
    return TRUE;
}

void CToolBar::ApplyBarStyle()
{
    auto* bar = static_cast<QToolBar*>(GetSafeWidget());
    if (!bar)
        return;
    // Dragging needs both a gripper and at least one dock side.
    bar->setMovable((m_dwBarStyle & CBRS_GRIPPER) != 0 && m_dwDockStyle != 0);
    Qt::ToolBarAreas areas;
    if (m_dwDockStyle & CBRS_ALIGN_TOP)
        areas |= Qt::TopToolBarArea;
    if (m_dwDockStyle & CBRS_ALIGN_BOTTOM)
        areas |= Qt::BottomToolBarArea;
    if (m_dwDockStyle & CBRS_ALIGN_LEFT)
        areas |= Qt::LeftToolBarArea;
    if (m_dwDockStyle & CBRS_ALIGN_RIGHT)
        areas |= Qt::RightToolBarArea;
    // No dock side leaves every side allowed, which has no effect while the bar is then not
    // movable.
    bar->setAllowedAreas(areas ? areas : Qt::AllToolBarAreas);
    // Floating is never allowed, so the bar always stays docked.
    bar->setFloatable(false);
    // Rebuilds because the tooltip and fly-by flags are read when the actions are made.
    RebuildButtons();
}

BOOL CToolBar::LoadToolBar(UINT nIDResource)
{
    // The hook runs before the lookup, and a refusal leaves m_buttons untouched.
    if (g_loadHook && !g_loadHook(nIDResource))
        return FALSE;
    auto it = Templates().find(nIDResource);
    if (it == Templates().end())
        return FALSE;
    m_buttons = it->second;
    RebuildButtons();
    return TRUE;
}

UINT CToolBar::GetItemID(int nIndex) const
{
    // Out-of-range indices give 0, so GetButtonStyle reports them as separators.
    return nIndex >= 0 && nIndex < GetCount() ? m_buttons[static_cast<size_t>(nIndex)] : 0;
}

UINT CToolBar::GetButtonStyle(int nIndex) const
{
    return GetItemID(nIndex) == 0 ? TBBS_SEPARATOR : TBBS_BUTTON;
}

void CToolBar::RebuildButtons()
{
    auto* bar = static_cast<QToolBar*>(GetSafeWidget());
    if (!bar)
        return;
    // Starts from an empty bar each time, so rebuilding never duplicates buttons.
    bar->clear();
    // Counts buttons only: with button, separator, button, the second button shows image 1.
    int image = 0;
    int cx = 16, cy = 16;
    if (m_pImageList && m_pImageList->GetIconSize(&cx, &cy))
        bar->setIconSize(QSize(cx, cy));
    for (UINT nID : m_buttons) {
        if (nID == 0) {
            bar->addSeparator();
            continue;
        }
        const CString text = LoadResString(nID);
        const int nl = text.Find(u'\n');
        // Splits at the first newline: for "Opens a file\nOpen" the tip and the action's text are
        // both "Open"; with no newline the whole string is the text and the tip is empty.
        const CString tip = nl >= 0 ? text.Mid(nl + 1) : CString();
        QAction* action = bar->addAction(ToQString(tip.IsEmpty() ? text : tip));
        // The id in the action's data marks it as a button; separators get no data, which the
        // lookups below rely on.
        action->setData(QVariant(static_cast<uint>(nID)));
        action->setToolTip((m_dwBarStyle & CBRS_TOOLTIPS) ? ToQString(tip) : QString());
        if (m_pImageList) {
            QImage picture = m_pImageList->ToImage(image);
            if (!picture.isNull())
                action->setIcon(QIcon(QPixmap::fromImage(picture)));
        }
        ++image;
        // The frame is looked up on each click rather than captured, and using the action as
        // context ends the connection together with the action.
        QObject::connect(action, &QAction::triggered, action, [this, nID] {
            if (CFrameWnd* pFrame = GetParentFrame())
                CWndImpl::ForwardCommand(pFrame, nID);
        });
        QObject::connect(action, &QAction::hovered, action, [this, nID] {
            if (CFrameWnd* pFrame = GetParentFrame(); pFrame && (m_dwBarStyle & CBRS_FLYBY))
                pFrame->SetMessageText(nID);
        });
    }
}

LRESULT CToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case TB_SETIMAGELIST: {
        CImageList* previous = m_pImageList;
        // Not owned: the bar keeps only the pointer, so the list must outlive its use here.
        m_pImageList = CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(lParam));
        RebuildButtons();
        return reinterpret_cast<LRESULT>(previous ? previous->GetSafeHandle() : nullptr);
    }
    case TB_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(m_pImageList ? m_pImageList->GetSafeHandle() : nullptr);
    case TB_BUTTONCOUNT:
        return GetCount();
    default:
        return CControlBar::WindowProc(message, wParam, lParam);
    }
}

BOOL CToolBar::GetButtonState(UINT nID, BOOL* pEnabled, BOOL* pChecked) const
{
    auto* bar = static_cast<QToolBar*>(GetSafeWidget());
    // Id 0 names separators, which have no state.
    if (!bar || nID == 0)
        return FALSE;
    for (QAction* action : bar->actions()) {
        if (!action->data().isValid() || action->data().toUInt() != nID)
            continue;
        if (pEnabled)
            *pEnabled = action->isEnabled();
        if (pChecked)
            *pChecked = action->isChecked();
        return TRUE;
    }
    return FALSE;
}

CString CToolBar::GetButtonToolTip(UINT nID) const
{
    auto* bar = static_cast<QToolBar*>(GetSafeWidget());
    if (!bar)
        return CString();
    for (QAction* action : bar->actions())
        if (action->data().isValid() && action->data().toUInt() == nID)
            return FromQString(action->toolTip());
    return CString();
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    auto* bar = static_cast<QToolBar*>(GetSafeWidget());
    if (!bar || !pTarget)
        return;
    for (QAction* action : bar->actions()) {
        if (!action->data().isValid())
            continue;
        // Asks the frame's update handlers for this id's enabled and check state.
        CCmdUI state(action->data().toUInt());
        state.DoUpdate(pTarget, bDisableIfNoHndler != FALSE);
        // Each property is changed only when it differs, so an idle pass with nothing new touches
        // no action.
        if (action->isEnabled() != state.m_bEnabled)
            action->setEnabled(state.m_bEnabled);
        const bool checked = state.m_nCheck != 0;
        // A button is checkable only while checked, so an unticked one becomes a plain button
        // again.
        if (action->isCheckable() != checked)
            action->setCheckable(checked);
        if (action->isChecked() != checked)
            action->setChecked(checked);
    }
}

#include "platform/ui/FrameWnd.h"

#include "platform/ui/CmdUI.h"
#include "platform/ui/MenuTemplate.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/WndImpl.h"
#include "res/StringTable.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

class CFrameWidget : public QMainWindow {
public:
    CFrameWidget(CWnd* owner, QWidget* parent)
        : QMainWindow(parent)
        , m_pOwner(owner)
    {
    }

protected:
    void closeEvent(QCloseEvent* event) override { CWndImpl::ForwardClose(m_pOwner, event); }

private:
    CWnd* m_pOwner;
};

// The menu item's command id is kept in the action's data.
void AddItems(
    CWnd* owner, QMenu* menu, const std::vector<CMenuTemplate::Item>& items, const std::function<void(QMenu*)>& onShow)
{
    for (const auto& item : items) {
        switch (item.kind) {
        case CMenuTemplate::Item::Kind::Separator:
            menu->addSeparator();
            break;
        case CMenuTemplate::Item::Kind::Popup: {
            QMenu* sub = menu->addMenu(ToMnemonicText(item.strText));
            QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, onShow] { onShow(sub); });
            AddItems(owner, sub, item.children, onShow);
            break;
        }
        case CMenuTemplate::Item::Kind::Command: {
            QAction* action = menu->addAction(ToMnemonicText(item.strText));
            action->setData(QVariant(static_cast<uint>(item.nID)));
            UINT id = item.nID;
            QObject::connect(action, &QAction::triggered, action, [owner, id] { CWndImpl::ForwardCommand(owner, id); });
            break;
        }
        }
    }
}

} // namespace

QWidget* CFrameWnd::CreateWidget(QWidget* parentWidget)
{
    auto* frame = new CFrameWidget(this, parentWidget);
    CMenuTemplate menu;
    if (menu.Load(m_nIDResource)) {
        auto onShow = [this](QMenu* popup) { UpdatePopup(popup); };
        for (const auto& popup : menu.m_items) {
            if (popup.kind != CMenuTemplate::Item::Kind::Popup)
                continue;
            QMenu* bar = frame->menuBar()->addMenu(ToMnemonicText(popup.strText));
            QObject::connect(bar, &QMenu::aboutToShow, bar, [bar, onShow] { onShow(bar); });
            AddItems(this, bar, popup.children, onShow);
        }
    }
    return frame;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd)
{
    m_nIDResource = nIDResource;
    m_strTitle = LoadResString(nIDResource);
    if (m_strTitle.IsEmpty() && AfxGetApp())
        m_strTitle = AfxGetApp()->m_strAppName;
    // The menu is built with the widget, before WM_CREATE.
    return CreateWindowOfKind(m_strTitle, dwDefaultStyle, nullptr, pParentWnd, 0);
}

void CFrameWnd::SetTitle(LPCTSTR lpszTitle)
{
    m_strTitle = lpszTitle ? lpszTitle : u"";
    SetWindowText(m_strTitle);
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (m_pActiveView && m_pActiveView->OnCmdMsg(nID, nCode, pCmdUI, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pCmdUI, pHandlerInfo))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, pCmdUI, pHandlerInfo);
}

void CFrameWnd::UpdatePopup(QMenu* menu)
{
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || action->menu() || !action->data().isValid())
            continue;
        CCmdUI state(action->data().toUInt());
        state.DoUpdate(this, true);
        action->setEnabled(state.m_bEnabled);
        action->setCheckable(state.m_nCheck != 0);
        action->setChecked(state.m_nCheck != 0);
        if (state.m_bTextSet)
            action->setText(ToMnemonicText(state.m_strText));
    }
}

void CFrameWnd::UpdateMenuStates()
{
    auto* frame = static_cast<QMainWindow*>(GetSafeWidget());
    if (!frame)
        return;
    for (QMenu* menu : frame->menuBar()->findChildren<QMenu*>())
        UpdatePopup(menu);
}

BOOL CFrameWnd::GetMenuItemState(UINT nID, BOOL* pEnabled, BOOL* pChecked) const
{
    auto* frame = static_cast<QMainWindow*>(GetSafeWidget());
    if (!frame)
        return FALSE;
    for (QAction* action : frame->menuBar()->findChildren<QAction*>()) {
        if (action->menu() || !action->data().isValid() || action->data().toUInt() != nID)
            continue;
        if (pEnabled)
            *pEnabled = action->isEnabled();
        if (pChecked)
            *pChecked = action->isChecked();
        return TRUE;
    }
    return FALSE;
}

int CFrameWnd::OnCreate()
{
    return OnCreateClient() ? 0 : -1;
}

BOOL CFrameWnd::OnCreateClient()
{
    return TRUE;
}

void CFrameWnd::PostNcDestroy()
{
    delete this;
}

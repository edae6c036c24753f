/*
 * Builds toolkit menus from template items and refreshes their actions' states through command
 * routing. Command actions carry their id as data and other actions carry none, which is how
 * UpdateMenuActions and TrackPopupMenu tell commands apart.
 */
#include "platform/ui/MenuWidgets.h"

#include "platform/ui/CmdUI.h"
#include "platform/ui/WndImpl.h"

#include <QAction>
#include <QMenu>

void AddMenuItems(QMenu* menu, const std::vector<CMenuTemplate::Item>& items, const std::function<void(UINT)>& onChosen,
    const std::function<void(QMenu*)>& onShow)
{
    for (const auto& item : items) {
        switch (item.kind) {
        case CMenuTemplate::Item::Kind::Separator:
            menu->addSeparator();
            break;
        case CMenuTemplate::Item::Kind::Popup: {
            QMenu* sub = menu->addMenu(ToMnemonicText(item.strText));
            // onShow is hooked to each popup, at every depth, so its states can be computed as it
            // opens.
            if (onShow)
                QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, onShow] { onShow(sub); });
            AddMenuItems(sub, item.children, onChosen, onShow);
            break;
        }
        case CMenuTemplate::Item::Kind::Command: {
            QAction* action = menu->addAction(ToMnemonicText(item.strText));
            action->setData(QVariant(static_cast<uint>(item.nID)));
            if (onChosen) {
                UINT id = item.nID;
                QObject::connect(action, &QAction::triggered, action, [onChosen, id] { onChosen(id); });
            }
            break;
        }
        }
    }
}

void UpdateMenuActions(QMenu* menu, CCmdTarget* target)
{
    for (QAction* action : menu->actions()) {
        // Only this menu's own commands are updated. Separators and submenus are skipped, and
        // submenus get their turn on aboutToShow.
        if (action->isSeparator() || action->menu() || !action->data().isValid())
            continue;
        CCmdUI state(action->data().toUInt());
        state.DoUpdate(target, true);
        action->setEnabled(state.m_bEnabled);
        // An item is made checkable only while its check state is nonzero, so an unchecked item
        // shows no check mark.
        action->setCheckable(state.m_nCheck != 0);
        action->setChecked(state.m_nCheck != 0);
        if (state.m_bTextSet)
            action->setText(ToMnemonicText(state.m_strText));
    }
}

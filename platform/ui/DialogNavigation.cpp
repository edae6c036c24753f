#include "platform/ui/DialogNavigation.h"

#include "platform/ui/Button.h"
#include "platform/ui/Static.h"
#include "platform/ui/WndImpl.h"

#include <QWidget>

#include <vector>

namespace {

// Buttons and texts carry their own caption; every other control takes the label before it.
bool TakesLabel(const CWnd& wnd)
{
    return !dynamic_cast<const CStatic*>(&wnd) && !dynamic_cast<const CButton*>(&wnd);
}

// The widgets of a child that take the focus, in their order: its own widget and the parts of it
// that are focused themselves (the four fields of an address). Parts that hand their focus on
// (a combo box's field) travel with their owner in the toolkit's chain.
std::vector<QWidget*> FocusWidgetsOf(const CWnd& child)
{
    std::vector<QWidget*> widgets;
    QWidget* w = child.GetSafeWidget();
    if (!w || w->isWindow())
        return widgets;
    if (w->focusPolicy() != Qt::NoFocus && !w->focusProxy())
        widgets.push_back(w);
    for (QWidget* part : w->findChildren<QWidget*>()) {
        if (part->window() == w->window() && part->focusPolicy() != Qt::NoFocus && !part->focusProxy()
            && CWndImpl::FromWidgetOrParent(part) == &child)
            widgets.push_back(part);
    }
    return widgets;
}

} // namespace

void CDialogNavigation::Arrange(const CWnd& dialog)
{
    const std::vector<CWnd*>& children = dialog.GetChildren();
    for (size_t i = 0; i < children.size(); ++i) {
        if (auto* label = dynamic_cast<CStatic*>(children[i])) {
            CWnd* next = i + 1 < children.size() ? children[i + 1] : nullptr;
            label->SetLabelFor(next && TakesLabel(*next) ? next : nullptr);
        }
    }

    QWidget* dialogWidget = dialog.GetSafeWidget();
    if (!dialogWidget)
        return;
    std::vector<QWidget*> chain;
    for (CWnd* child : children) {
        std::vector<QWidget*> widgets = FocusWidgetsOf(*child);
        if (!(child->GetStyle() & WS_TABSTOP))
            for (QWidget* w : widgets)
                w->setFocusPolicy(static_cast<Qt::FocusPolicy>(w->focusPolicy() & ~Qt::TabFocus));
        chain.insert(chain.end(), widgets.begin(), widgets.end());
    }
    if (chain.empty())
        return;
    // The chain starts right after the dialog itself; the toolkit orders only widgets that take
    // the focus, so the dialog takes it for the moment.
    const Qt::FocusPolicy dialogPolicy = dialogWidget->focusPolicy();
    if (dialogPolicy == Qt::NoFocus)
        dialogWidget->setFocusPolicy(Qt::ClickFocus);
    QWidget::setTabOrder(dialogWidget, chain.front());
    dialogWidget->setFocusPolicy(dialogPolicy);
    for (size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

#include "platform/ui/DialogNavigation.h"

#include "platform/ui/Button.h"
#include "platform/ui/Edit.h"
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

// What a sighted user reads as the label of the control after it: a static text, a borderless
// read-only field that shows one (it changes with the dialog's state), a check box or a group box.
bool IsLabel(const CWnd& wnd)
{
    const DWORD dwStyle = wnd.GetStyle();
    if (dynamic_cast<const CStatic*>(&wnd))
        return (dwStyle & SS_TYPEMASK) != SS_ICON;
    if (dynamic_cast<const CEdit*>(&wnd))
        return (dwStyle & ES_READONLY) && !(dwStyle & (WS_BORDER | WS_TABSTOP));
    if (dynamic_cast<const CButton*>(&wnd)) {
        const DWORD type = dwStyle & BS_TYPEMASK;
        return type == BS_GROUPBOX || type == BS_CHECKBOX || type == BS_AUTOCHECKBOX;
    }
    return false;
}

bool Overlap(const CWnd& a, const CWnd& b)
{
    const QWidget* wa = a.GetSafeWidget();
    const QWidget* wb = b.GetSafeWidget();
    return wa && wb && wa->geometry().intersects(wb->geometry());
}

// The label of children[i]: the label just before it, past the controls that take turns with it
// in its place (one of them is shown at a time, under the same label).
CWnd* LabelOf(const std::vector<CWnd*>& children, size_t i)
{
    for (size_t j = i; j-- > 0;) {
        if (IsLabel(*children[j]))
            return children[j];
        if (!TakesLabel(*children[j]) || !Overlap(*children[j], *children[i]))
            return nullptr;
    }
    return nullptr;
}

} // namespace

void CDialogNavigation::Arrange(const CWnd& dialog)
{
    const std::vector<CWnd*>& children = dialog.GetChildren();
    CWnd& self = const_cast<CWnd&>(dialog);
    CWndImpl::ClearNamed(self);
    for (CWnd* child : children)
        CWndImpl::ClearNamed(*child);
    std::vector<CWnd*> unlabelled;
    size_t nFields = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        if (auto* label = dynamic_cast<CStatic*>(children[i])) {
            CWnd* next = i + 1 < children.size() ? children[i + 1] : nullptr;
            label->SetLabelFor(next && TakesLabel(*next) ? next : nullptr);
        }
        if (!TakesLabel(*children[i]) || IsLabel(*children[i]))
            continue;
        ++nFields;
        if (CWnd* label = LabelOf(children, i))
            CWndImpl::AddNamed(*label, *children[i]);
        else
            unlabelled.push_back(children[i]);
    }
    // A dialog whose one field is all it holds (a list to choose from) names it by its caption.
    if (nFields == 1 && unlabelled.size() == 1)
        CWndImpl::AddNamed(self, *unlabelled.front());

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

// CPlaceholderView: the view of a record template whose overview is not built yet. It lists
// nothing, but registers itself in the application's slot of its type from its initial update
// until its window is gone, as an overview does, so that the View menu's ticks, the saving of
// the open overviews and their reopening at start-up work.
#pragma once

#include "app/MerivaneApp.h"
#include "platform/ui/View.h"

class CPlaceholderView : public CView, public IRecordOverview {
public:
    using Slot = IRecordOverview* CMerivaneApp::*;
    explicit CPlaceholderView(Slot slot)
        : m_slot(slot)
    {
    }

    void OnInitialUpdate() override;

    // The rows an overview would keep: there are none here.
    void AddItem(LONG) override { }
    void RemoveItem(LONG) override { }
    void RefreshItem(LONG) override { }
    void Invalidate(BOOL bErase = TRUE) override;

protected:
    void PostNcDestroy() override;

private:
    Slot m_slot;
};

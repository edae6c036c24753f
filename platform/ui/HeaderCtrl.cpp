/*
 * Keeps the header's items (text, format, lParam, image) in m_items and shows them through a
 * toolkit header view whose sections come from a columns-only model over that vector; each
 * section's width and display position are read from the view rather than stored with the item.
 * The public calls send HDM_* messages, and DefWindowProc dispatches them to the On* handlers.
 * Mouse input on the view becomes WM_NOTIFY HDN_* notifications to the parent through Notify. A
 * nonzero answer to HDN_BEGINTRACK, HDN_BEGINDRAG, HDN_ITEMCHANGING or HDN_ENDDRAG refuses that
 * action. Every change to m_items is bracketed by the model's begin and end calls so section
 * indexes stay equal to item indexes.
 */
#include "platform/ui/HeaderCtrl.h"

#include "platform/ui/ImageList.h"
#include "platform/ui/WndImpl.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionHeader>

#include <algorithm>

// The header's sections come from a model of columns only (no rows): it mirrors the header items
// so that the toolkit's header can draw and move them. Items never live anywhere else.
class CHeaderModel : public QAbstractTableModel {
public:
    explicit CHeaderModel(CHeaderCtrl* owner)
        : m_pOwner(owner)
    {
    }
    int rowCount(const QModelIndex&) const override { return 0; }
    int columnCount(const QModelIndex& parent) const override
    {
        // The count is read live from the owner's vector, so a change to m_items outside a
        // BeginInsert/EndInsert or BeginRemove/EndRemove pair leaves the view with the wrong
        // number of sections.
        return parent.isValid() ? 0 : static_cast<int>(m_pOwner->m_items.size());
    }
    QVariant data(const QModelIndex&, int) const override { return QVariant(); }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || section >= columnCount(QModelIndex()))
            return QVariant();
        const auto& item = m_pOwner->m_items[static_cast<size_t>(section)];
        if (role == Qt::DisplayRole)
            return ToQString(item.strText);
        if (role == Qt::TextAlignmentRole) {
            // HDF_RIGHT aligns right and HDF_CENTER centres; any other justification aligns left,
            // always vertically centred.
            int justify = item.fmt & HDF_JUSTIFYMASK;
            Qt::Alignment h = justify == HDF_RIGHT ? Qt::AlignRight
                : justify == HDF_CENTER            ? Qt::AlignHCenter
                                                   : Qt::AlignLeft;
            return QVariant::fromValue(int(h | Qt::AlignVCenter));
        }
        return QVariant();
    }
    void BeginInsert(int pos) { beginInsertColumns(QModelIndex(), pos, pos); }
    void EndInsert() { endInsertColumns(); }
    void BeginRemove(int pos) { beginRemoveColumns(QModelIndex(), pos, pos); }
    void EndRemove() { endRemoveColumns(); }
    // Makes the view re-read one section's text and alignment after OnSetItem has changed the item
    // in place.
    void Changed(int pos) { emit headerDataChanged(Qt::Horizontal, pos, pos); }

private:
    CHeaderCtrl* m_pOwner;
};

// The toolkit's header, with the mouse turned into the header's notifications.
class CHeaderWidget : public QHeaderView {
public:
    CHeaderWidget(CHeaderCtrl* owner, QWidget* parent)
        : QHeaderView(Qt::Horizontal, parent)
        , m_pOwner(owner)
        , m_model(owner)
    {
        setModel(&m_model);
        // A minimum of 0 lets a width of 0, from HDI_WIDTH or from dragging a divider fully left,
        // stand as given.
        setMinimumSectionSize(0);
        setStretchLastSection(false);
        setCascadingSectionResizes(false);
        setHighlightSections(false);
        setSortIndicatorShown(false);
        setFirstSectionMovable(true);
        setSectionResizeMode(QHeaderView::Interactive);
        setTextElideMode(Qt::ElideRight);
        setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // The right button is handled by RightClick (NM_RCLICK, then WM_CONTEXTMENU) instead of a
        // toolkit context menu.
        setContextMenuPolicy(Qt::PreventContextMenu);
        // mouseReleaseEvent resets m_nClicked to -1 before the base release runs, so a value here
        // afterwards means this release clicked that section.
        connect(this, &QHeaderView::sectionClicked, this, [this](int logical) { m_nClicked = logical; });
        // Moves made by ApplyOrder or by the undo in mouseReleaseEvent set m_bApplying and are not
        // recorded; only a move by the user's drag is.
        connect(this, &QHeaderView::sectionMoved, this, [this](int logical, int from, int to) {
            if (!m_bApplying)
                m_moved = { logical, from, to };
        });
    }

    CHeaderModel& Model() { return m_model; }
    // Puts the items in this display order (item indexes left to right), without notifications.
    void ApplyOrder(const std::vector<int>& order)
    {
        m_bApplying = true;
        for (int v = 0; v < static_cast<int>(order.size()); ++v) {
            int current = visualIndex(order[static_cast<size_t>(v)]);
            if (current >= 0 && current != v)
                moveSection(current, v);
        }
        m_bApplying = false;
    }
    std::vector<int> Order() const
    {
        std::vector<int> order;
        for (int v = 0; v < count(); ++v)
            order.push_back(logicalIndex(v));
        return order;
    }
    // The item whose right edge (in header coordinates) is within the grip margin of x; the
    // rightmost one when several are (items of no width); -1 when none is.
    int DividerAt(int x) const
    {
        // The loop does not stop at a hit, so the last match, the rightmost, wins. Example: grip 4
        // and a right edge at 100 give hits for x from 96 to 103. x is in unscrolled header
        // coordinates; callers add offset().
        int grip = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
        int found = -1;
        for (int v = 0; v < count(); ++v) {
            int logical = logicalIndex(v);
            int right = sectionPosition(logical) + sectionSize(logical);
            if (x >= right - grip && x < right + grip)
                found = logical;
        }
        return found;
    }

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override
    {
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        if (logicalIndex < 0 || logicalIndex >= static_cast<int>(m_pOwner->m_items.size()))
            return;
        int fmt = m_pOwner->m_items[static_cast<size_t>(logicalIndex)].fmt;
        // HDF_SORTUP wins when both sort flags are set.
        option->sortIndicator = (fmt & HDF_SORTUP) ? QStyleOptionHeader::SortUp
            : (fmt & HDF_SORTDOWN)                 ? QStyleOptionHeader::SortDown
                                                   : QStyleOptionHeader::None;
    }

    void mousePressEvent(QMouseEvent* e) override
    {
        // Each press starts with no release to swallow; divider presses, right presses and double
        // clicks on a divider set it again.
        m_bEatRelease = false;
        // The scroll offset is added so x is comparable with sectionPosition in DividerAt.
        int x = e->position().toPoint().x() + offset();
        if (e->button() == Qt::RightButton) {
            m_bEatRelease = true;
            return;
        }
        if (e->button() != Qt::LeftButton) {
            QHeaderView::mousePressEvent(e);
            return;
        }
        int divider = DividerAt(x);
        // A press on a divider never reaches the base class, so the toolkit's own resizing never
        // runs; resizing goes through the notifications below. The release is swallowed even when
        // the parent refuses HDN_BEGINTRACK.
        if (divider >= 0) {
            m_bEatRelease = true;
            HDITEM item;
            item.mask = HDI_WIDTH;
            item.cxy = sectionSize(divider);
            if (m_pOwner->Notify(HDN_BEGINTRACK, divider, &item))
                return;
            m_nTrack = divider;
            m_nTrackStartX = x;
            m_nTrackStartWidth = sectionSize(divider);
            return;
        }
        // A press on an item is recorded for drag detection and passed on, so the base class can
        // report a click or start moving the section.
        m_pressPos = e->position().toPoint();
        m_nPressed = logicalIndexAt(e->position().toPoint());
        m_bDragAnnounced = false;
        m_bDragRefused = false;
        QHeaderView::mousePressEvent(e);
    }

    void mouseMoveEvent(QMouseEvent* e) override
    {
        int x = e->position().toPoint().x() + offset();
        if (m_nTrack >= 0) {
            // The new width is the start width plus the distance moved, floored at 0. Example:
            // start width 80 at x 200; x 170 gives 50 and x 100 gives 0.
            int width = std::max(0, m_nTrackStartWidth + x - m_nTrackStartX);
            HDITEM item;
            item.mask = HDI_WIDTH;
            item.cxy = width;
            m_pOwner->Notify(HDN_TRACK, m_nTrack, &item);
            // A refusal keeps the old width for this move only; the next move asks again.
            if (m_pOwner->Notify(HDN_ITEMCHANGING, m_nTrack, &item))
                return;
            resizeSection(m_nTrack, width);
            m_pOwner->Notify(HDN_ITEMCHANGED, m_nTrack, &item);
            return;
        }
        // HDN_BEGINDRAG is sent once per press, after the mouse has travelled the toolkit's
        // start-drag distance, with iOrder the pressed item's current display position. After a
        // refusal the base class sees no more moves, so the section stays put.
        if ((e->buttons() & Qt::LeftButton) && m_nPressed >= 0 && sectionsMovable() && !m_bDragAnnounced
            && (e->position().toPoint() - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
            m_bDragAnnounced = true;
            HDITEM item;
            item.mask = HDI_ORDER;
            item.iOrder = visualIndex(m_nPressed);
            m_bDragRefused = m_pOwner->Notify(HDN_BEGINDRAG, m_nPressed, &item) != 0;
        }
        if (m_bDragRefused)
            return;
        QHeaderView::mouseMoveEvent(e);
    }

    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (m_nTrack >= 0) {
            HDITEM item;
            item.mask = HDI_WIDTH;
            item.cxy = sectionSize(m_nTrack);
            int track = m_nTrack;
            // Tracking is cleared before HDN_ENDTRACK, so it has ended whatever the parent's
            // handler does.
            m_nTrack = -1;
            m_pOwner->Notify(HDN_ENDTRACK, track, &item);
            return;
        }
        // A swallowed release does nothing more unless it is the right button's.
        if (m_bEatRelease) {
            m_bEatRelease = false;
            if (e->button() == Qt::RightButton)
                RightClick(e->globalPosition().toPoint());
            return;
        }
        // A refused drag's release does not reach the base class, so it yields neither a click nor
        // a move.
        if (m_bDragRefused) {
            m_bDragRefused = false;
            m_nPressed = -1;
            return;
        }
        // Both are reset before the base release, whose sectionClicked and sectionMoved signals
        // fill them again; afterwards they show what this release did.
        m_nClicked = -1;
        m_moved = { -1, -1, -1 };
        QHeaderView::mouseReleaseEvent(e);
        m_nPressed = -1;
        // The parent's HDN_ENDDRAG handler may destroy the widget, and the pointer tells whether
        // it still exists.
        QPointer<CHeaderWidget> self(this);
        if (m_moved.logical >= 0) {
            // The base class has already moved the section. The new order is saved, the move
            // undone without being recorded, and the parent asked with HDN_ENDDRAG (iOrder the
            // target position). A zero answer reapplies the saved order; a nonzero one leaves the
            // old order. A release that moved a section reports no HDN_ITEMCLICK.
            Move moved = m_moved;
            // The order changes only once the parent has agreed.
            std::vector<int> after = Order();
            m_bApplying = true;
            moveSection(moved.to, moved.from);
            m_bApplying = false;
            HDITEM item;
            item.mask = HDI_ORDER;
            item.iOrder = moved.to;
            if (!m_pOwner->Notify(HDN_ENDDRAG, moved.logical, &item) && self)
                ApplyOrder(after);
        } else if (m_nClicked >= 0) {
            // nButton 0 is the left button.
            m_pOwner->Notify(HDN_ITEMCLICK, m_nClicked, nullptr, 0);
        }
    }

    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton)
            return;
        int x = e->position().toPoint().x() + offset();
        int divider = DividerAt(x);
        // A double click on a divider reports only HDN_DIVIDERDBLCLICK and swallows the release
        // that follows.
        if (divider >= 0) {
            m_bEatRelease = true;
            m_pOwner->Notify(HDN_DIVIDERDBLCLICK, divider, nullptr);
            return;
        }
        int item = logicalIndexAt(e->position().toPoint());
        if (item >= 0)
            m_pOwner->Notify(HDN_ITEMDBLCLICK, item, nullptr);
        // The second press of the double click counts as a press for the click that follows.
        mousePressEvent(e);
    }

private:
    // NM_RCLICK goes to the parent first; when there is no parent or the parent answers 0, the
    // header sends itself WM_CONTEXTMENU with the screen position, as long as its window still
    // exists.
    void RightClick(QPoint global)
    {
        NMHDR hdr;
        hdr.hwndFrom = m_pOwner->GetSafeHwnd();
        hdr.idFrom = static_cast<UINT_PTR>(m_pOwner->GetDlgCtrlID());
        hdr.code = NM_RCLICK;
        CWnd* parent = m_pOwner->GetParent();
        LRESULT answer = parent ? parent->SendMessage(WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr)) : 0;
        if (answer == 0 && m_pOwner->GetSafeHwnd())
            m_pOwner->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_pOwner->GetSafeHwnd()),
                MAKEPOINTLPARAM(global.x(), global.y()));
    }

    struct Move {
        int logical;
        int from;
        int to;
    };
    CHeaderCtrl* m_pOwner;
    CHeaderModel m_model;
    // True while the code itself moves sections, so sectionMoved is not taken as a user drag.
    bool m_bApplying = false;
    bool m_bEatRelease = false;
    // The item whose divider is being dragged; -1 when none is.
    int m_nTrack = -1;
    int m_nTrackStartX = 0;
    int m_nTrackStartWidth = 0;
    // The item under the last left press that was not on a divider; -1 after the release.
    int m_nPressed = -1;
    QPoint m_pressPos;
    bool m_bDragAnnounced = false;
    bool m_bDragRefused = false;
    int m_nClicked = -1;
    Move m_moved { -1, -1, -1 };
};

CHeaderCtrl::CHeaderCtrl() = default;

CHeaderCtrl::~CHeaderCtrl()
{
    // The toolkit's header reads the items while it goes.
    if (CHeaderWidget* w = Widget())
        w->setModel(nullptr);
}

BOOL CHeaderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // A header has no window text, so the text is empty.
    return CreateWindowOfKind(u"", dwStyle, &rect, pParentWnd, nID);
}

QWidget* CHeaderCtrl::CreateWidget(QWidget* parentWidget)
{
    auto* header = new CHeaderWidget(this, parentWidget);
    // HDS_BUTTONS makes sections clickable and HDS_DRAGDROP movable; WM_STYLECHANGED applies both
    // again when the style changes.
    header->setSectionsClickable((m_dwStyle & HDS_BUTTONS) != 0);
    header->setSectionsMovable((m_dwStyle & HDS_DRAGDROP) != 0);
    return header;
}

CHeaderWidget* CHeaderCtrl::Widget() const
{
    return static_cast<CHeaderWidget*>(GetSafeWidget());
}

void CHeaderCtrl::SetHeight(int nHeight)
{
    // The height is kept even without a widget, and GetHeight prefers it when positive; otherwise
    // the widget's size hint is used, and 0 when there is no widget.
    m_nHeight = nHeight;
    if (CHeaderWidget* w = Widget())
        w->setFixedHeight(nHeight);
}

int CHeaderCtrl::GetHeight() const
{
    if (m_nHeight > 0)
        return m_nHeight;
    CHeaderWidget* w = Widget();
    return w ? w->sizeHint().height() : 0;
}

void CHeaderCtrl::SetScrollOffset(int x)
{
    // Shifts the sections to follow a scrolled list; mouse handling adds the same offset back to
    // x.
    if (CHeaderWidget* w = Widget())
        w->setOffset(x);
}

LRESULT CHeaderCtrl::Notify(UINT nCode, int nItem, HDITEM* pItem, int nButton)
{
    // Without a parent or a window nothing is sent and 0 comes back, which every caller here takes
    // as consent.
    CWnd* parent = GetParent();
    if (!parent || !GetSafeHwnd())
        return 0;
    NMHEADER nm;
    nm.hdr.hwndFrom = GetSafeHwnd();
    nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    nm.hdr.code = nCode;
    nm.iItem = nItem;
    nm.iButton = nButton;
    // pitem points at the caller's HDITEM, which lives only for the duration of this send.
    nm.pitem = pItem;
    return parent->SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

LRESULT CHeaderCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case HDM_GETITEMCOUNT:
        // -1 when the window does not exist.
        return GetSafeHwnd() ? static_cast<LRESULT>(m_items.size()) : -1;
    case HDM_INSERTITEM:
        return OnInsertItem(static_cast<int>(wParam), reinterpret_cast<const HDITEM*>(lParam));
    case HDM_DELETEITEM:
        return OnDeleteItem(static_cast<int>(wParam));
    case HDM_GETITEM:
        return OnGetItem(static_cast<int>(wParam), reinterpret_cast<HDITEM*>(lParam));
    case HDM_SETITEM:
        return OnSetItem(static_cast<int>(wParam), reinterpret_cast<const HDITEM*>(lParam));
    case HDM_GETITEMRECT:
        return OnGetItemRect(static_cast<int>(wParam), reinterpret_cast<RECT*>(lParam));
    case HDM_GETORDERARRAY:
        return OnGetOrderArray(static_cast<int>(wParam), reinterpret_cast<int*>(lParam));
    case HDM_SETORDERARRAY:
        return OnSetOrderArray(static_cast<int>(wParam), reinterpret_cast<const int*>(lParam));
    case HDM_ORDERTOINDEX: {
        CHeaderWidget* w = Widget();
        int order = static_cast<int>(wParam);
        // -1 for a display position outside 0 to count-1.
        return w && order >= 0 && order < w->count() ? w->logicalIndex(order) : -1;
    }
    case HDM_HITTEST:
        return OnHitTest(reinterpret_cast<HDHITTESTINFO*>(lParam));
    case HDM_SETIMAGELIST: {
        // The handle is only stored and returned here; the previous one is the result.
        auto old = reinterpret_cast<LRESULT>(m_hImageList);
        m_hImageList = reinterpret_cast<HIMAGELIST>(lParam);
        return old;
    }
    case HDM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(m_hImageList);
    case WM_STYLECHANGED:
        if (CHeaderWidget* w = Widget()) {
            w->setSectionsClickable((m_dwStyle & HDS_BUTTONS) != 0);
            w->setSectionsMovable((m_dwStyle & HDS_DRAGDROP) != 0);
        }
        return 0;
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

LRESULT CHeaderCtrl::OnInsertItem(int nPos, const HDITEM* phdi)
{
    CHeaderWidget* w = Widget();
    if (!w || !phdi || nPos < 0)
        return -1;
    int count = static_cast<int>(m_items.size());
    // A position past the end appends. Example: with 3 items, nPos 7 becomes 3.
    nPos = std::min(nPos, count);
    Item item;
    if (phdi->mask & HDI_TEXT)
        item.strText = phdi->pszText && phdi->pszText != LPSTR_TEXTCALLBACK ? CString(phdi->pszText) : CString();
    if (phdi->mask & HDI_FORMAT)
        item.fmt = phdi->fmt;
    if (phdi->mask & HDI_LPARAM)
        item.lParam = phdi->lParam;
    if (phdi->mask & HDI_IMAGE)
        item.iImage = phdi->iImage;
    // Without HDI_WIDTH the width is the text's width in the header's font plus 12 pixels.
    int width = (phdi->mask & HDI_WIDTH) ? std::max(0, phdi->cxy)
                                         : QFontMetrics(w->font()).horizontalAdvance(ToQString(item.strText)) + 12;
    // The display position is clamped to 0 to count, the number of items before the insertion.
    int order = (phdi->mask & HDI_ORDER) ? std::clamp(phdi->iOrder, 0, count) : nPos;

    // The display order afterwards, in the new item indexes.
    std::vector<int> desired;
    // The view's indexes shift once the model inserts, so the wanted order is built in post-insert
    // indexes. Example: view {1,0,2}, nPos 1, order 0: indexes from 1 up shift to give {2,0,3},
    // then 1 goes in front, {1,2,0,3}.
    for (int logical : w->Order())
        desired.push_back(logical >= nPos ? logical + 1 : logical);
    desired.insert(desired.begin() + order, nPos);

    w->Model().BeginInsert(nPos);
    m_items.insert(m_items.begin() + nPos, item);
    w->Model().EndInsert();
    // The width and order are applied only after EndInsert, once the section exists.
    w->resizeSection(nPos, width);
    w->ApplyOrder(desired);
    return nPos;
}

LRESULT CHeaderCtrl::OnDeleteItem(int nPos)
{
    CHeaderWidget* w = Widget();
    if (!w || nPos < 0 || nPos >= static_cast<int>(m_items.size()))
        return FALSE;
    // No notification is sent; the view keeps the others' relative order.
    w->Model().BeginRemove(nPos);
    m_items.erase(m_items.begin() + nPos);
    w->Model().EndRemove();
    return TRUE;
}

LRESULT CHeaderCtrl::OnGetItem(int nPos, HDITEM* phdi) const
{
    CHeaderWidget* w = Widget();
    if (!w || !phdi || nPos < 0 || nPos >= static_cast<int>(m_items.size()))
        return FALSE;
    const Item& item = m_items[static_cast<size_t>(nPos)];
    if (phdi->mask & HDI_WIDTH)
        phdi->cxy = w->sectionSize(nPos);
    if (phdi->mask & HDI_TEXT) {
        if (phdi->pszText && phdi->cchTextMax > 0) {
            // The text is cut to fit with its terminator. Example: "Name" with cchTextMax 3 gives
            // "Na". Nothing is written when the buffer is null or cchTextMax is 0.
            int n = std::min(item.strText.GetLength(), phdi->cchTextMax - 1);
            std::copy(item.strText.GetString(), item.strText.GetString() + n, phdi->pszText);
            phdi->pszText[n] = 0;
        }
    }
    if (phdi->mask & HDI_FORMAT)
        phdi->fmt = item.fmt;
    if (phdi->mask & HDI_LPARAM)
        phdi->lParam = item.lParam;
    if (phdi->mask & HDI_IMAGE)
        phdi->iImage = item.iImage;
    if (phdi->mask & HDI_ORDER)
        phdi->iOrder = w->visualIndex(nPos);
    return TRUE;
}

LRESULT CHeaderCtrl::OnSetItem(int nPos, const HDITEM* phdi)
{
    CHeaderWidget* w = Widget();
    if (!w || !phdi || nPos < 0 || nPos >= static_cast<int>(m_items.size()))
        return FALSE;
    // The parent gets a copy of the request, so its handler cannot alter the caller's structure.
    HDITEM change = *phdi;
    if (Notify(HDN_ITEMCHANGING, nPos, &change))
        return FALSE;
    // The parent's HDN_ITEMCHANGING handler may destroy the widget or delete items, so both are
    // checked again before the item is touched.
    QPointer<CHeaderWidget> guard(w);
    if (!guard || nPos >= static_cast<int>(m_items.size()))
        return FALSE;
    Item& item = m_items[static_cast<size_t>(nPos)];
    if (phdi->mask & HDI_TEXT)
        item.strText = phdi->pszText && phdi->pszText != LPSTR_TEXTCALLBACK ? CString(phdi->pszText) : CString();
    if (phdi->mask & HDI_FORMAT)
        item.fmt = phdi->fmt;
    if (phdi->mask & HDI_LPARAM)
        item.lParam = phdi->lParam;
    if (phdi->mask & HDI_IMAGE)
        item.iImage = phdi->iImage;
    if (phdi->mask & HDI_WIDTH)
        w->resizeSection(nPos, std::max(0, phdi->cxy));
    if (phdi->mask & HDI_ORDER) {
        // The item is taken out of the order and put back at the clamped position. Example:
        // {0,1,2} with item 0 to iOrder 2 gives {1,2}, then {1,2,0}.
        std::vector<int> order = w->Order();
        order.erase(std::find(order.begin(), order.end(), nPos));
        int to = std::clamp(phdi->iOrder, 0, static_cast<int>(order.size()));
        order.insert(order.begin() + to, nPos);
        w->ApplyOrder(order);
    }
    w->Model().Changed(nPos);
    w->viewport()->update();
    Notify(HDN_ITEMCHANGED, nPos, &change);
    return TRUE;
}

LRESULT CHeaderCtrl::OnGetItemRect(int nPos, RECT* prc) const
{
    CHeaderWidget* w = Widget();
    if (!w || !prc || nPos < 0 || nPos >= static_cast<int>(m_items.size()))
        return FALSE;
    // The rectangle is in unscrolled header coordinates (the offset is not subtracted) and is as
    // tall as GetHeight.
    int left = w->sectionPosition(nPos);
    *prc = RECT { left, 0, left + w->sectionSize(nPos), GetHeight() };
    return TRUE;
}

LRESULT CHeaderCtrl::OnGetOrderArray(int nCount, int* piArray) const
{
    CHeaderWidget* w = Widget();
    // nCount must equal the item count exactly; nothing is copied otherwise.
    if (!w || !piArray || nCount != static_cast<int>(m_items.size()))
        return FALSE;
    std::vector<int> order = w->Order();
    std::copy(order.begin(), order.end(), piArray);
    return TRUE;
}

LRESULT CHeaderCtrl::OnSetOrderArray(int nCount, const int* piArray)
{
    CHeaderWidget* w = Widget();
    int count = static_cast<int>(m_items.size());
    if (!w || !piArray || nCount != count)
        return FALSE;
    std::vector<int> order(piArray, piArray + nCount);
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    // Only a permutation of 0 to count-1 is accepted. Example: {0,0,2} sorts to {0,0,2}, whose
    // second entry is not 1, so it fails. No notification is sent.
    for (int i = 0; i < count; ++i)
        if (sorted[static_cast<size_t>(i)] != i)
            return FALSE;
    w->ApplyOrder(order);
    w->viewport()->update();
    return TRUE;
}

LRESULT CHeaderCtrl::OnHitTest(HDHITTESTINFO* pInfo) const
{
    CHeaderWidget* w = Widget();
    if (!w || !pInfo)
        return -1;
    pInfo->iItem = -1;
    int x = pInfo->pt.x, y = pInfo->pt.y;
    int total = w->length();
    // Checks run in order: outside the height, left of 0, on a divider, past the last section,
    // then on an item. A divider therefore wins even slightly past the last section's right edge.
    if (y < 0 || y >= GetHeight()) {
        pInfo->flags = y < 0 ? HHT_ABOVE : HHT_BELOW;
        return -1;
    }
    if (x < 0) {
        pInfo->flags = HHT_TOLEFT;
        return -1;
    }
    int divider = w->DividerAt(x);
    if (divider >= 0) {
        pInfo->flags = HHT_ONDIVIDER;
        pInfo->iItem = divider;
        return divider;
    }
    if (x >= total) {
        pInfo->flags = HHT_NOWHERE;
        return -1;
    }
    int v = w->visualIndexAt(x - w->offset());
    pInfo->iItem = v >= 0 ? w->logicalIndex(v) : -1;
    pInfo->flags = pInfo->iItem >= 0 ? HHT_ONHEADER : HHT_NOWHERE;
    return pInfo->iItem;
}

// Each wrapper goes through SendMessage so the message passes the window's message handling before
// DefWindowProc; const wrappers cast const away only to send.
int CHeaderCtrl::GetItemCount() const
{
    return static_cast<int>(const_cast<CHeaderCtrl*>(this)->SendMessage(HDM_GETITEMCOUNT));
}

int CHeaderCtrl::InsertItem(int nPos, HDITEM* phdi)
{
    return static_cast<int>(SendMessage(HDM_INSERTITEM, static_cast<WPARAM>(nPos), reinterpret_cast<LPARAM>(phdi)));
}

BOOL CHeaderCtrl::DeleteItem(int nPos)
{
    return static_cast<BOOL>(SendMessage(HDM_DELETEITEM, static_cast<WPARAM>(nPos)));
}

BOOL CHeaderCtrl::GetItem(int nPos, HDITEM* pHeaderItem) const
{
    return static_cast<BOOL>(const_cast<CHeaderCtrl*>(this)->SendMessage(
        HDM_GETITEM, static_cast<WPARAM>(nPos), reinterpret_cast<LPARAM>(pHeaderItem)));
}

BOOL CHeaderCtrl::SetItem(int nPos, HDITEM* pHeaderItem)
{
    return static_cast<BOOL>(
        SendMessage(HDM_SETITEM, static_cast<WPARAM>(nPos), reinterpret_cast<LPARAM>(pHeaderItem)));
}

BOOL CHeaderCtrl::GetItemRect(int nIndex, LPRECT lpRect) const
{
    return static_cast<BOOL>(const_cast<CHeaderCtrl*>(this)->SendMessage(
        HDM_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect)));
}

BOOL CHeaderCtrl::GetOrderArray(LPINT piArray, int iCount) const
{
    return static_cast<BOOL>(const_cast<CHeaderCtrl*>(this)->SendMessage(
        HDM_GETORDERARRAY, static_cast<WPARAM>(iCount), reinterpret_cast<LPARAM>(piArray)));
}

BOOL CHeaderCtrl::SetOrderArray(int iCount, LPINT piArray)
{
    return static_cast<BOOL>(
        SendMessage(HDM_SETORDERARRAY, static_cast<WPARAM>(iCount), reinterpret_cast<LPARAM>(piArray)));
}

int CHeaderCtrl::OrderToIndex(int nOrder) const
{
    return static_cast<int>(const_cast<CHeaderCtrl*>(this)->SendMessage(HDM_ORDERTOINDEX, static_cast<WPARAM>(nOrder)));
}

int CHeaderCtrl::HitTest(LPHDHITTESTINFO pHeaderHitTestInfo)
{
    return static_cast<int>(SendMessage(HDM_HITTEST, 0, reinterpret_cast<LPARAM>(pHeaderHitTestInfo)));
}

CImageList* CHeaderCtrl::SetImageList(CImageList* pImageList)
{
    // A null list sends a null handle; the result is the list wrapping the previous handle.
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(
        HDM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(pImageList ? pImageList->GetSafeHandle() : nullptr))));
}

CImageList* CHeaderCtrl::GetImageList() const
{
    return CImageList::FromHandle(
        reinterpret_cast<HIMAGELIST>(const_cast<CHeaderCtrl*>(this)->SendMessage(HDM_GETIMAGELIST)));
}

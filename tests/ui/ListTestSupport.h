// The list-view control under test: a parent window that records the list's notifications and
// answers its text requests, and a list laid out with fixed metrics (characters 6 pixels wide,
// rows 16 high, a header 20 high) in a 300 by 200 window without a border.
#pragma once

#include "platform/ui/ListCtrl.h"
#include "platform/ui/Wnd.h"
#include "tests/ui/TestUi.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

namespace testui {

inline std::u16string U16(int n)
{
    std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
}

struct ListNote {
    UINT code = 0;
    int item = -1;
    int subItem = 0;
    UINT newState = 0;
    UINT oldState = 0;
    UINT changed = 0;
    LPARAM lParam = 0;
};

class CListParent : public CWnd {
public:
    std::vector<ListNote> m_notes;
    // Text requests: the item, the sub-item and the LPARAM they came with.
    std::vector<ListNote> m_requests;
    // Answers a text request with "r<item>c<sub>" unless switched off.
    bool m_bAnswerTexts = true;
    // The answer to other notifications (null: 0).
    std::function<LRESULT(NMHDR*)> m_answer;
    std::vector<CWnd*> m_contextFrom;
    std::vector<CPoint> m_contextAt;
    std::vector<DRAWITEMSTRUCT> m_drawn;

    std::vector<UINT> Codes() const
    {
        std::vector<UINT> codes;
        for (const ListNote& n : m_notes)
            codes.push_back(n.code);
        return codes;
    }
    std::vector<ListNote> NotesOf(UINT code) const
    {
        std::vector<ListNote> out;
        for (const ListNote& n : m_notes)
            if (n.code == code)
                out.push_back(n);
        return out;
    }

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        if (CWnd::OnNotify(wParam, lParam, pResult))
            return TRUE;
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        if (hdr->code == LVN_GETDISPINFO) {
            auto* info = reinterpret_cast<NMLVDISPINFO*>(lParam);
            m_requests.push_back(
                { hdr->code, info->item.iItem, info->item.iSubItem, 0, 0, info->item.mask, info->item.lParam });
            if (m_bAnswerTexts && (info->item.mask & LVIF_TEXT) && info->item.pszText && info->item.cchTextMax > 0) {
                std::u16string text = u"r" + U16(info->item.iItem) + u"c" + U16(info->item.iSubItem);
                size_t n = std::min(text.size(), static_cast<size_t>(info->item.cchTextMax - 1));
                std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), info->item.pszText);
                info->item.pszText[n] = 0;
            }
            *pResult = 0;
            return TRUE;
        }
        ListNote note;
        note.code = hdr->code;
        if (hdr->code == LVN_ITEMCHANGED || hdr->code == LVN_ITEMCHANGING || hdr->code == LVN_DELETEITEM
            || hdr->code == LVN_INSERTITEM || hdr->code == LVN_COLUMNCLICK || hdr->code == LVN_DELETEALLITEMS) {
            auto* nm = reinterpret_cast<NMLISTVIEW*>(lParam);
            note.item = nm->iItem;
            note.subItem = nm->iSubItem;
            note.newState = nm->uNewState;
            note.oldState = nm->uOldState;
            note.changed = nm->uChanged;
            note.lParam = nm->lParam;
        } else if (hdr->code == NM_CLICK || hdr->code == NM_DBLCLK || hdr->code == NM_RCLICK
            || hdr->code == LVN_ITEMACTIVATE) {
            auto* nm = reinterpret_cast<NMITEMACTIVATE*>(lParam);
            note.item = nm->iItem;
            note.subItem = nm->iSubItem;
            note.newState = nm->uNewState;
            note.lParam = nm->lParam;
        }
        m_notes.push_back(note);
        *pResult = m_answer ? m_answer(hdr) : 0;
        return TRUE;
    }
    void OnContextMenu(CWnd* pWnd, CPoint pos) override
    {
        m_contextFrom.push_back(pWnd);
        m_contextAt.push_back(pos);
    }
};

constexpr int kCharWidth = 6;
constexpr int kRowHeight = 16;
constexpr int kHeaderHeight = 20;

template <class TList = CListCtrl> struct ListFixture {
    CListParent parent;
    TList list;

    explicit ListFixture(DWORD style = LVS_REPORT, DWORD exStyle = 0, RECT rc = RECT { 0, 0, 300, 200 })
    {
        EXPECT_TRUE(parent.Create(u"parent", WS_OVERLAPPED | WS_VISIBLE, RECT { 0, 0, 400, 300 }, nullptr, 0));
        EXPECT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | style, rc, &parent, 100));
        list.SetMetrics(std::make_shared<CFixedListMetrics>(kCharWidth, kRowHeight, kHeaderHeight));
        if (exStyle)
            list.SetExtendedStyle(exStyle);
    }
    // Columns "A", "B", "C" ... of the widths given.
    void Columns(std::initializer_list<int> widths)
    {
        char16_t title[2] = { u'A', 0 };
        int i = 0;
        for (int w : widths) {
            title[0] = static_cast<char16_t>(u'A' + i);
            list.InsertColumn(i++, title, LVCFMT_LEFT, w);
        }
    }
    // Items "item 0", "item 1" ... with LPARAM 100 + index.
    void Items(int count)
    {
        for (int i = 0; i < count; ++i) {
            std::u16string text = u"item " + U16(i);
            list.InsertItem(LVIF_TEXT | LVIF_PARAM, i, text.c_str(), 0, 0, 0, 100 + i);
        }
    }
    QWidget* Viewport() { return static_cast<QAbstractScrollArea*>(list.GetSafeWidget())->viewport(); }
    // A client point as a point of the viewport (the header lies above it).
    QPoint At(int x, int y) { return QPoint(x, y - kHeaderHeight); }
    std::vector<int> Selected()
    {
        std::vector<int> out;
        for (int i = list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = list.GetNextItem(i, LVNI_SELECTED))
            out.push_back(i);
        return out;
    }
};

// Drags the thumb of a vertical scroll bar as a user does: a press on the thumb, moves to where
// its middle lies at `fraction` of the way down the groove, a release there.
inline void DragThumb(QScrollBar* bar, double fraction)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    QStyle* style = bar->style();
    const QRect groove = style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, bar);
    const QRect thumb = style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
    const QPoint from = thumb.center();
    const int span = groove.height() - thumb.height();
    const QPoint to(from.x(), groove.top() + thumb.height() / 2 + static_cast<int>(span * fraction));
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= 4; ++step) {
        const QPoint at(from.x(), from.y() + (to.y() - from.y()) * step / 4);
        QMouseEvent move(QEvent::MouseMove, at, bar->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &move);
    }
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, to);
}

} // namespace testui

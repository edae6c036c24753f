// The list's part in label editing: the parent hears the end of an edit once, with the edited text
// or, after Escape, with none; the label changes only when the parent accepts, and then through
// the item store.
#include "platform/ui/Edit.h"
#include "platform/ui/MessageLoop.h"
#include "tests/controls/ListBaseFixture.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace testlist;

namespace {

struct EndSeen {
    bool hasText = false;
    CString text;
};

struct EditCase {
    const char* what;
    Qt::Key endKey;
    LRESULT answer;
    bool hasText;
    const char16_t* label;
};

TEST(ListLabelEditTest, TheParentDecidesOnTheEditedText)
{
    const EditCase cases[] = {
        { "Enter, accepted", Qt::Key_Return, 1, true, u"renamed" },
        { "Enter, refused", Qt::Key_Return, 0, true, u"item 1" },
        { "Escape", Qt::Key_Escape, 1, false, u"item 1" },
    };
    for (const EditCase& c : cases) {
        ListFixture<CListCtrlEx> f(LVS_REPORT | LVS_EDITLABELS);
        f.list.InsertColumn(0, u"A", LVCFMT_LEFT, 80);
        f.Items(3);
        testui::ShowActive(f.parent.GetSafeWidget());
        f.list.SetFocus();
        std::vector<EndSeen> ends;
        f.parent.m_answer = [&](NMHDR* h) -> LRESULT {
            if (h->code != LVN_ENDLABELEDIT)
                return 0;
            auto* info = reinterpret_cast<NMLVDISPINFO*>(h);
            ends.push_back({ info->item.pszText != nullptr, info->item.pszText ? CString(info->item.pszText) : CString() });
            return c.answer;
        };
        CEdit* edit = f.list.EditLabel(1);
        ASSERT_NE(edit, nullptr) << c.what;
        QTest::keyClick(edit->GetSafeWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit->GetSafeWidget(), "renamed");
        QTest::keyClick(edit->GetSafeWidget(), c.endKey);
        AfxPumpMessages();
        ASSERT_EQ(ends.size(), 1u) << c.what;
        EXPECT_EQ(ends[0].hasText, c.hasText) << c.what;
        if (c.hasText) {
            EXPECT_EQ(ends[0].text, CString(u"renamed")) << c.what;
        }
        EXPECT_EQ(f.list.GetItemText(1, 0), CString(c.label)) << c.what;
    }
}

} // namespace

// The check combo boxes on real widgets: the joined text, SetText, WM_GETTEXT into short buffers,
// clicks in the open list, and the All entry of the grid's find combo with the value it reports.
#include "controls/CatiListFindCombo.h"
#include "controls/CheckComboBox.h"
#include "tests/controls/EditorTestSupport.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QPointer>

using testcontrols::EditorHost;

namespace {

// A box with the entries given, in a shown window.
template <class TBox> struct BoxHost {
    EditorHost host;
    TBox* box;
    explicit BoxHost(std::initializer_list<const char16_t*> entries, TBox* made = new TBox)
        : box(made)
    {
        EXPECT_TRUE(box->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL, RECT { 10, 10, 160, 30 }, &host.list, 11));
        for (const char16_t* entry : entries)
            box->AddString(entry);
    }
    std::vector<int> Checks()
    {
        std::vector<int> out;
        for (int i = 0; i < box->GetCount(); ++i)
            out.push_back(box->GetCheck(i));
        return out;
    }
};

CString GetTextOf(CWnd& wnd, int bufferSize, LRESULT* pLength)
{
    std::vector<char16_t> buffer(static_cast<size_t>(std::max(bufferSize, 1)), u'#');
    *pLength = wnd.SendMessage(WM_GETTEXT, static_cast<WPARAM>(bufferSize), reinterpret_cast<LPARAM>(buffer.data()));
    return CString(buffer.data());
}

} // namespace

TEST(CheckComboBoxTest, TheTickedEntriesJoinedAndSetText)
{
    struct CPlainBox : CCheckComboBox {
        void PostNcDestroy() override { }
    };
    CPlainBox plain;
    BoxHost<CCheckComboBox> f({ u"A", u" B ", u"C", u"ab", u"b", u"x;y" }, &plain);
    EXPECT_EQ(f.box->GetWindowText(), CString());
    for (int i : { 0, 1, 2 })
        f.box->SetCheck(i, true, false);
    EXPECT_EQ(f.box->GetWindowText(), CString(u"A; B; C"));
    LRESULT length = 0;
    EXPECT_EQ(GetTextOf(*f.box, 64, &length), CString(u"A; B; C"));
    EXPECT_EQ(length, 7);
    EXPECT_EQ(f.box->SendMessage(WM_GETTEXTLENGTH), 7);
    // A short buffer takes what fits and a terminator; the answer is still the whole length.
    EXPECT_EQ(GetTextOf(*f.box, 4, &length), CString(u"A; "));
    EXPECT_EQ(length, 7);
    EXPECT_EQ(f.box->SendMessage(WM_GETTEXT, 0, 0), 0);

    struct Case {
        const char16_t* text;
        std::vector<int> checks;
    };
    const Case cases[] = {
        { u"B; C", { 0, 1, 1, 0, 0, 0 } },
        { u"A; B; C", { 1, 1, 1, 0, 0, 0 } }, // what the box itself wrote
        { u"ab", { 0, 0, 0, 1, 0, 0 } }, // "b" is not named by "ab"
        { u" b ;A", { 1, 0, 0, 0, 1, 0 } },
        { u"", { 0, 0, 0, 0, 0, 0 } },
        { u"x;y", { 0, 0, 0, 0, 0, 1 } }, // an entry holding the separator is one name
        { u"A; x;y; b", { 1, 0, 0, 0, 1, 1 } },
        { u"x; y", { 0, 0, 0, 0, 0, 0 } }, // names no entry
        { u"y;x", { 0, 0, 0, 0, 0, 0 } },
        { u"A;;C", { 1, 0, 1, 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        f.box->SetText(c.text);
        EXPECT_EQ(f.Checks(), c.checks) << CString(c.text).ToUtf8();
    }
    // The box's own joined text ticks the same entries again, whichever are ticked.
    for (unsigned mask = 0; mask < 64; ++mask) {
        for (int i = 0; i < 6; ++i)
            f.box->SetCheck(i, (mask >> i) & 1, false);
        const std::vector<int> ticked = f.Checks();
        const CString joined = f.box->GetWindowText();
        f.box->CheckAll(false);
        f.box->SetText(joined);
        EXPECT_EQ(f.Checks(), ticked) << joined.ToUtf8();
    }
    f.box->SetText(u"");
    // The caller's item data lives beside the checks.
    f.box->SetItemData(1, 42);
    f.box->SetCheck(1, true, false);
    EXPECT_EQ(f.box->GetItemData(1), 42u);
    EXPECT_EQ(f.box->GetCheck(1), 1);
    f.box->DeleteString(0);
    EXPECT_EQ(f.box->GetItemData(0), 42u);
    EXPECT_EQ(f.box->GetWindowText(), CString(u"B"));
}

TEST(CheckComboBoxTest, ClicksInTheOpenListTickAndKeepItOpen)
{
    struct CPlainBox : CCheckComboBox {
        void PostNcDestroy() override { }
    };
    CPlainBox plain;
    BoxHost<CCheckComboBox> f({ u"A", u"B", u"C" }, &plain);
    f.box->SetFocus();
    f.box->ShowDropDown(TRUE);
    auto* combo = qobject_cast<QComboBox*>(f.box->GetSafeWidget());
    ASSERT_NE(combo, nullptr);
    QAbstractItemView* view = combo->view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->isVisible(); }));
    const QRect second = view->visualRect(view->model()->index(1, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
    EXPECT_TRUE(f.box->GetDroppedState());
    EXPECT_EQ(f.Checks(), (std::vector<int> { 0, 1, 0 }));
    // The tick shows to assistive tools as well.
    EXPECT_EQ(combo->itemData(1, Qt::CheckStateRole).toInt(), static_cast<int>(Qt::Checked));
    // Space ticks the current entry.
    view->setCurrentIndex(view->model()->index(2, 0));
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_EQ(f.Checks(), (std::vector<int> { 0, 1, 1 }));
    // Below the last entry: nothing changes, the list stays. The list is made taller than its
    // entries first, as a list with a minimum height is.
    QWidget* popup = view->window();
    popup->resize(popup->width(), popup->height() + 40);
    QTest::qWait(0);
    const QRect last = view->visualRect(view->model()->index(2, 0));
    ASSERT_LT(last.bottom() + 3, view->viewport()->height());
    const QPoint below(last.center().x(), last.bottom() + 3);
    ASSERT_FALSE(view->indexAt(below).isValid());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, below);
    EXPECT_EQ(f.Checks(), (std::vector<int> { 0, 1, 1 }));
    EXPECT_TRUE(f.box->GetDroppedState());
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(f.box->GetWindowText(), CString(u"B; C"));
    // Assistive tools read the joined text (as its value and its name), the entries and their ticks.
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(combo);
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->role(), QAccessible::ComboBox);
    EXPECT_EQ(access->text(QAccessible::Value), QStringLiteral("B; C"));
    EXPECT_EQ(access->text(QAccessible::Name), QStringLiteral("B; C"));
    ASSERT_EQ(access->childCount(), 1);
    QAccessibleInterface* list = access->child(0);
    ASSERT_NE(list, nullptr);
    std::vector<bool> ticked;
    for (int i = 0; i < list->childCount(); ++i)
        if (QAccessibleInterface* entry = list->child(i); entry && entry->role() != QAccessible::ColumnHeader
            && entry->role() != QAccessible::RowHeader)
            ticked.push_back(entry->state().checked);
    EXPECT_EQ(ticked, (std::vector<bool> { false, true, true }));
    f.box->ShowDropDown(FALSE);
    QTest::qWait(0);
}

TEST(CheckComboBoxTest, TheAllEntryStandsForEveryEntryAndReportsTheAllValue)
{
    BoxHost<CCatiListFindCombo> f({ u"A", u"B", u"C" });
    f.box->SetCell(&f.host.parent, 3, 1);
    EXPECT_EQ(f.box->GetLBText(0), CString(u"(All)"));
    EXPECT_EQ(f.Checks(), (std::vector<int> { 0, 0, 0, 0 }));

    f.box->SetCheck(0, true, false);
    EXPECT_EQ(f.Checks(), (std::vector<int> { 1, 1, 1, 1 }));
    EXPECT_EQ(f.box->GetWindowText(), CString(u"(All)"));
    f.box->SetCheck(2, false, false);
    EXPECT_EQ(f.Checks(), (std::vector<int> { 0, 1, 0, 1 }));
    EXPECT_EQ(f.box->GetWindowText(), CString(u"A; C"));
    f.box->SetCheck(2, true, false);
    EXPECT_EQ(f.Checks(), (std::vector<int> { 1, 1, 1, 1 }));

    struct Case {
        CString text;
        std::vector<int> checks;
    };
    const Case cases[] = {
        { u"B; C", { 0, 0, 1, 1 } },
        { u"", { 0, 0, 1, 1 } }, // an empty text changes nothing
        { CCatiListFindCombo::GetAllValue(), { 1, 1, 1, 1 } },
        { u"(All)", { 0, 0, 0, 0 } }, // the display text names no choice
    };
    for (const Case& c : cases) {
        f.box->SetText(c.text);
        EXPECT_EQ(f.Checks(), c.checks) << c.text.ToUtf8();
    }

    // Ending the edit with All ticked reports the all-entries value.
    f.box->SetText(CCatiListFindCombo::GetAllValue());
    QPointer<QWidget> widget(f.box->GetSafeWidget());
    f.box->SetFocus();
    f.host.list.SetFocus();
    QTest::qWait(0);
    ASSERT_EQ(f.host.parent.m_ends.size(), 1u);
    const auto& end = f.host.parent.m_ends[0];
    EXPECT_EQ(end.text, std::u16string(u"\x000C<all>"));
    EXPECT_EQ(end.idFrom, 11u);
    EXPECT_EQ(end.item, 3);
    EXPECT_EQ(end.subItem, 1);
    QTest::qWait(0);
    EXPECT_TRUE(widget.isNull());
}

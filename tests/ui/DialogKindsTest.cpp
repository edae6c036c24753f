// The dialog template kinds of the about box: an icon static and a group box.
#include "platform/ui/Dialog.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QTest>

namespace {

TEST(DialogKindsTest, AnIconAndAGroupBoxBehindTheOtherControls)
{
    // ParseAll fills one CDialogTemplate per dialog block and sets error on failure, which the
    // assertion then prints.
    std::vector<CDialogTemplate> all;
    CString error;
    ASSERT_TRUE(CDialogTemplate::ParseAll("dialog 5 200 60 \"Kinds\"\n style WS_POPUP WS_CAPTION\n"
                                          " icon -1 \"128\" 10 10 20 20 WS_CHILD WS_VISIBLE\n"
                                          " icon 7 \"999\" 40 10 20 20 WS_CHILD WS_VISIBLE\n"
                                          " static 8 \"Text\" 40 34 60 8 WS_CHILD WS_VISIBLE\n"
                                          " groupbox 9 \"&Frame\" 5 5 150 45 WS_CHILD WS_VISIBLE\nend\n",
        all, error))
        << error.ToUtf8();
    const CDialogTemplate& t = all.at(0);
    // There are four items in template order: two icons, the static and the group box, so index 3
    // is the group box.
    ASSERT_EQ(t.m_items.size(), 4u);
    EXPECT_EQ(t.m_items[0].kind, CDialogTemplate::Kind::Icon);
    // The listed styles hold no type bits, so SS_ICON and BS_GROUPBOX here come from the item
    // keywords alone.
    EXPECT_EQ(t.m_items[0].dwStyle & SS_TYPEMASK, SS_ICON);
    EXPECT_EQ(t.m_items[3].kind, CDialogTemplate::Kind::GroupBox);
    EXPECT_EQ(t.m_items[3].dwStyle & BS_TYPEMASK, BS_GROUPBOX);

    CDialog dlg(t);
    bool checked = false;
    CDialog::SetModalHook([&](CDialog& d) {
        d.PostCall([&] {
            auto* icon = qobject_cast<QLabel*>(d.GetDlgItem(IDC_STATIC)->GetSafeWidget());
            ASSERT_NE(icon, nullptr);
            ASSERT_FALSE(icon->pixmap().isNull());
            // The expected 32 by 32 ignores the template's 20 by 20 dialog units.
            EXPECT_EQ(icon->size(), QSize(32, 32)) << "shown at the icon's own size";
            EXPECT_TRUE(qobject_cast<QLabel*>(d.GetDlgItem(7)->GetSafeWidget())->pixmap().isNull()) << "no such icon";
            auto* box = qobject_cast<QGroupBox*>(d.GetDlgItem(9)->GetSafeWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(d.GetDlgItem(9)->GetWindowText(), CString(u"&Frame"));
            // A click on the text inside the frame reaches the text, not the frame.
            QWidget* text = d.GetDlgItem(8)->GetSafeWidget();
            // The group box spans the text, so this fails if the frame lies above the text in
            // stacking order.
            EXPECT_EQ(d.GetSafeWidget()->childAt(text->geometry().center()), text);
            checked = true;
            d.EndDialog(IDOK);
        });
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // The hook is static and captures locals by reference, so it is cleared before they go out of
    // scope.
    CDialog::SetModalHook(nullptr);
    EXPECT_TRUE(checked);
}

} // namespace

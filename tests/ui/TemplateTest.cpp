/*
 * Checks the readers of the program's text templates for dialogs and menus, and the conversion of
 * dialog units to pixels. Load looks a template up by id in the embedded text. ParseAll reads a
 * whole text into a vector; on failure it returns false with a message that names the line. Dialog
 * items keep their rectangles in dialog units, which DialogUnitsToPixels scales by a font's
 * average character size. The last test parses the program's own template texts in full and checks
 * that no dialog id repeats.
 */
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/MenuTemplate.h"
#include "res/Templates.h"
#include "tests/ui/TestUi.h"

#include <gtest/gtest.h>

#include <set>

TEST(DialogTemplateTest, ConnectionDialogIsEmbedded)
{
    CDialogTemplate d;
    ASSERT_TRUE(d.Load(157));
    EXPECT_EQ(d.m_strCaption, CString(u"Connecting to Quorvex"));
    EXPECT_EQ(d.m_size.cx, 220);
    EXPECT_EQ(d.m_size.cy, 42);
    EXPECT_EQ(d.m_nPointSize, 8);
    EXPECT_EQ(d.m_strFaceName, CString(u"MS Sans Serif"));
    EXPECT_EQ(d.m_dwStyle, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    ASSERT_EQ(d.m_items.size(), 3u);
    const auto& cancel = d.m_items[0];
    EXPECT_EQ(cancel.kind, CDialogTemplate::Kind::Button);
    EXPECT_EQ(cancel.nID, IDCANCEL);
    EXPECT_EQ(cancel.strText, CString(u"&Cancel"));
    // Rectangles stay in dialog units, as left, top, right, bottom; the DialogUnits test below
    // scales this same rectangle to 245, 36, 320, 59 pixels.
    EXPECT_EQ(cancel.rc, (RECT { 163, 22, 213, 36 }));
    EXPECT_EQ(cancel.dwStyle, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    const auto& status = d.m_items[1];
    EXPECT_EQ(status.kind, CDialogTemplate::Kind::Static);
    EXPECT_EQ(status.nID, 1014);
    EXPECT_EQ(status.rc, (RECT { 7, 7, 213, 17 }));
    EXPECT_EQ(status.dwStyle, WS_CHILD | WS_VISIBLE | WS_GROUP | SS_CENTER | SS_SUNKEN);
    EXPECT_EQ(d.m_items[2].nID, 32830);
    EXPECT_EQ(d.m_items[2].strText, CString(u"Settings ..."));
    // An id with no template in the embedded text makes Load return false.
    EXPECT_FALSE(d.Load(4711));
}

TEST(DialogTemplateTest, TextsStylesAndIds)
{
    CDialogTemplate d = testui::FixtureDialog(300);
    EXPECT_EQ(d.m_strCaption, CString(u"Name \"test\""));
    ASSERT_EQ(d.m_items.size(), 6u);
    EXPECT_EQ(d.m_items[0].nID, IDC_STATIC);
    EXPECT_EQ(d.m_items[1].dwStyle, WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL);
    EXPECT_EQ(d.m_items[2].dwStyle, WS_CHILD | WS_VISIBLE | SS_CENTER | SS_SUNKEN);
    // Only the low four bits hold the button type, so the other style bits are masked off before
    // comparing.
    EXPECT_EQ(d.m_items[3].dwStyle & 0xF, BS_DEFPUSHBUTTON);
}

TEST(DialogTemplateTest, FaultyTemplatesNameTheLine)
{
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        { "dialog 1 10 10 \"x\"\n", "line 1: 'end' missing" },
        { "dialog 1 10 \"x\"\nend\n", "line 1: number expected" },
        { "dialog 1 10 10 x\nend\n", "line 1: caption expected" },
        { "# comment\n\ndialog 1 10 10 \"x\"\n  style WS_CHILD WS_BOGUS\nend\n", "line 4: unknown style WS_BOGUS" },
        { "dialog 1 10 10 \"x\"\n  button 1 \"open 1 2 3 4\nend\n", "line 2: unterminated text" },
        { "dialog 1 10 10 \"x\"\n  button 1 \"ok\" 1 2 3\nend\n", "line 2: number expected" },
        { "dialog 1 10 10 \"x\"\n  listbox 1 \"\" 1 2 3 4\nend\n", "line 2: unknown entry listbox" },
        { "dialog 1 10 10 \"\\xZZZZ\"\nend\n", "line 1: bad \\x escape" },
        { "menu 1\nend\n", "line 1: 'dialog' expected" },
    };
    for (const auto& c : cases) {
        std::vector<CDialogTemplate> out;
        CString error;
        EXPECT_FALSE(CDialogTemplate::ParseAll(c.text, out, error)) << c.text;
        EXPECT_EQ(error.ToUtf8(), c.error) << c.text;
    }
}

TEST(DialogTemplateTest, EscapesInTexts)
{
    std::vector<CDialogTemplate> out;
    CString error;
    // A doubled backslash gives one backslash, backslash-t gives a tab, and backslash-x with the
    // hex digits 00e9 gives the character U+00E9; the trailing space inside the quotes stays in
    // the caption.
    ASSERT_TRUE(CDialogTemplate::ParseAll("dialog 2 1 1 \"a\\\\b\\tc\\x00e9 \"\nend\n", out, error)) << error;
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].m_strCaption, CString(u"a\\b\tc\u00e9 "));
}

TEST(MenuTemplateTest, MainMenuIsEmbedded)
{
    CMenuTemplate m;
    ASSERT_TRUE(m.Load(128));
    ASSERT_EQ(m.m_items.size(), 6u);
    // Items and separators may appear only inside a popup (see the faulty cases below), so each
    // top-level entry holds its entries in children.
    const auto& file = m.m_items[0];
    EXPECT_EQ(file.kind, CMenuTemplate::Item::Kind::Popup);
    EXPECT_EQ(file.strText, CString(u"&File"));
    ASSERT_EQ(file.children.size(), 4u);
    EXPECT_EQ(file.children[0].nID, ID_FILE_NEW);
    EXPECT_EQ(file.children[0].strText, CString(u"&New\tCtrl+N"));
    EXPECT_EQ(file.children[1].kind, CMenuTemplate::Item::Kind::Separator);
    EXPECT_EQ(file.children[2].nID, 32817u);
    EXPECT_EQ(file.children[2].strText, CString(u"&Terminate Now"));
    EXPECT_EQ(file.children[3].nID, ID_APP_EXIT);
    EXPECT_EQ(file.children[3].strText, CString(u"E&xit"));
}

TEST(MenuTemplateTest, NestedPopupsAndFaults)
{
    std::vector<CMenuTemplate> out;
    CString error;
    // Trace: popup A holds popup B, which holds item 7, and item 8; the empty popup C is accepted.
    // So the menu has two top-level entries, and A has two children.
    ASSERT_TRUE(CMenuTemplate::ParseAll("menu 5\n popup \"A\"\n  popup \"B\"\n   item 7 \"x\"\n  end\n  item 8 \"y\"\n "
                                        "end\n popup \"C\"\n end\nend\n",
        out, error))
        << error;
    ASSERT_EQ(out.size(), 1u);
    ASSERT_EQ(out[0].m_items.size(), 2u);
    ASSERT_EQ(out[0].m_items[0].children.size(), 2u);
    EXPECT_EQ(out[0].m_items[0].children[0].children[0].nID, 7u);
    EXPECT_EQ(out[0].m_items[0].children[1].nID, 8u);

    const char* faulty[] = {
        "menu 5\n item 1 \"x\"\nend\n", // an item outside a popup
        "menu 5\n separator\nend\n", // a separator outside a popup
        "menu 5\n popup \"A\"\n item 1 x\n end\nend\n", // an unquoted text
        "menu 5\n popup \"A\"\n", // 'end' missing
        "menu\n", // no id
    };
    for (const char* text : faulty) {
        out.clear();
        EXPECT_FALSE(CMenuTemplate::ParseAll(text, out, error)) << text;
        // Only the presence of a message is checked here, not its wording.
        EXPECT_FALSE(error.IsEmpty());
    }
}

TEST(DialogUnitsTest, ConvertWithTheFontsAverageCharacter)
{
    struct Case {
        RECT in;
        int baseX, baseY;
        RECT out;
    } cases[] = {
        { { 0, 0, 4, 8 }, 6, 13, { 0, 0, 6, 13 } },
        { { 163, 22, 213, 36 }, 6, 13, { 245, 36, 320, 59 } }, // 163*6/4 = 244.5 rounds up
        { { 7, 7, 213, 17 }, 7, 16, { 12, 14, 373, 34 } },
        { { -2, -2, 1, 1 }, 6, 13, { -3, -3, 2, 2 } },
    };
    // x scales by baseX/4 and y by baseY/8, rounded to the nearest pixel: 22*13/8 = 35.75 gives
    // 36, 213*7/4 = 372.75 gives 373, and -2*13/8 = -3.25 gives -3.
    for (const auto& c : cases)
        EXPECT_EQ(DialogUnitsToPixels(c.in, c.baseX, c.baseY), c.out);
    // A zero divisor yields -1, and -2.5 rounds away from zero to -3, in line with 244.5 becoming
    // 245 above.
    EXPECT_EQ(MulDiv(5, 3, 0), -1);
    EXPECT_EQ(MulDiv(-5, 1, 2), -3);
    EXPECT_EQ(AverageCharWidth(312), 6); // 312 / 26 = 12 half-units
    EXPECT_EQ(AverageCharWidth(338), 7); // 13 rounds up
}

// A slip in the embedded files (an 'end' lost in a merge) would silently drop every dialog or menu
// after it, since loading keeps what parsed.
TEST(TemplateTest, TheProgramsOwnTemplatesParseWholeWithUniqueIds)
{
    std::vector<CDialogTemplate> dialogs;
    CString error;
    // ParseAll must succeed on the whole text, so one broken template fails the test instead of
    // cutting the list short.
    ASSERT_TRUE(CDialogTemplate::ParseAll(GetDialogTemplatesText(), dialogs, error)) << error.ToUtf8();
    std::set<UINT> ids;
    for (const auto& d : dialogs)
        EXPECT_TRUE(ids.insert(d.m_nID).second) << "dialog " << d.m_nID << " twice";

    std::vector<CMenuTemplate> menus;
    // Menus are only checked to parse in full; their ids are not compared.
    ASSERT_TRUE(CMenuTemplate::ParseAll(GetMenuTemplatesText(), menus, error)) << error.ToUtf8();
}

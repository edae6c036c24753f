/*
 * Checks that the global g_UxThemeLoader, with no theme library loaded, answers every call with
 * its fixed fallback: null, false, E_FAIL, 0, or 0xFFFFFF for a system colour. It must also leave
 * every output argument untouched.
 */
#include "controls/UxThemeLoader.h"

#include <gtest/gtest.h>

// There is no visual-styles library here: every method answers its fallback and leaves its
// arguments alone.
TEST(UxThemeLoaderTest, WithoutTheLibraryEveryCallAnswersItsFallback)
{
    const CUxThemeLoader& ux = g_UxThemeLoader;
    EXPECT_FALSE(ux.IsLoaded());
    // Non-null made-up handles show that the fallback comes from the loader's state, not from a
    // null argument.
    HWND hwnd = reinterpret_cast<HWND>(0x1234);
    HTHEME theme = reinterpret_cast<HTHEME>(0x5678);
    RECT rc { 1, 2, 3, 4 };
    // out, value, colour and code start with marker values that the checks at the end expect to
    // find unchanged.
    RECT out { 9, 9, 9, 9 };
    int value = 77;
    COLORREF colour = 0x123456;

    EXPECT_EQ(ux.OpenThemeData(hwnd, u"ListView"), nullptr);
    EXPECT_FALSE(ux.IsAppThemed());
    EXPECT_FALSE(ux.IsThemeActive());
    EXPECT_EQ(ux.SetWindowTheme(hwnd, u"Explorer", nullptr), E_FAIL);
    EXPECT_EQ(ux.DrawThemeBackground(theme, nullptr, 1, 1, &rc, nullptr), E_FAIL);
    EXPECT_EQ(ux.CloseThemeData(theme), E_FAIL);
    EXPECT_EQ(ux.GetThemeSysColor(theme, 5), 0xFFFFFFu);
    EXPECT_EQ(ux.GetThemeInt(theme, 1, 1, 1, &value), E_FAIL);
    EXPECT_EQ(ux.GetThemeColor(theme, 1, 1, 1, &colour), E_FAIL);
    EXPECT_EQ(ux.GetThemeBackgroundContentRect(theme, nullptr, 1, 1, &rc, &out), E_FAIL);
    POINT pt { 1, 1 };
    WORD code = 3;
    EXPECT_EQ(ux.HitTestThemeBackground(theme, nullptr, 1, 1, 0, &rc, nullptr, pt, &code), E_FAIL);
    EXPECT_EQ(ux.GetThemeAppProperties(), 0u);
    EXPECT_EQ(ux.GetWindowTheme(hwnd), nullptr);
    EXPECT_EQ(ux.GetThemeSysColorBrush(theme, 1), nullptr);
    EXPECT_EQ(ux.GetThemeSysSize(theme, 1), 0);
    EXPECT_FALSE(ux.IsThemePartDefined(theme, 1, 1));
    EXPECT_FALSE(ux.IsThemeDialogTextureEnabled(hwnd));
    // SetThemeAppProperties answers nothing, so it is only called to show that the call returns.
    ux.SetThemeAppProperties(7);
    // The fallbacks write nothing.
    EXPECT_EQ(value, 77);
    EXPECT_EQ(colour, 0x123456u);
    EXPECT_EQ(out.left, 9);
    EXPECT_EQ(code, 3);
}

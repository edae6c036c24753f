/*
 * Wraps the visual-styles functions behind the methods of one shared object, g_UxThemeLoader. Each
 * method asks GetProc for the function it stands for, passing a fallback of the same signature,
 * and calls whatever comes back with its own arguments. GetProc always hands back that fallback,
 * so every call ends in a fixed answer: E_FAIL for the HRESULT methods, 0 or FALSE for counts and
 * flags, null for handles, 0xFFFFFF for GetThemeSysColor, and nothing for SetThemeAppProperties.
 * The fallbacks ignore their arguments, so no buffer or structure passed in is ever written.
 */
#include "controls/UxThemeLoader.h"

#include <type_traits>

// Every process shares this one loader; it is made before the application starts.
CUxThemeLoader g_UxThemeLoader;

namespace {

// The fallback of a function: ignores its arguments and answers its fixed value.
template <class R, R value, class... A> R Answer(A...)
{
    // R and value are template arguments, so each fallback is a plain stateless function whose
    // address fits a function pointer. A copies the wrapped signature, so the pointer is later
    // called with matching parameters.
    return value;
}

// The fallback for a function returning void, where there is no value to answer.
template <class... A> void Nothing(A...) { }

} // namespace

CUxThemeLoader::CUxThemeLoader()
{
    // No visual-styles library exists on this platform: the handle stays null and every method
    // answers its fallback.
    m_hModule = nullptr;
}

// Only clears the handle; nothing is freed, since no library was ever loaded.
CUxThemeLoader::~CUxThemeLoader()
{
    m_hModule = nullptr;
}

// The name is never read and the second argument is returned as it is, so each caller's cast back
// to its own Fn gives the fallback that caller built.
FARPROC CUxThemeLoader::GetProc(LPCSTR, FARPROC fallback) const
{
    // With a library the name would be looked up here on every call; a missing name answers
    // the fallback as well.
    return fallback;
}

HRESULT CUxThemeLoader::CloseThemeData(HTHEME hTheme) const
{
    using Fn = HRESULT (*)(HTHEME);
    // E_FAIL is cast to HRESULT so that the non-type template argument has exactly the type R.
    auto fn = reinterpret_cast<Fn>(
        GetProc("CloseThemeData", reinterpret_cast<FARPROC>(&Answer<HRESULT, static_cast<HRESULT>(E_FAIL), HTHEME>)));
    return fn(hTheme);
}

// Paints nothing into hdc and answers E_FAIL, so a caller that tests the result takes its failure
// branch.
HRESULT CUxThemeLoader::DrawThemeBackground(
    HTHEME hTheme, HDC hdc, int iPartId, int iStateId, const RECT* pRect, const RECT* pClipRect) const
{
    using Fn = HRESULT (*)(HTHEME, HDC, int, int, const RECT*, const RECT*);
    auto fn = reinterpret_cast<Fn>(GetProc("DrawThemeBackground",
        reinterpret_cast<FARPROC>(
            &Answer<HRESULT, static_cast<HRESULT>(E_FAIL), HTHEME, HDC, int, int, const RECT*, const RECT*>)));
    return fn(hTheme, hdc, iPartId, iStateId, pRect, pClipRect);
}

// pContentRect keeps whatever the caller put in it, so after this call it holds no content area.
HRESULT CUxThemeLoader::DrawThemeEdge(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, const RECT* pDestRect,
    UINT uEdge, UINT uFlags, RECT* pContentRect) const
{
    using Fn = HRESULT (*)(HTHEME, HDC, int, int, const RECT*, UINT, UINT, RECT*);
    auto fn = reinterpret_cast<Fn>(GetProc("DrawThemeEdge",
        reinterpret_cast<FARPROC>(
            &Answer<HRESULT, static_cast<HRESULT>(E_FAIL), HTHEME, HDC, int, int, const RECT*, UINT, UINT, RECT*>)));
    return fn(hTheme, hdc, iPartId, iStateId, pDestRect, uEdge, uFlags, pContentRect);
}

// The image list and the index reach only the fallback; nothing is drawn.
HRESULT CUxThemeLoader::DrawThemeIcon(
    HTHEME hTheme, HDC hdc, int iPartId, int iStateId, const RECT* pRect, HIMAGELIST himl, int iImageIndex) const
{
    using Fn = HRESULT (*)(HTHEME, HDC, int, int, const RECT*, HIMAGELIST, int);
    auto fn = reinterpret_cast<Fn>(GetProc("DrawThemeIcon",
        reinterpret_cast<FARPROC>(
            &Answer<HRESULT, static_cast<HRESULT>(E_FAIL), HTHEME, HDC, int, int, const RECT*, HIMAGELIST, int>)));
    return fn(hTheme, hdc, iPartId, iStateId, pRect, himl, iImageIndex);
}

// Leaves the parent's background behind hwnd unpainted; prc is not read.
HRESULT CUxThemeLoader::DrawThemeParentBackground(HWND hwnd, HDC hdc, RECT* prc) const
{
    using Fn = HRESULT (*)(HWND, HDC, RECT*);
    auto fn = reinterpret_cast<Fn>(GetProc("DrawThemeParentBackground",
        reinterpret_cast<FARPROC>(&Answer<HRESULT, static_cast<HRESULT>(E_FAIL), HWND, HDC, RECT*>)));
    return fn(hwnd, hdc, prc);
}

// iCharCount and both flag words reach only the fallback; no text is drawn.
HRESULT CUxThemeLoader::DrawThemeText(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, LPCWSTR pszText,
    int iCharCount, DWORD dwTextFlags, DWORD dwTextFlags2, const RECT* pRect) const
{
    using Fn = HRESULT (*)(HTHEME, HDC, int, int, LPCWSTR, int, DWORD, DWORD, const RECT*);
    auto fn = reinterpret_cast<Fn>(GetProc("DrawThemeText",
        reinterpret_cast<FARPROC>(&Answer<HRESULT, static_cast<HRESULT>(E_FAIL), HTHEME, HDC, int, int, LPCWSTR, int,
                                  DWORD, DWORD, const RECT*>)));
    return fn(hTheme, hdc, iPartId, iStateId, pszText, iCharCount, dwTextFlags, dwTextFlags2, pRect);
}

// The dialog's background is not changed, and IsThemeDialogTextureEnabled still answers FALSE for
// that window.
HRESULT CUxThemeLoader::EnableThemeDialogTexture(HWND hwnd, DWORD dwFlags) const
{
    using Fn = HRESULT (*)(HWND, DWORD);
    auto fn = reinterpret_cast<Fn>(GetProc("EnableThemeDialogTexture",
        reinterpret_cast<FARPROC>(&Answer<HRESULT, static_cast<HRESULT>(E_FAIL), HWND, DWORD>)));
    return fn(hwnd, dwFlags);
}

// fEnable has no effect; IsAppThemed and IsThemeActive answer FALSE either way.
HRESULT CUxThemeLoader::EnableTheming(BOOL fEnable) const
{
    using Fn = HRESULT (*)(BOOL);
    auto fn = reinterpret_cast<Fn>(
        GetProc("EnableTheming", reinterpret_cast<FARPROC>(&Answer<HRESULT, static_cast<HRESULT>(E_FAIL), BOOL>)));
    return fn(fEnable);
}

// None of the three buffers is written, not even with a terminator, so a caller must check the
// result before reading them.
HRESULT CUxThemeLoader::GetCurrentThemeName(LPWSTR pszThemeFileName, int dwMaxNameChars, LPWSTR pszColorBuff,
    int cchMaxColorChars, LPWSTR pszSizeBuff, int cchMaxSizeChars) const
{
    using Fn = HRESULT (*)(LPWSTR, int, LPWSTR, int, LPWSTR, int);
    auto fn = reinterpret_cast<Fn>(GetProc("GetCurrentThemeName",
        reinterpret_cast<FARPROC>(
            &Answer<HRESULT, static_cast<HRESULT>(E_FAIL), LPWSTR, int, LPWSTR, int, LPWSTR, int>)));
    return fn(pszThemeFileName, dwMaxNameChars, pszColorBuff, cchMaxColorChars, pszSizeBuff, cchMaxSizeChars);
}

// pContentRect is not derived from pBoundingRect; after the E_FAIL answer it keeps its earlier
// contents.
HRESULT CUxThemeLoader::GetThemeBackgroundContentRect(
    HTHEME hTheme, HDC hdc, int iPartId, int iStateId, const RECT* pBoundingRect, RECT* pContentRect) const
{
    using Fn = HRESULT (*)(HTHEME, HDC, int, int, const RECT*, RECT*);
    auto fn = reinterpret_cast<Fn>(GetProc("GetThemeBackgroundContentRect",
        reinterpret_cast<FARPROC>(
            &Answer<HRESULT, static_cast<HRESULT>(E_FAIL), HTHEME, HDC, int, int, const RECT*, RECT*>)));
    return fn(hTheme, hdc, iPartId, iStateId, pBoundingRect, pContentRect);
}

// pExtentRect is not filled in; E_FAIL is the only answer.
HRESULT CUxThemeLoader::GetThemeBackgroundExtent(
    HTHEME hTheme, HDC hdc, int iPartId, int iStateId, const RECT* pContentRect, RECT* pExtentRect) const
{
    using Fn = HRESULT (*)(HTHEME, HDC, int, int, const RECT*, RECT*);
    auto fn = reinterpret_cast<Fn>(GetProc("GetThemeBackgroundExtent",
        reinterpret_cast<FARPROC>(
            &Answer<HRESULT, static_cast<HRESULT>(E_FAIL), HTHEME, HDC, int, int, const RECT*, RECT*>)));
    return fn(hTheme, hdc, iPartId, iStateId, pContentRect, pExtentRect);
}

// No region is created, so *pRegion is not set and the caller is given nothing to delete.
HRESULT CUxThemeLoader::GetThemeBackgroundRegion(
    HTHEME hTheme, HDC hdc, int iPartId, int iStateId, const RECT* pRect, HRGN* pRegion) const
{
    using Fn = HRESULT (*)(HTHEME, HDC, int, int, const RECT*, HRGN*);
    auto fn = reinterpret_cast<Fn>(GetProc("GetThemeBackgroundRegion",
        reinterpret_cast<FARPROC>(
            &Answer<HRESULT, static_cast<HRESULT>(E_FAIL), HTHEME, HDC, int, int, const RECT*, HRGN*>)));
    return fn(hTheme, hdc, iPartId, iStateId, pRect, pRegion);
}

// *pfVal keeps its earlier value; it is not reset to FALSE.
HRESULT CUxThemeLoader::GetThemeBool(HTHEME hTheme, int iPartId, int iStateId, int iPropId, BOOL* pfVal) const
{
    using Fn = HRESULT (*)(HTHEME, int, int, int, BOOL*);
    auto fn = reinterpret_cast<Fn>(GetProc("GetThemeBool",
        reinterpret_cast<FARPROC>(&Answer<HRESULT, static_cast<HRESULT>(E_FAIL), HTHEME, int, int, int, BOOL*>)));
    return fn(hTheme, iPartId, iStateId, iPropId, pfVal);
}

// *pColor keeps whatever the caller put there; no color is looked up.
HRESULT CUxThemeLoader::GetThemeColor(HTHEME hTheme, int iPartId, int iStateId, int iPropId, COLORREF* pColor) const
{
    using Fn = HRESULT (*)(HTHEME, int, int, int, COLORREF*);
    auto fn = reinterpret_cast<Fn>(GetProc("GetThemeColor",
        reinterpret_cast<FARPROC>(&Answer<HRESULT, static_cast<HRESULT>(E_FAIL), HTHEME, int, int, int, COLORREF*>)));
    return fn(hTheme, iPartId, iStateId, iPropId, pColor);
}

// E_FAIL for every theme name and property, with pszValueBuff left untouched.
HRESULT CUxThemeLoader::GetThemeDocumentationProperty(
    LPCWSTR pszThemeName, LPCWSTR pszPropertyName, LPWSTR pszValueBuff, int cchMaxValChars) const
{
    using Fn = HRESULT (*)(LPCWSTR, LPCWSTR, LPWSTR, int);
    auto fn = reinterpret_cast<Fn>(GetProc("GetThemeDocumentationProperty",
        reinterpret_cast<FARPROC>(&Answer<HRESULT, static_cast<HRESULT>(E_FAIL), LPCWSTR, LPCWSTR, LPWSTR, int>)));
    return fn(pszThemeName, pszPropertyName, pszValueBuff, cchMaxValChars);
}

// *piVal is not written, whatever part, state or property is asked for.
HRESULT CUxThemeLoader::GetThemeEnumValue(HTHEME hTheme, int iPartId, int iStateId, int iPropId, int* piVal) const
{
    using Fn = HRESULT (*)(HTHEME, int, int, int, int*);
    auto fn = reinterpret_cast<Fn>(GetProc("GetThemeEnumValue",
        reinterpret_cast<FARPROC>(&Answer<HRESULT, static_cast<HRESULT>(E_FAIL), HTHEME, int, int, int, int*>)));
    return fn(hTheme, iPartId, iStateId, iPropId, piVal);
}

// The file-name buffer receives nothing.
HRESULT CUxThemeLoader::GetThemeFilename(
    HTHEME hTheme, int iPartId, int iStateId, int iPropId, LPWSTR pszThemeFileName, int cchMaxBuffChars) const
{
    using Fn = HRESULT (*)(HTHEME, int, int, int, LPWSTR, int);
    auto fn = reinterpret_cast<Fn>(GetProc("GetThemeFilename",
        reinterpret_cast<FARPROC>(&Answer<HRESULT, static_cast<HRESULT>(E_FAIL), HTHEME, int, int, int, LPWSTR, int>)));
    return fn(hTheme, iPartId, iStateId, iPropId, pszThemeFileName, cchMaxBuffChars);
}

// The LOGFONT is not filled, so a caller that gets E_FAIL has no font from here.
HRESULT CUxThemeLoader::GetThemeFont(
    HTHEME hTheme, HDC hdc, int iPartId, int iStateId, int iPropId, LOGFONT* pFont) const
{
    using Fn = HRESULT (*)(HTHEME, HDC, int, int, int, LOGFONT*);
    auto fn = reinterpret_cast<Fn>(GetProc("GetThemeFont",
        reinterpret_cast<FARPROC>(
            &Answer<HRESULT, static_cast<HRESULT>(E_FAIL), HTHEME, HDC, int, int, int, LOGFONT*>)));
    return fn(hTheme, hdc, iPartId, iStateId, iPropId, pFont);
}

// As with GetThemeEnumValue: *piVal is left untouched and the answer is E_FAIL.
HRESULT CUxThemeLoader::GetThemeInt(HTHEME hTheme, int iPartId, int iStateId, int iPropId, int* piVal) const
{
    using Fn = HRESULT (*)(HTHEME, int, int, int, int*);
    auto fn = reinterpret_cast<Fn>(GetProc("GetThemeInt",
        reinterpret_cast<FARPROC>(&Answer<HRESULT, static_cast<HRESULT>(E_FAIL), HTHEME, int, int, int, int*>)));
    return fn(hTheme, iPartId, iStateId, iPropId, piVal);
}

// The INTLIST, including its count, stays as the caller gave it.
HRESULT CUxThemeLoader::GetThemeIntList(HTHEME hTheme, int iPartId, int iStateId, int iPropId, INTLIST* pIntList) const
{
    using Fn = HRESULT (*)(HTHEME, int, int, int, INTLIST*);
    auto fn = reinterpret_cast<Fn>(GetProc("GetThemeIntList",
        reinterpret_cast<FARPROC>(&Answer<HRESULT, static_cast<HRESULT>(E_FAIL), HTHEME, int, int, int, INTLIST*>)));
    return fn(hTheme, iPartId, iStateId, iPropId, pIntList);
}

// prc is ignored and the MARGINS are not set.
HRESULT CUxThemeLoader::GetThemeMargins(
    HTHEME hTheme, HDC hdc, int iPartId, int iStateId, int iPropId, const RECT* prc, MARGINS* pMargins) const
{
    using Fn = HRESULT (*)(HTHEME, HDC, int, int, int, const RECT*, MARGINS*);
    auto fn = reinterpret_cast<Fn>(GetProc("GetThemeMargins",
        reinterpret_cast<FARPROC>(
            &Answer<HRESULT, static_cast<HRESULT>(E_FAIL), HTHEME, HDC, int, int, int, const RECT*, MARGINS*>)));
    return fn(hTheme, hdc, iPartId, iStateId, iPropId, prc, pMargins);
}

// Nothing is measured against hdc, and *piVal is not written.
HRESULT CUxThemeLoader::GetThemeMetric(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, int iPropId, int* piVal) const
{
    using Fn = HRESULT (*)(HTHEME, HDC, int, int, int, int*);
    auto fn = reinterpret_cast<Fn>(GetProc("GetThemeMetric",
        reinterpret_cast<FARPROC>(&Answer<HRESULT, static_cast<HRESULT>(E_FAIL), HTHEME, HDC, int, int, int, int*>)));
    return fn(hTheme, hdc, iPartId, iStateId, iPropId, piVal);
}

// eSize selects nothing here; *psz stays as the caller set it.
HRESULT CUxThemeLoader::GetThemePartSize(
    HTHEME hTheme, HDC hdc, int iPartId, int iStateId, const RECT* prc, THEMESIZE eSize, SIZE* psz) const
{
    using Fn = HRESULT (*)(HTHEME, HDC, int, int, const RECT*, THEMESIZE, SIZE*);
    auto fn = reinterpret_cast<Fn>(GetProc("GetThemePartSize",
        reinterpret_cast<FARPROC>(
            &Answer<HRESULT, static_cast<HRESULT>(E_FAIL), HTHEME, HDC, int, int, const RECT*, THEMESIZE, SIZE*>)));
    return fn(hTheme, hdc, iPartId, iStateId, prc, eSize, psz);
}

// *pPoint is not written.
HRESULT CUxThemeLoader::GetThemePosition(HTHEME hTheme, int iPartId, int iStateId, int iPropId, POINT* pPoint) const
{
    using Fn = HRESULT (*)(HTHEME, int, int, int, POINT*);
    auto fn = reinterpret_cast<Fn>(GetProc("GetThemePosition",
        reinterpret_cast<FARPROC>(&Answer<HRESULT, static_cast<HRESULT>(E_FAIL), HTHEME, int, int, int, POINT*>)));
    return fn(hTheme, iPartId, iStateId, iPropId, pPoint);
}

// *pOrigin is not set, so no origin is reported for any property.
HRESULT CUxThemeLoader::GetThemePropertyOrigin(
    HTHEME hTheme, int iPartId, int iStateId, int iPropId, PROPERTYORIGIN* pOrigin) const
{
    using Fn = HRESULT (*)(HTHEME, int, int, int, PROPERTYORIGIN*);
    auto fn = reinterpret_cast<Fn>(GetProc("GetThemePropertyOrigin",
        reinterpret_cast<FARPROC>(
            &Answer<HRESULT, static_cast<HRESULT>(E_FAIL), HTHEME, int, int, int, PROPERTYORIGIN*>)));
    return fn(hTheme, iPartId, iStateId, iPropId, pOrigin);
}

// *pRect is unchanged when the E_FAIL answer comes back.
HRESULT CUxThemeLoader::GetThemeRect(HTHEME hTheme, int iPartId, int iStateId, int iPropId, RECT* pRect) const
{
    using Fn = HRESULT (*)(HTHEME, int, int, int, RECT*);
    auto fn = reinterpret_cast<Fn>(GetProc("GetThemeRect",
        reinterpret_cast<FARPROC>(&Answer<HRESULT, static_cast<HRESULT>(E_FAIL), HTHEME, int, int, int, RECT*>)));
    return fn(hTheme, iPartId, iStateId, iPropId, pRect);
}

// pszBuff is not written, so it is not terminated either.
HRESULT CUxThemeLoader::GetThemeString(
    HTHEME hTheme, int iPartId, int iStateId, int iPropId, LPWSTR pszBuff, int cchMaxBuffChars) const
{
    using Fn = HRESULT (*)(HTHEME, int, int, int, LPWSTR, int);
    auto fn = reinterpret_cast<Fn>(GetProc("GetThemeString",
        reinterpret_cast<FARPROC>(&Answer<HRESULT, static_cast<HRESULT>(E_FAIL), HTHEME, int, int, int, LPWSTR, int>)));
    return fn(hTheme, iPartId, iStateId, iPropId, pszBuff, cchMaxBuffChars);
}

// plf is not filled, and iFontId is ignored.
HRESULT CUxThemeLoader::GetThemeSysFont(HTHEME hTheme, int iFontId, LOGFONT* plf) const
{
    using Fn = HRESULT (*)(HTHEME, int, LOGFONT*);
    auto fn = reinterpret_cast<Fn>(GetProc("GetThemeSysFont",
        reinterpret_cast<FARPROC>(&Answer<HRESULT, static_cast<HRESULT>(E_FAIL), HTHEME, int, LOGFONT*>)));
    return fn(hTheme, iFontId, plf);
}

// *piValue stays as it was passed.
HRESULT CUxThemeLoader::GetThemeSysInt(HTHEME hTheme, int iIntId, int* piValue) const
{
    using Fn = HRESULT (*)(HTHEME, int, int*);
    auto fn = reinterpret_cast<Fn>(GetProc("GetThemeSysInt",
        reinterpret_cast<FARPROC>(&Answer<HRESULT, static_cast<HRESULT>(E_FAIL), HTHEME, int, int*>)));
    return fn(hTheme, iIntId, piValue);
}

// The string buffer receives nothing, whatever iStringId is.
HRESULT CUxThemeLoader::GetThemeSysString(
    HTHEME hTheme, int iStringId, LPWSTR pszStringBuff, int cchMaxStringChars) const
{
    using Fn = HRESULT (*)(HTHEME, int, LPWSTR, int);
    auto fn = reinterpret_cast<Fn>(GetProc("GetThemeSysString",
        reinterpret_cast<FARPROC>(&Answer<HRESULT, static_cast<HRESULT>(E_FAIL), HTHEME, int, LPWSTR, int>)));
    return fn(hTheme, iStringId, pszStringBuff, cchMaxStringChars);
}

// No text is measured; pExtentRect is derived neither from pBoundingRect nor from the text.
HRESULT CUxThemeLoader::GetThemeTextExtent(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, LPCWSTR pszText,
    int iCharCount, DWORD dwTextFlags, const RECT* pBoundingRect, RECT* pExtentRect) const
{
    using Fn = HRESULT (*)(HTHEME, HDC, int, int, LPCWSTR, int, DWORD, const RECT*, RECT*);
    auto fn = reinterpret_cast<Fn>(GetProc("GetThemeTextExtent",
        reinterpret_cast<FARPROC>(&Answer<HRESULT, static_cast<HRESULT>(E_FAIL), HTHEME, HDC, int, int, LPCWSTR, int,
                                  DWORD, const RECT*, RECT*>)));
    return fn(hTheme, hdc, iPartId, iStateId, pszText, iCharCount, dwTextFlags, pBoundingRect, pExtentRect);
}

// The TEXTMETRIC is not filled.
HRESULT CUxThemeLoader::GetThemeTextMetrics(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, TEXTMETRIC* ptm) const
{
    using Fn = HRESULT (*)(HTHEME, HDC, int, int, TEXTMETRIC*);
    auto fn = reinterpret_cast<Fn>(GetProc("GetThemeTextMetrics",
        reinterpret_cast<FARPROC>(&Answer<HRESULT, static_cast<HRESULT>(E_FAIL), HTHEME, HDC, int, int, TEXTMETRIC*>)));
    return fn(hTheme, hdc, iPartId, iStateId, ptm);
}

// ptTest is ignored and *pwHitTestCode is not set, so no hit is reported.
HRESULT CUxThemeLoader::HitTestThemeBackground(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, DWORD dwOptions,
    const RECT* pRect, HRGN hrgn, POINT ptTest, WORD* pwHitTestCode) const
{
    using Fn = HRESULT (*)(HTHEME, HDC, int, int, DWORD, const RECT*, HRGN, POINT, WORD*);
    auto fn = reinterpret_cast<Fn>(GetProc("HitTestThemeBackground",
        reinterpret_cast<FARPROC>(&Answer<HRESULT, static_cast<HRESULT>(E_FAIL), HTHEME, HDC, int, int, DWORD,
                                  const RECT*, HRGN, POINT, WORD*>)));
    return fn(hTheme, hdc, iPartId, iStateId, dwOptions, pRect, hrgn, ptTest, pwHitTestCode);
}

// Both lists are ignored; the window's theme is not changed by this call.
HRESULT CUxThemeLoader::SetWindowTheme(HWND hwnd, LPCWSTR pszSubAppName, LPCWSTR pszSubIdList) const
{
    using Fn = HRESULT (*)(HWND, LPCWSTR, LPCWSTR);
    auto fn = reinterpret_cast<Fn>(GetProc("SetWindowTheme",
        reinterpret_cast<FARPROC>(&Answer<HRESULT, static_cast<HRESULT>(E_FAIL), HWND, LPCWSTR, LPCWSTR>)));
    return fn(hwnd, pszSubAppName, pszSubIdList);
}

// Answers 0 for the application's property flags, whatever SetThemeAppProperties was given.
DWORD CUxThemeLoader::GetThemeAppProperties() const
{
    using Fn = DWORD (*)();
    auto fn = reinterpret_cast<Fn>(
        GetProc("GetThemeAppProperties", reinterpret_cast<FARPROC>(&Answer<DWORD, static_cast<DWORD>(0)>)));
    return fn();
}

// FALSE for every iBoolId.
BOOL CUxThemeLoader::GetThemeSysBool(HTHEME hTheme, int iBoolId) const
{
    using Fn = BOOL (*)(HTHEME, int);
    auto fn = reinterpret_cast<Fn>(
        GetProc("GetThemeSysBool", reinterpret_cast<FARPROC>(&Answer<BOOL, static_cast<BOOL>(0), HTHEME, int>)));
    return fn(hTheme, iBoolId);
}

// A null brush for every color id, so the caller has no brush to keep or release.
HBRUSH CUxThemeLoader::GetThemeSysColorBrush(HTHEME hTheme, int iColorId) const
{
    using Fn = HBRUSH (*)(HTHEME, int);
    auto fn = reinterpret_cast<Fn>(
        GetProc("GetThemeSysColorBrush", reinterpret_cast<FARPROC>(&Answer<HBRUSH, nullptr, HTHEME, int>)));
    return fn(hTheme, iColorId);
}

// 0 for every size id, so a caller that uses the answer as a dimension gets zero.
int CUxThemeLoader::GetThemeSysSize(HTHEME hTheme, int iSizeId) const
{
    using Fn = int (*)(HTHEME, int);
    auto fn = reinterpret_cast<Fn>(
        GetProc("GetThemeSysSize", reinterpret_cast<FARPROC>(&Answer<int, static_cast<int>(0), HTHEME, int>)));
    return fn(hTheme, iSizeId);
}

// Null for every window, in line with OpenThemeData never producing a handle.
HTHEME CUxThemeLoader::GetWindowTheme(HWND hwnd) const
{
    using Fn = HTHEME (*)(HWND);
    auto fn
        = reinterpret_cast<Fn>(GetProc("GetWindowTheme", reinterpret_cast<FARPROC>(&Answer<HTHEME, nullptr, HWND>)));
    return fn(hwnd);
}

// FALSE: the application is reported as not themed.
BOOL CUxThemeLoader::IsAppThemed() const
{
    using Fn = BOOL (*)();
    auto fn
        = reinterpret_cast<Fn>(GetProc("IsAppThemed", reinterpret_cast<FARPROC>(&Answer<BOOL, static_cast<BOOL>(0)>)));
    return fn();
}

// FALSE, whatever was passed to EnableTheming.
BOOL CUxThemeLoader::IsThemeActive() const
{
    using Fn = BOOL (*)();
    auto fn = reinterpret_cast<Fn>(
        GetProc("IsThemeActive", reinterpret_cast<FARPROC>(&Answer<BOOL, static_cast<BOOL>(0)>)));
    return fn();
}

// FALSE for every part and state: none is reported as partly transparent.
BOOL CUxThemeLoader::IsThemeBackgroundPartiallyTransparent(HTHEME hTheme, int iPartId, int iStateId) const
{
    using Fn = BOOL (*)(HTHEME, int, int);
    auto fn = reinterpret_cast<Fn>(GetProc("IsThemeBackgroundPartiallyTransparent",
        reinterpret_cast<FARPROC>(&Answer<BOOL, static_cast<BOOL>(0), HTHEME, int, int>)));
    return fn(hTheme, iPartId, iStateId);
}

// FALSE, in line with EnableThemeDialogTexture having no effect.
BOOL CUxThemeLoader::IsThemeDialogTextureEnabled(HWND hwnd) const
{
    using Fn = BOOL (*)(HWND);
    auto fn = reinterpret_cast<Fn>(
        GetProc("IsThemeDialogTextureEnabled", reinterpret_cast<FARPROC>(&Answer<BOOL, static_cast<BOOL>(0), HWND>)));
    return fn(hwnd);
}

// FALSE: no part or state is reported as defined.
BOOL CUxThemeLoader::IsThemePartDefined(HTHEME hTheme, int iPartId, int iStateId) const
{
    using Fn = BOOL (*)(HTHEME, int, int);
    auto fn = reinterpret_cast<Fn>(GetProc(
        "IsThemePartDefined", reinterpret_cast<FARPROC>(&Answer<BOOL, static_cast<BOOL>(0), HTHEME, int, int>)));
    return fn(hTheme, iPartId, iStateId);
}

// Null for any window and class list, so this loader never produces a theme handle.
HTHEME CUxThemeLoader::OpenThemeData(HWND hwnd, LPCWSTR pszClassList) const
{
    using Fn = HTHEME (*)(HWND, LPCWSTR);
    auto fn = reinterpret_cast<Fn>(
        GetProc("OpenThemeData", reinterpret_cast<FARPROC>(&Answer<HTHEME, nullptr, HWND, LPCWSTR>)));
    return fn(hwnd, pszClassList);
}

// The only fallback that answers a nonzero value: 0xFFFFFF for any color id.
COLORREF CUxThemeLoader::GetThemeSysColor(HTHEME hTheme, int iColorId) const
{
    using Fn = COLORREF (*)(HTHEME, int);
    auto fn = reinterpret_cast<Fn>(GetProc("GetThemeSysColor",
        reinterpret_cast<FARPROC>(&Answer<COLORREF, static_cast<COLORREF>(0xFFFFFF), HTHEME, int>)));
    return fn(hTheme, iColorId);
}

// Uses Nothing because there is no value to answer; dwFlags is dropped, and GetThemeAppProperties
// still answers 0 afterwards.
void CUxThemeLoader::SetThemeAppProperties(DWORD dwFlags) const
{
    using Fn = void (*)(DWORD);
    auto fn = reinterpret_cast<Fn>(GetProc("SetThemeAppProperties", reinterpret_cast<FARPROC>(&Nothing<DWORD>)));
    fn(dwFlags);
}

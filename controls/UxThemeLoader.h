// CUxThemeLoader: the program's access to the visual-styles library, which it never links: one
// method per theme function, with the function's name, parameters and result. Each call looks
// the function up by name in the library loaded once per process; without the library (there is
// none on this platform) each method answers its fixed fallback (E_FAIL, 0, white or nothing)
// without touching its arguments. One process-wide instance, g_UxThemeLoader.
#pragma once

#include "platform/base/Types.h"
#include "platform/ui/WinDef.h"
#include "platform/ui/WinGdi.h"

struct HTHEME__;
using HTHEME = HTHEME__*;
struct HMODULE__;
using HMODULE = HMODULE__*;
struct HRGN__;
using HRGN = HRGN__*;
struct HBRUSH__;
using HBRUSH = HBRUSH__*;
struct HIMAGELIST__;
using HIMAGELIST = HIMAGELIST__*;
using FARPROC = void (*)();

constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);

struct MARGINS {
    int cxLeftWidth = 0;
    int cxRightWidth = 0;
    int cyTopHeight = 0;
    int cyBottomHeight = 0;
};
struct INTLIST {
    int iValueCount = 0;
    int iValues[402] = {};
};
enum THEMESIZE { TS_MIN, TS_TRUE, TS_DRAW };
enum PROPERTYORIGIN { PO_STATE, PO_PART, PO_CLASS, PO_GLOBAL, PO_NOTFOUND };

class CUxThemeLoader {
public:
    // Loads the library by name; nothing is reported when it is missing.
    CUxThemeLoader();
    ~CUxThemeLoader();
    CUxThemeLoader(const CUxThemeLoader&) = delete;
    CUxThemeLoader& operator=(const CUxThemeLoader&) = delete;

    // The library's function of that name; the fallback without the library or when the library
    // lacks the function (it is then never called through a missing entry).
    FARPROC GetProc(LPCSTR name, FARPROC fallback) const;
    // Whether the library was loaded (never on this platform).
    bool IsLoaded() const { return m_hModule != nullptr; }

    // Fallback E_FAIL.
    HRESULT CloseThemeData(HTHEME hTheme) const;
    HRESULT DrawThemeBackground(
        HTHEME hTheme, HDC hdc, int iPartId, int iStateId, const RECT* pRect, const RECT* pClipRect) const;
    HRESULT DrawThemeEdge(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, const RECT* pDestRect, UINT uEdge,
        UINT uFlags, RECT* pContentRect) const;
    HRESULT DrawThemeIcon(
        HTHEME hTheme, HDC hdc, int iPartId, int iStateId, const RECT* pRect, HIMAGELIST himl, int iImageIndex) const;
    HRESULT DrawThemeParentBackground(HWND hwnd, HDC hdc, RECT* prc) const;
    HRESULT DrawThemeText(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, LPCWSTR pszText, int iCharCount,
        DWORD dwTextFlags, DWORD dwTextFlags2, const RECT* pRect) const;
    HRESULT EnableThemeDialogTexture(HWND hwnd, DWORD dwFlags) const;
    HRESULT EnableTheming(BOOL fEnable) const;
    HRESULT GetCurrentThemeName(LPWSTR pszThemeFileName, int dwMaxNameChars, LPWSTR pszColorBuff, int cchMaxColorChars,
        LPWSTR pszSizeBuff, int cchMaxSizeChars) const;
    HRESULT GetThemeBackgroundContentRect(
        HTHEME hTheme, HDC hdc, int iPartId, int iStateId, const RECT* pBoundingRect, RECT* pContentRect) const;
    HRESULT GetThemeBackgroundExtent(
        HTHEME hTheme, HDC hdc, int iPartId, int iStateId, const RECT* pContentRect, RECT* pExtentRect) const;
    HRESULT GetThemeBackgroundRegion(
        HTHEME hTheme, HDC hdc, int iPartId, int iStateId, const RECT* pRect, HRGN* pRegion) const;
    HRESULT GetThemeBool(HTHEME hTheme, int iPartId, int iStateId, int iPropId, BOOL* pfVal) const;
    HRESULT GetThemeColor(HTHEME hTheme, int iPartId, int iStateId, int iPropId, COLORREF* pColor) const;
    HRESULT GetThemeDocumentationProperty(
        LPCWSTR pszThemeName, LPCWSTR pszPropertyName, LPWSTR pszValueBuff, int cchMaxValChars) const;
    HRESULT GetThemeEnumValue(HTHEME hTheme, int iPartId, int iStateId, int iPropId, int* piVal) const;
    HRESULT GetThemeFilename(
        HTHEME hTheme, int iPartId, int iStateId, int iPropId, LPWSTR pszThemeFileName, int cchMaxBuffChars) const;
    HRESULT GetThemeFont(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, int iPropId, LOGFONT* pFont) const;
    HRESULT GetThemeInt(HTHEME hTheme, int iPartId, int iStateId, int iPropId, int* piVal) const;
    HRESULT GetThemeIntList(HTHEME hTheme, int iPartId, int iStateId, int iPropId, INTLIST* pIntList) const;
    HRESULT GetThemeMargins(
        HTHEME hTheme, HDC hdc, int iPartId, int iStateId, int iPropId, const RECT* prc, MARGINS* pMargins) const;
    HRESULT GetThemeMetric(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, int iPropId, int* piVal) const;
    HRESULT GetThemePartSize(
        HTHEME hTheme, HDC hdc, int iPartId, int iStateId, const RECT* prc, THEMESIZE eSize, SIZE* psz) const;
    HRESULT GetThemePosition(HTHEME hTheme, int iPartId, int iStateId, int iPropId, POINT* pPoint) const;
    HRESULT GetThemePropertyOrigin(
        HTHEME hTheme, int iPartId, int iStateId, int iPropId, PROPERTYORIGIN* pOrigin) const;
    HRESULT GetThemeRect(HTHEME hTheme, int iPartId, int iStateId, int iPropId, RECT* pRect) const;
    HRESULT GetThemeString(
        HTHEME hTheme, int iPartId, int iStateId, int iPropId, LPWSTR pszBuff, int cchMaxBuffChars) const;
    HRESULT GetThemeSysFont(HTHEME hTheme, int iFontId, LOGFONT* plf) const;
    HRESULT GetThemeSysInt(HTHEME hTheme, int iIntId, int* piValue) const;
    HRESULT GetThemeSysString(HTHEME hTheme, int iStringId, LPWSTR pszStringBuff, int cchMaxStringChars) const;
    HRESULT GetThemeTextExtent(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, LPCWSTR pszText, int iCharCount,
        DWORD dwTextFlags, const RECT* pBoundingRect, RECT* pExtentRect) const;
    HRESULT GetThemeTextMetrics(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, TEXTMETRIC* ptm) const;
    HRESULT HitTestThemeBackground(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, DWORD dwOptions,
        const RECT* pRect, HRGN hrgn, POINT ptTest, WORD* pwHitTestCode) const;
    HRESULT SetWindowTheme(HWND hwnd, LPCWSTR pszSubAppName, LPCWSTR pszSubIdList) const;

    // Fallback 0 (FALSE or a null handle).
    DWORD GetThemeAppProperties() const;
    BOOL GetThemeSysBool(HTHEME hTheme, int iBoolId) const;
    HBRUSH GetThemeSysColorBrush(HTHEME hTheme, int iColorId) const;
    int GetThemeSysSize(HTHEME hTheme, int iSizeId) const;
    HTHEME GetWindowTheme(HWND hwnd) const;
    BOOL IsAppThemed() const;
    BOOL IsThemeActive() const;
    BOOL IsThemeBackgroundPartiallyTransparent(HTHEME hTheme, int iPartId, int iStateId) const;
    BOOL IsThemeDialogTextureEnabled(HWND hwnd) const;
    BOOL IsThemePartDefined(HTHEME hTheme, int iPartId, int iStateId) const;
    HTHEME OpenThemeData(HWND hwnd, LPCWSTR pszClassList) const;

    // Fallback 0xFFFFFF (white).
    COLORREF GetThemeSysColor(HTHEME hTheme, int iColorId) const;

    // Fallback: nothing.
    void SetThemeAppProperties(DWORD dwFlags) const;

private:
    HMODULE m_hModule = nullptr;
};

extern CUxThemeLoader g_UxThemeLoader;

// The drawing objects a device context selects: fonts, brushes and pens. Each holds its
// description only (the toolkit's object is made when something is drawn with it); a default
// constructed object holds nothing until one of its Create calls. No toolkit here.
#pragma once

#include "platform/ui/WinGdi.h"

class CGdiObject {
public:
    virtual ~CGdiObject() = default;
    // TRUE when the object holds something.
    BOOL GetSafeHandle() const { return m_bCreated; }
    // Back to holding nothing; FALSE when it held nothing.
    BOOL DeleteObject()
    {
        BOOL had = m_bCreated;
        m_bCreated = false;
        return had;
    }

protected:
    bool m_bCreated = false;
};

class CFont : public CGdiObject {
public:
    CFont() = default;
    explicit CFont(const LOGFONT& lf) { CreateFontIndirect(&lf); }
    BOOL CreateFontIndirect(const LOGFONT* lpLogFont)
    {
        if (!lpLogFont)
            return FALSE;
        m_lf = *lpLogFont;
        m_bCreated = true;
        return TRUE;
    }
    // nPointSize in tenths of a point; the pixel height follows 96 pixels an inch.
    BOOL CreatePointFont(int nPointSize, LPCTSTR lpszFaceName)
    {
        LOGFONT lf;
        lf.lfHeight = -((nPointSize * 96 + 360) / 720);
        for (int i = 0; lpszFaceName && lpszFaceName[i] && i < LF_FACESIZE - 1; ++i)
            lf.lfFaceName[i] = lpszFaceName[i];
        return CreateFontIndirect(&lf);
    }
    // The description; 0 when the font holds nothing.
    int GetLogFont(LOGFONT* pLogFont) const
    {
        if (!m_bCreated || !pLogFont)
            return 0;
        *pLogFont = m_lf;
        return static_cast<int>(sizeof(LOGFONT));
    }
    const LOGFONT& Description() const { return m_lf; }

private:
    LOGFONT m_lf;
};

// A solid brush.
class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF crColor) { CreateSolidBrush(crColor); }
    BOOL CreateSolidBrush(COLORREF crColor)
    {
        m_crColor = crColor;
        m_bCreated = true;
        return TRUE;
    }
    // The brush of a system colour, which follows the palette.
    BOOL CreateSysColorBrush(int nIndex) { return CreateSolidBrush(GetSysColor(nIndex)); }
    COLORREF GetColor() const { return m_crColor; }

private:
    COLORREF m_crColor = 0;
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int nPenStyle, int nWidth, COLORREF crColor) { CreatePen(nPenStyle, nWidth, crColor); }
    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
    {
        m_nStyle = nPenStyle;
        m_nWidth = nWidth < 1 ? 1 : nWidth;
        m_crColor = crColor;
        m_bCreated = true;
        return TRUE;
    }
    int GetStyle() const { return m_nStyle; }
    int GetWidth() const { return m_nWidth; }
    COLORREF GetColor() const { return m_crColor; }

private:
    int m_nStyle = PS_SOLID;
    int m_nWidth = 1;
    COLORREF m_crColor = 0;
};

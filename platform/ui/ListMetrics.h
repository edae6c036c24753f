// CListMetrics: the measures the list-view control lays itself out with — text widths in its
// font, the height of a row of text and of the header, the size of a check box. The control
// measures with its font unless it is given other metrics; CFixedListMetrics gives fixed measures,
// so that geometry does not depend on the fonts installed. No toolkit here.
#pragma once

#include "platform/base/String.h"
#include "platform/ui/WinDef.h"

class CListMetrics {
public:
    virtual ~CListMetrics() = default;
    // The width of the text in the list's font (no prefix or tab handling).
    virtual int TextWidth(const CString& text) const = 0;
    // The height of a row that shows text only.
    virtual int TextRowHeight() const = 0;
    // The header's height.
    virtual int HeaderHeight() const = 0;
    // The check box of LVS_EX_CHECKBOXES (the state image when there is no state image list).
    virtual SIZE CheckBoxSize() const = 0;
};

// Every UTF-16 unit nCharWidth pixels wide.
class CFixedListMetrics : public CListMetrics {
public:
    CFixedListMetrics(int nCharWidth, int nRowHeight, int nHeaderHeight, SIZE checkBox = SIZE { 16, 16 })
        : m_nCharWidth(nCharWidth)
        , m_nRowHeight(nRowHeight)
        , m_nHeaderHeight(nHeaderHeight)
        , m_checkBox(checkBox)
    {
    }
    int TextWidth(const CString& text) const override { return m_nCharWidth * text.GetLength(); }
    int TextRowHeight() const override { return m_nRowHeight; }
    int HeaderHeight() const override { return m_nHeaderHeight; }
    SIZE CheckBoxSize() const override { return m_checkBox; }

private:
    int m_nCharWidth;
    int m_nRowHeight;
    int m_nHeaderHeight;
    SIZE m_checkBox;
};

// The column arrangement as a byte block: count, sort value, and for each column whether it is
// shown, its width and its display position (little-endian, 8 + 9 * count bytes).
#include "controls/ListBase.h"

#include "platform/sys/ConfigStore.h"
#include "platform/ui/Wnd.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Writes n as four bytes with the lowest byte first. For example, 0x01020304 is written as 04 03
// 02 01 and -1 as FF FF FF FF.
void PutInt(BYTE* p, int32_t n)
{
    const auto u = static_cast<uint32_t>(n);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<BYTE>(u >> (8 * i));
}

// Reads back the four bytes PutInt wrote. Assembling the value in uint32_t keeps the shifts well
// defined, and the final cast returns negative values such as a negative sort value.
int32_t GetInt(const BYTE* p)
{
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<uint32_t>(p[i]) << (8 * i);
    return static_cast<int32_t>(u);
}

// The header holds the column count and the sort value, four bytes each.
constexpr UINT kHeaderSize = 8;
// Each column record holds one visibility byte, then its width and its display position at four
// bytes each. Three columns give 8 + 3 * 9 = 35 bytes.
constexpr UINT kColumnSize = 9;

} // namespace

// On success *ppBlock receives a new[] block that the caller owns and must free with delete[].
// Nothing is allocated when there are no columns or ppBlock is null.
BOOL CListBase::SaveColumnState(BYTE** ppBlock, UINT* pnSize)
{
    const int nCount = GetColumnCount();
    if (nCount == 0 || !ppBlock)
        return FALSE;
    const UINT nSize = kHeaderSize + kColumnSize * static_cast<UINT>(nCount);
    BYTE* pBlock = new BYTE[nSize];
    PutInt(pBlock, nCount);
    // The block holds only what RestoreColumnState takes back: a sort value naming no column is
    // saved as unsorted, a width below 0 as 0.
    PutInt(pBlock + 4, m_nSortColumn >= -nCount && m_nSortColumn <= nCount ? m_nSortColumn : 0);
    for (int k = 0; k < nCount; ++k) {
        const COLUMN_DATA* pData = m_aColumns[static_cast<size_t>(k)];
        BYTE* p = pBlock + kHeaderSize + kColumnSize * static_cast<UINT>(k);
        // A column that cannot be hidden is always recorded as shown, whatever its flag says.
        p[0] = (!pData->bHideable || pData->bVisible) ? 1 : 0;
        // GetColumnWidthEx returns the control's width for a shown column and the kept width for a
        // hidden one.
        PutInt(p + 1, std::max(GetColumnWidthEx(k), 0));
        PutInt(p + 5, pData->nOrder);
    }
    *ppBlock = pBlock;
    if (pnSize)
        *pnSize = nSize;
    return TRUE;
}

// Returns TRUE without changing anything when there are no columns or the block's size or count
// does not fit the current columns. Returns FALSE for a null block or any invalid value.
BOOL CListBase::RestoreColumnState(const BYTE* pBlock, UINT nSize)
{
    const int nCount = GetColumnCount();
    if (nCount == 0 || nSize != kHeaderSize + kColumnSize * static_cast<UINT>(nCount))
        return TRUE;
    if (!pBlock)
        return FALSE;
    if (GetInt(pBlock) != nCount)
        return TRUE;
    const int32_t nSort = GetInt(pBlock + 4);
    if (nSort < -nCount || nSort > nCount)
        return FALSE;
    // The whole block is checked before anything changes: visibility 0 or 1, widths not
    // negative, the orders a permutation of the columns.
    std::vector<int> aAt(static_cast<size_t>(nCount), -1);
    for (int k = 0; k < nCount; ++k) {
        const BYTE* p = pBlock + kHeaderSize + kColumnSize * static_cast<UINT>(k);
        const int32_t nOrder = GetInt(p + 5);
        if (p[0] > 1 || GetInt(p + 1) < 0 || nOrder < 0 || nOrder >= nCount
            || aAt[static_cast<size_t>(nOrder)] != -1)
            return FALSE;
        // aAt maps each display position to its logical column, which is the form
        // LVM_SETCOLUMNORDERARRAY takes. A repeated position finds its slot already filled and is
        // rejected. For example, orders 2, 0, 1 give aAt = {1, 2, 0}.
        aAt[static_cast<size_t>(nOrder)] = k;
    }

    // From here on every value has passed the checks above, so the changes are applied without
    // further tests.
    SetSortColumn(nSort);
    for (int k = 0; k < nCount; ++k) {
        const BYTE* p = pBlock + kHeaderSize + kColumnSize * static_cast<UINT>(k);
        COLUMN_DATA* pData = m_aColumns[static_cast<size_t>(k)];
        const bool bShown = p[0] != 0;
        // Only a column whose saved state differs, and that is hideable or currently hidden, goes
        // through ShowColumn.
        if (bShown != pData->bVisible && (pData->bHideable || !pData->bVisible))
            ShowColumn(k, bShown);
        // The width goes through ListSend with the logical index, as in SetColumnWidthEx.
        ListSend(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(k), MAKELPARAM(static_cast<WORD>(GetInt(p + 1)), 0));
        pData->nOrder = GetInt(p + 5);
    }
    // The whole display order is set in one message after every column's visibility and width.
    ListSend(LVM_SETCOLUMNORDERARRAY, static_cast<WPARAM>(nCount), reinterpret_cast<LPARAM>(aAt.data()));
    return TRUE;
}

// Each byte becomes two uppercase hex digits, high half first. For example, bytes 03 00 give
// "0300", and nSize 0 gives an empty string.
CString CListBase::EncodeColumnState(const BYTE* pBlock, UINT nSize)
{
    static const char16_t kDigits[] = u"0123456789ABCDEF";
    CString strText;
    for (UINT i = 0; i < nSize; ++i) {
        strText += kDigits[pBlock[i] >> 4];
        strText += kDigits[pBlock[i] & 0x0F];
    }
    return strText;
}

// Accepts digits in either case. Odd-length text returns false and leaves block untouched. A bad
// digit returns false with the bytes decoded so far left in block.
bool CListBase::DecodeColumnState(const CString& strText, std::vector<BYTE>& block)
{
    auto digit = [](char16_t c) -> int {
        if (c >= u'0' && c <= u'9')
            return c - u'0';
        if (c >= u'A' && c <= u'F')
            return c - u'A' + 10;
        if (c >= u'a' && c <= u'f')
            return c - u'a' + 10;
        return -1;
    };
    const int nLength = strText.GetLength();
    if (nLength % 2 != 0)
        return false;
    block.clear();
    for (int i = 0; i < nLength; i += 2) {
        const int hi = digit(strText[i]);
        const int lo = digit(strText[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        block.push_back(static_cast<BYTE>(hi * 16 + lo));
    }
    return true;
}

BOOL CListBase::WriteColumnState(LPCTSTR lpszSection, LPCTSTR lpszEntry)
{
    BYTE* pBlock = nullptr;
    UINT nSize = 0;
    // SaveColumnState fails, and nothing is allocated, when the list has no columns.
    if (!SaveColumnState(&pBlock, &nSize))
        return FALSE;
    // The value would be EncodeColumnState's text under [lpszSection] lpszEntry of the user's
    // configuration file; the program's configuration is read-only, so the write fails.
    (void)lpszSection;
    (void)lpszEntry;
    delete[] pBlock;
    return FALSE;
}

// Reads the entry's text, decodes it and hands it to RestoreColumnState. A missing entry,
// undecodable text or an empty list returns FALSE.
BOOL CListBase::ReadColumnState(LPCTSTR lpszSection, LPCTSTR lpszEntry)
{
    if (GetColumnCount() == 0 || !lpszSection || !lpszEntry)
        return FALSE;
    CString strText;
    if (!CConfigStore::ReadString(lpszSection, lpszEntry, strText))
        return FALSE;
    std::vector<BYTE> block;
    if (!DecodeColumnState(strText, block))
        return FALSE;
    // A well-formed block that does not fit the current columns still yields TRUE from
    // RestoreColumnState.
    return RestoreColumnState(block.data(), static_cast<UINT>(block.size()));
}

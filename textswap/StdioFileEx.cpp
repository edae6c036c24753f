#include "textswap/StdioFileEx.h"

#include "platform/sys/CodePage.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

namespace {

// Longer lines than this are refused as too long for memory: lengths are 32-bit.
constexpr size_t kMaxLineUnits = 0x3FFFFFFF;

// One line of units through the stream's line read into the holder, which starts at the
// object's buffer. A line that fills the buffer without its LF moves into a heap buffer twice as
// large, and so on; the line read counts what it read, so NULs are just data here.
template <class T> bool ReadLineInto(CStdioFile& file, T* ownBuffer, CTemplateSmartPtrArray<T>& line, size_t& length)
{
    line.Assign(ownBuffer, false);
    size_t capacity = CStdioFileEx::kLineBufferUnits;
    size_t n = file.ReadLine(line.Get(), static_cast<UINT>(capacity - 1));
    if (n == 0)
        return false;
    while (line.Get()[n - 1] != T('\n') && n == capacity - 1) {
        if (capacity > kMaxLineUnits)
            throw std::bad_alloc();
        size_t grown = capacity * 2;
        T* buffer = new T[grown];
        std::memcpy(buffer, line.Get(), n * sizeof(T));
        line.Assign(buffer, true);
        capacity = grown;
        size_t more = file.ReadLine(line.Get() + n, static_cast<UINT>(capacity - 1 - n));
        if (more == 0)
            break;
        n += more;
    }
    if (line.Get()[n - 1] == T('\n'))
        --n;
    line.Get()[n] = T(0);
    length = n;
    return true;
}

} // namespace

CStdioFileEx::CStdioFileEx() = default;

CStdioFileEx::~CStdioFileEx() = default;

UINT CStdioFileEx::ConversionCodePage() const
{
    return m_nFileCodePage == -1 ? CP_ACP : static_cast<UINT>(m_nFileCodePage);
}

BOOL CStdioFileEx::Open(const CPathName& fileName, UINT openFlags, CFileException* error)
{
    m_bIsUnicodeText = (openFlags & modeUtf16) != 0;
    m_nFlags = (openFlags & ~static_cast<UINT>(typeText)) | typeBinary;
    if (!CStdioFile::Open(fileName, m_nFlags, error))
        return FALSE;
    if (!(m_nFlags & (modeCreate | modeWrite))) {
        try {
            unsigned char bom[2] = { 0, 0 };
            UINT n = CStdioFile::Read(bom, 2);
            m_bIsUnicodeText = n == 2 && bom[0] == 0xFF && bom[1] == 0xFE;
            Seek(0, begin);
        } catch (const CFileException& e) {
            Abort();
            if (error)
                *error = e;
            return FALSE;
        }
    }
    m_bFirstRead = true;
    return TRUE;
}

BOOL CStdioFileEx::CreateUnique(
    const CPathName& pathPrefix, const CPathName& suffix, UINT openFlags, CFileException* error)
{
    m_bIsUnicodeText = (openFlags & modeUtf16) != 0;
    m_nFlags = (openFlags & ~static_cast<UINT>(typeText)) | typeBinary;
    m_bFirstRead = true;
    return CStdioFile::CreateUnique(pathPrefix, suffix, m_nFlags, error);
}

ULONGLONG CStdioFileEx::Seek(LONGLONG offset, UINT from)
{
    m_bFirstRead = true;
    return CStdioFile::Seek(offset, from);
}

void CStdioFileEx::SkipBom(const char* bom, UINT size)
{
    char head[4];
    UINT n = CStdioFile::Read(head, size);
    // Only a real BOM is dropped: other bytes at the start are text.
    if (n != size || std::memcmp(head, bom, size) != 0)
        CStdioFile::Seek(0, begin);
}

BOOL CStdioFileEx::ReadString(CString& line)
{
    if (m_bFirstRead && GetPosition() == 0) {
        if (m_bIsUnicodeText)
            SkipBom("\xFF\xFE", 2);
        else if (IsUtf8CodePage(ConversionCodePage()))
            SkipBom("\xEF\xBB\xBF", 3); // 65001, or the locale's set when that is UTF-8
    }

    const char16_t* text = nullptr;
    size_t length = 0;
    bool mayHoldNul = true;
    CTemplateSmartPtrArray<char16_t> wide;
    if (m_bIsUnicodeText) {
        if (!ReadWideLine(wide, length)) {
            line.Empty();
            return FALSE;
        }
        text = wide.Get();
    } else {
        CTemplateSmartPtrArray<char> narrow;
        if (!ReadNarrowLine(narrow, length)) {
            line.Empty();
            return FALSE;
        }
        const bool hasNul = std::memchr(narrow.Get(), 0, length) != nullptr;
        UINT codePage = ConversionCodePage();
        DWORD flags = codePage == 65001 ? 0 : MB_PRECOMPOSED;
        int units = 0;
        if (length > 0) {
            int bytes = static_cast<int>(length);
            wide.Assign(m_szWideLine, false);
            // Each byte gives at most one unit in the usual sets: try the object's buffer first.
            if (length <= kLineBufferUnits)
                units = MultiByteToWideChar(codePage, flags, narrow.Get(), bytes, m_szWideLine, kLineBufferUnits);
            if (units == 0) {
                int needed = MultiByteToWideChar(codePage, flags, narrow.Get(), bytes, nullptr, 0);
                if (needed > kLineBufferUnits)
                    wide.Assign(new char16_t[static_cast<size_t>(needed)], true);
                if (needed > 0)
                    units = MultiByteToWideChar(
                        codePage, flags, narrow.Get(), bytes, wide.Get(), std::max(needed, kLineBufferUnits));
            }
        }
        text = wide.Get() ? wide.Get() : m_szWideLine;
        length = static_cast<size_t>(units);
        // A NUL unit can only come from a NUL byte: without one there is nothing to cut.
        mayHoldNul = hasNul;
    }

    if (length > 0 && text[length - 1] == u'\r')
        --length;
    if (mayHoldNul) {
        size_t nul = std::u16string_view(text, length).find(u'\0');
        if (nul != std::u16string_view::npos)
            length = nul;
    }
    line.Str().assign(text, length);
    m_bFirstRead = false;
    return TRUE;
}

LPTSTR CStdioFileEx::ReadString(LPTSTR buffer, UINT max)
{
    return CStdioFile::ReadString(buffer, max);
}

bool CStdioFileEx::ReadWideLine(CTemplateSmartPtrArray<char16_t>& line, size_t& length)
{
    return ReadLineInto<char16_t>(*this, m_szWideLine, line, length);
}

bool CStdioFileEx::ReadNarrowLine(CTemplateSmartPtrArray<char>& line, size_t& length)
{
    return ReadLineInto<char>(*this, m_szNarrowLine, line, length);
}

void CStdioFileEx::WriteString(LPCTSTR text)
{
    if (text)
        WriteString(text, std::char_traits<char16_t>::length(text));
}

void CStdioFileEx::WriteString(const char16_t* text, size_t length)
{
    if (!text)
        return;
    if (m_bWriteBOM && GetPosition() == 0) {
        if (m_nFlags & modeUtf16)
            Write("\xFF\xFE", 2);
        else if (m_nFileCodePage == 65001)
            Write("\xEF\xBB\xBF", 3);
    }
    if (m_nFlags & modeUtf16) {
        WriteUnits(text, length);
        return;
    }
    if (length == 0)
        return;
    UINT codePage = ConversionCodePage();
    const bool utf8 = codePage == 65001;
    DWORD flags = utf8 ? 0 : WC_COMPOSITECHECK | WC_SEPCHARS;
    const char* fallback = utf8 ? nullptr : &m_chFallback;
    int units = static_cast<int>(length);
    CTemplateSmartPtrArray<char> bytes(m_szNarrowLine, false);
    int n = 0;
    if (length <= kLineBufferUnits)
        n = WideCharToMultiByte(codePage, flags, text, units, m_szNarrowLine, kLineBufferUnits, fallback, nullptr);
    if (n == 0) {
        int needed = WideCharToMultiByte(codePage, flags, text, units, nullptr, 0, fallback, nullptr);
        if (needed > kLineBufferUnits)
            bytes.Assign(new char[static_cast<size_t>(needed)], true);
        if (needed > 0)
            n = WideCharToMultiByte(
                codePage, flags, text, units, bytes.Get(), std::max(needed, kLineBufferUnits), fallback, nullptr);
    }
    if (n > 0)
        Write(bytes.Get(), static_cast<UINT>(n));
}

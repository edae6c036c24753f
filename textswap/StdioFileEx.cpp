#include "textswap/StdioFileEx.h"

#include "platform/sys/CodePage.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

namespace {

// Longer lines than this are refused as too long for memory: lengths are 32-bit.
constexpr size_t kMaxLineUnits = 0x3FFFFFFF;

// Lines shorter than this many bytes (their LF counted) are read where they lie in the stream's
// buffer.
constexpr size_t kInBufferLineBytes = CStdioFile::kBufferSize / 2;

// Goes on reading a line of which the holder has n units so far: while they fill its capacity
// without an LF, the line moves into a heap buffer twice as large and takes more. The line read
// counts what it read, so NULs are just data here. Returns the units read.
template <class T> size_t GrowLine(CStdioFile& file, CTemplateSmartPtrArray<T>& line, size_t n, size_t capacity)
{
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
    return n;
}

// One line of units through the stream's line read into the holder, which starts at the
// object's buffer; false at the end of the file.
template <class T> bool ReadLineInto(CStdioFile& file, T* ownBuffer, CTemplateSmartPtrArray<T>& line, size_t& length)
{
    line.Assign(ownBuffer, false);
    size_t n = file.ReadLine(line.Get(), static_cast<UINT>(CStdioFileEx::kLineBufferUnits - 1));
    if (n == 0)
        return false;
    n = GrowLine(file, line, n, CStdioFileEx::kLineBufferUnits);
    if (line.Get()[n - 1] == T('\n'))
        --n;
    line.Get()[n] = T(0);
    length = n;
    return true;
}

// The line without one trailing CR and cut at its first NUL when it may hold one.
size_t TextLength(const char16_t* text, size_t length, bool mayHoldNul)
{
    if (length > 0 && text[length - 1] == u'\r')
        --length;
    if (mayHoldNul) {
        size_t nul = std::u16string_view(text, length).find(u'\0');
        if (nul != std::u16string_view::npos)
            length = nul;
    }
    return length;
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

    if (m_bIsUnicodeText) {
        CTemplateSmartPtrArray<char16_t> wide;
        size_t length = 0;
        if (!ReadWideLine(wide, length)) {
            line.Empty();
            return FALSE;
        }
        line.Str().assign(wide.Get(), TextLength(wide.Get(), length, true));
        m_bFirstRead = false;
        return TRUE;
    }

    CTemplateSmartPtrArray<char> longLine;
    const char* bytes = nullptr;
    size_t length = 0;
    if (!ReadNarrowLine(longLine, bytes, length)) {
        line.Empty();
        return FALSE;
    }
    const bool hasNul = std::memchr(bytes, 0, length) != nullptr;
    UINT codePage = ConversionCodePage();
    DWORD flags = codePage == 65001 ? 0 : MB_PRECOMPOSED;
    // Converted straight into the line's own storage, which a caller reading line after line
    // into one string keeps from line to line.
    std::u16string& text = line.Str();
    int units = 0;
    if (length > 0) {
        int count = static_cast<int>(length);
        // Each byte gives at most one unit in the usual sets: try that much room first.
        text.resize(length);
        units = MultiByteToWideChar(codePage, flags, bytes, count, text.data(), count);
        if (units == 0) {
            int needed = MultiByteToWideChar(codePage, flags, bytes, count, nullptr, 0);
            if (needed > 0) {
                text.resize(static_cast<size_t>(needed));
                units = MultiByteToWideChar(codePage, flags, bytes, count, text.data(), needed);
            }
        }
    }
    // A NUL unit can only come from a NUL byte: without one there is nothing to cut.
    text.resize(TextLength(text.data(), static_cast<size_t>(units), hasNul));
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

bool CStdioFileEx::ReadNarrowLine(CTemplateSmartPtrArray<char>& longLine, const char*& bytes, size_t& length)
{
    size_t n = ReadLine(bytes, static_cast<UINT>(kInBufferLineBytes - 1));
    if (n == 0)
        return false;
    if (bytes[n - 1] != '\n' && n == kInBufferLineBytes - 1) {
        longLine.Assign(new char[kInBufferLineBytes], true);
        std::memcpy(longLine.Get(), bytes, n);
        n = GrowLine(*this, longLine, n, kInBufferLineBytes);
        bytes = longLine.Get();
    }
    length = bytes[n - 1] == '\n' ? n - 1 : n;
    return true;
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

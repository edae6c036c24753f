// CStdioFileEx: Textswap's text file. It reads and writes text line by line either as UTF-16LE
// with a byte-order mark or as 8-bit text in a code page (by default the locale's), converting
// to and from the program's UTF-16 strings. The stream is always binary: BOMs, conversions and
// line ends are handled here.
#pragma once

#include "platform/sys/StdioFile.h"
#include "textswap/TemplateSmartPtrArray.h"

class CStdioFileEx : public CStdioFile {
public:
    // Beside the base's open flags: the file is written as UTF-16LE.
    static constexpr UINT modeUtf16 = 0x200000;
    static constexpr int kLineBufferUnits = 4096;

    CStdioFileEx();
    ~CStdioFileEx() override;

    // Opens the file in binary mode. Opened for reading (neither modeCreate nor modeWrite), the
    // file is UTF-16 exactly when it begins with FF FE; otherwise UTF-16 is what modeUtf16 says.
    // Reports the base's failure (a read failure of the first bytes included).
    BOOL Open(const CPathName& fileName, UINT openFlags, CFileException* error = nullptr) override;
    // Creates a new file of a unique name (see CFile::CreateUnique) with the flags as in Open.
    BOOL CreateUnique(
        const CPathName& pathPrefix, const CPathName& suffix, UINT openFlags, CFileException* error = nullptr) override;
    // The base's seek; the next read at position 0 skips a BOM again.
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    // Writes the text in the file's encoding, with no line end of its own; a BOM first when at
    // position 0. A character the code page lacks is written as the fallback character. Raises
    // CFileException when the write fails.
    void WriteString(LPCTSTR text) override;
    // The same for the given units, NULs included, when the caller knows their count.
    void WriteString(const char16_t* text, size_t length);
    // The next line without its LF, one trailing CR removed and cut at its first NUL; FALSE at
    // the end of the file. At the start of the file a BOM is skipped: FF FE in UTF-16, EF BB BF
    // in 8-bit text read as UTF-8 (code page 65001, or -1 in a UTF-8 locale). A read error raises CFileException, a
    // line too long for memory std::bad_alloc: neither is mistaken for the end.
    BOOL ReadString(CString& line) override;
    // The base's.
    LPTSTR ReadString(LPTSTR buffer, UINT max) override;

    // The code page of 8-bit text; -1 is the locale's, asked at each conversion.
    void SetCodePage(LONG codePage) { m_nFileCodePage = codePage; }
    LONG GetCodePage() const { return m_nFileCodePage; }
    // Whether the file's text is UTF-16LE.
    bool IsFileUnicodeText() const { return m_bIsUnicodeText; }

private:
    // Read one line into the holder (the object's buffer, or a heap buffer for a long line) and
    // set its length without the LF; false at the end of the file.
    bool ReadWideLine(CTemplateSmartPtrArray<char16_t>& line, size_t& length);
    // The same on bytes, which are left where they lie in the stream's buffer unless the line is
    // too long for it; bytes points at them either way.
    bool ReadNarrowLine(CTemplateSmartPtrArray<char>& longLine, const char*& bytes, size_t& length);
    // Skips the BOM at the start of the file when there is one.
    void SkipBom(const char* bom, UINT size);
    UINT ConversionCodePage() const;

    bool m_bIsUnicodeText = false;
    UINT m_nFlags = 0;
    LONG m_nFileCodePage = -1;
    char m_chFallback = '#';
    bool m_bWriteBOM = true;
    // The line buffers: UTF-16 units read, bytes written.
    char16_t m_szWideLine[kLineBufferUnits];
    char m_szNarrowLine[kLineBufferUnits];
    bool m_bFirstRead = true;
};

// CStdioFile: a buffered file in the manner of the original platform's stream file, always in
// binary mode (no line-end translation; typeText is accepted and changes nothing). Reads and
// writes go through one large buffer; a seek inside the buffered data needs no system seek, so a
// pipe can be read after a look at its first bytes. Errors raise CFileException; the end of the
// file is never an error.
#pragma once

#include "platform/sys/File.h"

#include <memory>

class CStdioFile : public CFile {
public:
    CStdioFile();
    // Writes what is pending and closes; errors cannot be reported here (call Close to see them).
    ~CStdioFile() override;

    BOOL Open(const CPathName& fileName, UINT openFlags, CFileException* error = nullptr) override;
    BOOL CreateUnique(
        const CPathName& pathPrefix, const CPathName& suffix, UINT openFlags, CFileException* error = nullptr) override;
    // Writes what is pending, then closes; raises CFileException when either fails (closed anyway).
    void Close() override;
    // Closes at once; what is pending is dropped.
    void Abort() override;

    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override;
    ULONGLONG GetLength() const override;
    void Flush() override;

    // Reads bytes up to and including the next LF, at most max of them. Returns the count read
    // (NULs are data like any other byte); 0 at the end of the file.
    UINT ReadLine(char* buffer, UINT max);
    // The same without a copy: points line at the bytes inside the file's buffer, valid until the
    // next call on the file. max must be below kBufferSize.
    UINT ReadLine(const char*& line, UINT max);
    // The same on 16-bit little-endian units, stopping after the unit 0x000A. A single byte left
    // at the end of the file reads as U+FFFD.
    UINT ReadLine(char16_t* buffer, UINT max);

    // Reads at most max - 1 16-bit units up to and including LF, and a terminating NUL; null at
    // the end of the file.
    virtual LPTSTR ReadString(LPTSTR buffer, UINT max);
    // The next line of 16-bit units without its LF; FALSE at the end of the file.
    virtual BOOL ReadString(CString& line);
    // Writes the text's 16-bit units, little-endian, without the terminator.
    virtual void WriteString(LPCTSTR text);
    // Writes n 16-bit units, little-endian, NULs included.
    void WriteUnits(const char16_t* text, size_t n);

    static constexpr size_t kBufferSize = 1 << 20;

private:
    enum class Mode { Idle, Reading, Writing };
    void BeginRead();
    void BeginWrite();
    // Keeps the unread bytes, reads more behind them; false when nothing more came.
    bool Fill();
    void FlushBuffer();
    void ResetBuffer(ULONGLONG position);

    std::unique_ptr<char[]> m_pBuffer;
    ULONGLONG m_nBufStart = 0; // file position of m_pBuffer[0]
    size_t m_nBufEnd = 0; // valid bytes (reading) or pending bytes (writing)
    size_t m_nBufCur = 0; // read cursor
    Mode m_mode = Mode::Idle;
};

/*
 * Buffers a CFile through one heap buffer of kBufferSize bytes that serves reading or writing,
 * never both: m_nBufStart is the file position of its first byte, m_nBufCur the cursor and
 * m_nBufEnd the fill. BeginRead and BeginWrite switch modes, flushing pending bytes or seeking
 * back over read-ahead, so the system's position matches what each mode expects. Text is read and
 * written as UTF-16 little-endian units.
 */
#include "platform/sys/StdioFile.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

CStdioFile::CStdioFile() = default;

CStdioFile::~CStdioFile()
{
    // A CFileException from the flush is swallowed so the destructor does not throw; the pending
    // bytes are then lost.
    if (m_mode == Mode::Writing && m_nBufEnd > 0) {
        try {
            FlushBuffer();
        } catch (const CFileException&) {
        }
    }
}

void CStdioFile::ResetBuffer(ULONGLONG position)
{
    m_nBufStart = position;
    m_nBufEnd = 0;
    m_nBufCur = 0;
    m_mode = Mode::Idle;
}

BOOL CStdioFile::Open(const CPathName& fileName, UINT openFlags, CFileException* error)
{
    // Resetting first keeps a reused object from carrying an earlier file's buffer state; the
    // buffer itself is made once and kept across opens.
    ResetBuffer(0);
    if (!CFile::Open(fileName, openFlags, error))
        return FALSE;
    if (!m_pBuffer)
        m_pBuffer.reset(new char[kBufferSize]);
    return TRUE;
}

BOOL CStdioFile::CreateUnique(
    const CPathName& pathPrefix, const CPathName& suffix, UINT openFlags, CFileException* error)
{
    ResetBuffer(0);
    if (!CFile::CreateUnique(pathPrefix, suffix, openFlags, error))
        return FALSE;
    if (!m_pBuffer)
        m_pBuffer.reset(new char[kBufferSize]);
    return TRUE;
}

void CStdioFile::Close()
{
    if (!IsOpen())
        return;
    // If the flush throws, the buffer is emptied and CloseHandle runs before the exception goes
    // on.
    try {
        if (m_mode == Mode::Writing)
            FlushBuffer();
    } catch (...) {
        ResetBuffer(0);
        CloseHandle();
        throw;
    }
    ResetBuffer(0);
    CFile::Close();
}

void CStdioFile::Abort()
{
    // Buffered writes are discarded, not flushed.
    ResetBuffer(0);
    CFile::Abort();
}

void CStdioFile::FlushBuffer()
{
    size_t pending = m_nBufEnd;
    // m_nBufStart advances only after RawWrite returns, so a throw leaves an empty buffer at the
    // old position.
    m_nBufEnd = 0;
    if (pending == 0)
        return;
    RawWrite(m_pBuffer.get(), pending); // on failure the pending bytes are dropped
    m_nBufStart += pending;
}

void CStdioFile::BeginRead()
{
    if (m_mode == Mode::Writing)
        FlushBuffer();
    if (m_mode != Mode::Reading) {
        m_nBufEnd = m_nBufCur = 0;
        m_mode = Mode::Reading;
    }
}

void CStdioFile::BeginWrite()
{
    if (m_mode == Mode::Writing)
        return;
    if (m_mode == Mode::Reading) {
        // While reading, the system stands at m_nBufStart + m_nBufEnd; seeking back to the cursor
        // makes writes land where the reader stopped: start 0, end 500, cur 100 seeks to 100.
        ULONGLONG position = m_nBufStart + m_nBufCur;
        if (m_nBufCur != m_nBufEnd)
            CFile::Seek(static_cast<LONGLONG>(position), begin);
        m_nBufStart = position;
    }
    m_nBufEnd = m_nBufCur = 0;
    m_mode = Mode::Writing;
}

bool CStdioFile::Fill()
{
    size_t left = m_nBufEnd - m_nBufCur;
    // With cur 300 and end 500, the 200 unread bytes move to offset 0, m_nBufStart grows by 300
    // and the read fills the rest.
    if (m_nBufCur > 0) {
        std::memmove(m_pBuffer.get(), m_pBuffer.get() + m_nBufCur, left);
        m_nBufStart += m_nBufCur;
        m_nBufCur = 0;
        m_nBufEnd = left;
    }
    size_t r = RawRead(m_pBuffer.get() + m_nBufEnd, kBufferSize - m_nBufEnd);
    m_nBufEnd += r;
    // False when nothing more came, which the readers take as the end of the file.
    return r > 0;
}

UINT CStdioFile::Read(void* buffer, UINT count)
{
    BeginRead();
    char* out = static_cast<char*>(buffer);
    UINT done = 0;
    while (done < count) {
        if (m_nBufCur == m_nBufEnd && !Fill())
            break;
        size_t take = std::min<size_t>(m_nBufEnd - m_nBufCur, count - done);
        std::memcpy(out + done, m_pBuffer.get() + m_nBufCur, take);
        m_nBufCur += take;
        done += static_cast<UINT>(take);
    }
    return done;
}

void CStdioFile::Write(const void* buffer, UINT count)
{
    BeginWrite();
    // Bytes that would overflow the buffer first push out what it holds, keeping file order; a
    // block at least the buffer's size then goes straight to the file.
    if (m_nBufEnd + count > kBufferSize)
        FlushBuffer();
    if (count >= kBufferSize) {
        RawWrite(buffer, count);
        m_nBufStart += count;
        return;
    }
    std::memcpy(m_pBuffer.get() + m_nBufEnd, buffer, count);
    m_nBufEnd += count;
}

ULONGLONG CStdioFile::Seek(LONGLONG offset, UINT from)
{
    // The base comes from the buffered position and length, so seeks see unflushed writes.
    LONGLONG base = from == current ? static_cast<LONGLONG>(GetPosition())
        : from == end               ? static_cast<LONGLONG>(GetLength())
                                    : 0;
    LONGLONG target = base + offset;
    if (target < 0)
        CFileException::ThrowOsError(EINVAL, m_strFileName);
    auto position = static_cast<ULONGLONG>(target);
    // A target within the bytes already read, its end included, only moves the cursor, with no
    // system call.
    if (m_mode == Mode::Reading && position >= m_nBufStart && position <= m_nBufStart + m_nBufEnd) {
        m_nBufCur = static_cast<size_t>(position - m_nBufStart);
        return position;
    }
    if (m_mode == Mode::Writing)
        FlushBuffer();
    // Anything else flushes and seeks CFile; the empty Idle buffer starts at the position it
    // returns.
    ResetBuffer(CFile::Seek(target, begin));
    return m_nBufStart;
}

ULONGLONG CStdioFile::GetPosition() const
{
    switch (m_mode) {
    case Mode::Reading:
        return m_nBufStart + m_nBufCur;
    case Mode::Writing:
        return m_nBufStart + m_nBufEnd;
    default:
        return m_nBufStart;
    }
}

ULONGLONG CStdioFile::GetLength() const
{
    ULONGLONG length = CFile::GetLength();
    // Pending bytes past the file's end already count towards the length.
    if (m_mode == Mode::Writing)
        length = std::max(length, m_nBufStart + m_nBufEnd);
    return length;
}

void CStdioFile::Flush()
{
    if (m_mode == Mode::Writing)
        FlushBuffer();
}

// Copies up to and including the first LF, at most max bytes, with no terminator; 0 at the end.
UINT CStdioFile::ReadLine(char* buffer, UINT max)
{
    BeginRead();
    UINT n = 0;
    while (n < max) {
        if (m_nBufCur == m_nBufEnd && !Fill())
            break;
        const char* p = m_pBuffer.get() + m_nBufCur;
        size_t avail = std::min<size_t>(m_nBufEnd - m_nBufCur, max - n);
        const void* lf = std::memchr(p, '\n', avail);
        size_t take = lf ? static_cast<size_t>(static_cast<const char*>(lf) - p) + 1 : avail;
        std::memcpy(buffer + n, p, take);
        n += static_cast<UINT>(take);
        m_nBufCur += take;
        if (lf)
            break;
    }
    return n;
}

UINT CStdioFile::ReadLine(const char*& line, UINT max)
{
    BeginRead();
    // The line is a pointer into the buffer, so it must fit there, and it stays valid only until
    // the next call that fills or switches the buffer.
    max = static_cast<UINT>(std::min<size_t>(max, kBufferSize - 1));
    size_t searched = 0; // bytes after the cursor known to hold no LF
    for (;;) {
        const char* p = m_pBuffer.get() + m_nBufCur;
        const size_t avail = std::min<size_t>(m_nBufEnd - m_nBufCur, max);
        // searched skips what was scanned before the last Fill, which compaction leaves at the
        // same offset from the cursor.
        const void* lf = std::memchr(p + searched, '\n', avail - searched);
        if (lf || avail == max) {
            size_t n = lf ? static_cast<size_t>(static_cast<const char*>(lf) - p) + 1 : avail;
            line = p;
            m_nBufCur += n;
            return static_cast<UINT>(n);
        }
        searched = avail;
        // Fill keeps the unread bytes at the front, so the line stays in one piece.
        if (!Fill()) {
            // At the end of the file the rest comes without LF; 0 means nothing was left.
            line = m_pBuffer.get() + m_nBufCur;
            m_nBufCur += avail;
            return static_cast<UINT>(avail);
        }
    }
}

UINT CStdioFile::ReadLine(char16_t* buffer, UINT max)
{
    BeginRead();
    UINT n = 0;
    while (n < max) {
        // Fewer than two bytes make no unit; a lone byte left at the end becomes U+FFFD, and a
        // Fill that brought only one byte is tried again.
        if (m_nBufEnd - m_nBufCur < 2 && !Fill()) {
            if (m_nBufEnd - m_nBufCur == 1) {
                ++m_nBufCur;
                buffer[n++] = 0xFFFD;
            }
            break;
        }
        if (m_nBufEnd - m_nBufCur < 2)
            continue;
        const auto* p = reinterpret_cast<const unsigned char*>(m_pBuffer.get() + m_nBufCur);
        size_t units = std::min<size_t>((m_nBufEnd - m_nBufCur) / 2, max - n);
        size_t k = 0;
        bool lf = false;
        while (k < units) {
            // Low byte first: the bytes 0x41 0x00 give u'A'.
            char16_t u = static_cast<char16_t>(p[2 * k] | (p[2 * k + 1] << 8));
            buffer[n + k] = u;
            ++k;
            if (u == u'\n') {
                lf = true;
                break;
            }
        }
        n += static_cast<UINT>(k);
        m_nBufCur += 2 * k;
        if (lf)
            break;
    }
    return n;
}

LPTSTR CStdioFile::ReadString(LPTSTR buffer, UINT max)
{
    if (!buffer || max == 0)
        return nullptr;
    // One unit is kept for the terminator; an empty read, the end of the file, gives null.
    UINT n = ReadLine(buffer, max - 1);
    buffer[n] = 0;
    return n == 0 ? nullptr : buffer;
}

BOOL CStdioFile::ReadString(CString& line)
{
    line.Empty();
    char16_t chunk[512];
    bool any = false;
    for (;;) {
        // Lines longer than 512 units arrive in chunks joined until one ends in LF; only the LF is
        // removed, a CR stays.
        UINT n = ReadLine(chunk, 512);
        if (n == 0)
            break;
        any = true;
        if (chunk[n - 1] == u'\n') {
            line.Append(chunk, static_cast<int>(n - 1));
            break;
        }
        line.Append(chunk, static_cast<int>(n));
    }
    // TRUE for an empty line that had its LF, FALSE only at the end.
    return any ? TRUE : FALSE;
}

void CStdioFile::WriteString(LPCTSTR text)
{
    if (text)
        WriteUnits(text, std::char_traits<char16_t>::length(text));
}

void CStdioFile::WriteUnits(const char16_t* text, size_t n)
{
    if constexpr (std::endian::native == std::endian::little) {
        // The units are in the file's order already; Write counts in 32 bits, hence the pieces.
        for (size_t i = 0; i < n;) {
            const size_t k = std::min(n - i, kBufferSize / sizeof(char16_t));
            Write(text + i, static_cast<UINT>(k * sizeof(char16_t)));
            i += k;
        }
        return;
    }
    // Other hosts store each unit low byte first, 512 units per Write.
    char bytes[1024];
    size_t i = 0;
    while (i < n) {
        size_t k = 0;
        for (; k < sizeof(bytes) / 2 && i < n; ++k, ++i) {
            bytes[2 * k] = static_cast<char>(text[i] & 0xFF);
            bytes[2 * k + 1] = static_cast<char>(text[i] >> 8);
        }
        Write(bytes, static_cast<UINT>(2 * k));
    }
}

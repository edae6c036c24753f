/*
 * Reads a ZIP archive from a file descriptor or a memory block through one ReadAt. Open scans back
 * from the source's end for the end record, derives how far the archive is shifted inside the
 * source, and reads the first central record. The GoTo methods walk the directory forward record
 * by record into m_current. OpenEntry checks that entry's local header and prepares a plain copy
 * or a raw inflate stream; ReadEntry fills the caller's buffer while summing the CRC, and
 * CloseEntry reports whether the entry arrived whole.
 */
#include "utils/ZipArchive.h"

#include "platform/sys/FileDescriptor.h"
#include "utils/ZipTypes.h"

#include <algorithm>
#include <cstring>
#include <vector>
#include <zlib.h>

namespace {

constexpr DWORD READ_BUFFER = 16384;
constexpr DWORD END_RECORD = 22;
// Caps how far back from the source's end the end-record search reaches.
constexpr ULONGLONG SEARCH_LIMIT = 65535;

DWORD Get16(const BYTE* p)
{
    return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8;
}

DWORD Get32(const BYTE* p)
{
    return Get16(p) | Get16(p + 2) << 16;
}

} // namespace

CZipArchive::CZipArchive()
    : m_readBuffer(std::make_unique<BYTE[]>(READ_BUFFER))
    , m_stream(std::make_unique<z_stream_s>())
{
}

CZipArchive::~CZipArchive()
{
    Close();
}

void CZipArchive::SetSource(int fd, LONGLONG start, bool seekable)
{
    m_fd = fd;
    m_start = start;
    m_seekable = seekable;
}

void CZipArchive::SetSource(const BYTE* memory, DWORD length)
{
    m_memory = memory;
    m_memoryLength = length;
    m_start = 0;
    m_seekable = true;
}

// An open entry is ended first so its inflate state is freed; m_fd is reset so a later Close or
// the destructor does not close the descriptor again.
void CZipArchive::Close()
{
    if (m_entryOpen) {
        bool complete, crcMatches;
        CloseEntry(complete, crcMatches);
    }
    FdClose(m_fd);
    m_fd = -1;
    m_memory = nullptr;
    m_memoryLength = 0;
}

// With a memory block of 100 bytes, position 90 and count 16 copy 10 bytes, and position 100 or
// beyond gives 0. A descriptor needs seekable set, and positions beyond LONGLONG are refused as
// FdReadAt takes a signed offset.
LONGLONG CZipArchive::ReadAt(ULONGLONG position, void* buffer, DWORD count)
{
    if (m_memory) {
        if (position >= m_memoryLength)
            return 0;
        const DWORD n = static_cast<DWORD>(std::min<ULONGLONG>(count, m_memoryLength - position));
        std::memcpy(buffer, m_memory + position, n);
        return n;
    }
    if (m_fd < 0 || !m_seekable || position > 0x7FFFFFFFFFFFFFFFull)
        return -1;
    return FdReadAt(m_fd, static_cast<LONGLONG>(position), buffer, count);
}

ULONGLONG CZipArchive::SourceSize()
{
    if (m_memory)
        return m_memoryLength;
    FdFileFacts facts;
    // A size that cannot be had counts as 0, which Open rejects as too short.
    return FdGetFacts(m_fd, facts) ? facts.size : 0;
}

DWORD CZipArchive::Open()
{
    const ULONGLONG end = SourceSize();
    const ULONGLONG start = static_cast<ULONGLONG>(m_start);
    if (end < start + END_RECORD)
        return ZIPRES_CORRUPT;

    // The end record is the last signature within the last 65,535 bytes; one at the very start
    // of the source does not count.
    const ULONGLONG span = std::min<ULONGLONG>(SEARCH_LIMIT, end - start);
    std::vector<BYTE> tail(static_cast<size_t>(span));
    if (ReadAt(end - span, tail.data(), static_cast<DWORD>(span)) != static_cast<LONGLONG>(span))
        return ZIPRES_CORRUPT;
    ULONGLONG found = 0;
    // Scans backwards from the last position where four bytes fit, so the latest signature wins;
    // span is at least 22 here, so size - 4 cannot wrap.
    for (size_t i = tail.size() - 4 + 1; i-- > 0;) {
        if (tail[i] == 0x50 && tail[i + 1] == 0x4B && tail[i + 2] == 0x05 && tail[i + 3] == 0x06) {
            const ULONGLONG position = end - span + i;
            if (position == start)
                continue;
            found = position;
            break;
        }
    }
    // found stays 0 when no signature counts, so one at absolute offset 0 is never used; a record
    // running past the end is rejected.
    if (found == 0 || found + END_RECORD > end)
        return ZIPRES_CORRUPT;

    BYTE rec[END_RECORD];
    if (ReadAt(found, rec, END_RECORD) != END_RECORD)
        return ZIPRES_CORRUPT;
    const DWORD thisDisk = Get16(rec + 4);
    const DWORD directoryDisk = Get16(rec + 6);
    const DWORD entriesHere = Get16(rec + 8);
    const DWORD entriesAll = Get16(rec + 10);
    m_directorySize = Get32(rec + 12);
    const ULONGLONG storedOffset = Get32(rec + 16);
    m_commentLength = Get16(rec + 20);
    if (thisDisk != 0 || directoryDisk != 0 || entriesHere != entriesAll)
        return ZIPRES_CORRUPT;
    if (storedOffset + m_directorySize > found)
        return ZIPRES_CORRUPT;
    // Bytes before the archive (a program, other data) shift every stored offset.
    m_dataOffset = found - storedOffset - m_directorySize;
    m_directoryOffset = storedOffset;
    m_endPosition = found;
    m_entryCount = static_cast<LONG>(entriesAll);
    // Reading the first record checks for a central signature where the end record places the
    // directory.
    if (m_entryCount > 0 && GoToFirst() != ZIPRES_SUCCESS)
        return ZIPRES_CORRUPT;
    return ZIPRES_SUCCESS;
}

std::string CZipArchive::Comment()
{
    std::string comment(m_commentLength, '\0');
    if (m_commentLength == 0
        || ReadAt(m_endPosition + END_RECORD, comment.data(), m_commentLength)
            != static_cast<LONGLONG>(m_commentLength))
        return std::string();
    return comment;
}

DWORD CZipArchive::ReadCentral(ULONGLONG position)
{
    // Cleared first so a failed read leaves no current entry, which makes GoToNext fail and GoTo
    // restart from the first entry.
    m_currentValid = false;
    BYTE rec[46];
    if (ReadAt(position, rec, 46) != 46 || Get32(rec) != 0x02014B50)
        return ZIPRES_CORRUPT;
    CentralRecord r;
    r.versionMadeBy = Get16(rec + 4);
    r.versionNeeded = Get16(rec + 6);
    r.flags = Get16(rec + 8);
    r.method = Get16(rec + 10);
    r.dosTime = Get32(rec + 12);
    r.crc = Get32(rec + 16);
    r.compressedSize = Get32(rec + 20);
    r.uncompressedSize = Get32(rec + 24);
    r.nameLength = Get16(rec + 28);
    r.extraLength = Get16(rec + 30);
    r.commentLength = Get16(rec + 32);
    r.diskStart = Get16(rec + 34);
    r.internalAttributes = Get16(rec + 36);
    r.externalAttributes = Get32(rec + 38);
    r.localHeaderOffset = Get32(rec + 42);
    r.name.assign(r.nameLength, '\0');
    if (r.nameLength > 0 && ReadAt(position + 46, r.name.data(), r.nameLength) != static_cast<LONGLONG>(r.nameLength))
        return ZIPRES_CORRUPT;
    m_current = std::move(r);
    m_currentPosition = position;
    m_currentValid = true;
    return ZIPRES_SUCCESS;
}

DWORD CZipArchive::GoToFirst()
{
    if (m_entryCount == 0)
        return ZIPRES_CORRUPT;
    m_currentIndex = 0;
    return ReadCentral(m_dataOffset + m_directoryOffset);
}

DWORD CZipArchive::GoToNext()
{
    if (!m_currentValid || m_currentIndex + 1 >= m_entryCount)
        return ZIPRES_CORRUPT;
    // Example: a record at 1500 with an 8-byte name and no extra field or comment is followed by
    // the next one at 1500 + 46 + 8 = 1554.
    const ULONGLONG next
        = m_currentPosition + 46 + m_current.nameLength + m_current.extraLength + m_current.commentLength;
    m_currentIndex++;
    return ReadCentral(next);
}

DWORD CZipArchive::GoTo(LONG index)
{
    if (index < 0 || index >= m_entryCount)
        return ZIPRES_ARGUMENTS;
    // The directory can only be walked forward, so moving back or from no current entry restarts
    // at the first entry and steps ahead, reading up to index records.
    if (!m_currentValid || index < m_currentIndex) {
        if (GoToFirst() != ZIPRES_SUCCESS)
            return ZIPRES_CORRUPT;
    }
    while (m_currentIndex < index) {
        if (GoToNext() != ZIPRES_SUCCESS)
            return ZIPRES_CORRUPT;
    }
    return ZIPRES_SUCCESS;
}

DWORD CZipArchive::CheckLocalHeader(ULONGLONG& dataStart, std::string* localExtra)
{
    if (!m_currentValid)
        return ZIPRES_CORRUPT;
    // Local header offsets are relative to the archive, so the shift found by Open is added.
    const ULONGLONG position = m_dataOffset + m_current.localHeaderOffset;
    BYTE h[30];
    if (ReadAt(position, h, 30) != 30 || Get32(h) != 0x04034B50)
        return ZIPRES_CORRUPT;
    const DWORD flags = Get16(h + 6);
    const DWORD method = Get16(h + 8);
    // Only stored (0) and deflated (8) data can be read, and the local header must give the same
    // method as the central record.
    if (method != m_current.method || (method != 0 && method != 8))
        return ZIPRES_CORRUPT;
    // With flag bit 3 set the CRC and sizes follow the data in a descriptor and the local fields
    // need not hold them, so they are compared only without it.
    if ((flags & 0x0008) == 0
        && (Get32(h + 14) != m_current.crc || Get32(h + 18) != m_current.compressedSize
            || Get32(h + 22) != m_current.uncompressedSize))
        return ZIPRES_CORRUPT;
    const DWORD nameLength = Get16(h + 26);
    const DWORD extraLength = Get16(h + 28);
    if (nameLength != m_current.nameLength)
        return ZIPRES_CORRUPT;
    dataStart = position + 30 + nameLength + extraLength;
    if (localExtra) {
        localExtra->assign(extraLength, '\0');
        if (extraLength > 0
            && ReadAt(position + 30 + nameLength, localExtra->data(), extraLength)
                != static_cast<LONGLONG>(extraLength))
            return ZIPRES_READ;
    }
    return ZIPRES_SUCCESS;
}

DWORD CZipArchive::OpenEntry()
{
    if (m_entryOpen) {
        bool complete, crcMatches;
        CloseEntry(complete, crcMatches);
    }
    ULONGLONG dataStart = 0;
    const DWORD result = CheckLocalHeader(dataStart, nullptr);
    if (result != ZIPRES_SUCCESS)
        return result;
    m_entryMethod = m_current.method;
    m_nextCompressed = dataStart;
    m_compressedLeft = m_current.compressedSize;
    m_uncompressedLeft = m_current.uncompressedSize;
    m_delivered = 0;
    // zlib's starting CRC value; CloseEntry compares the final sum with the directory's.
    m_crc = crc32(0L, Z_NULL, 0);
    m_expectedCrc = m_current.crc;
    m_pendingIn = 0;
    m_pendingAt = 0;
    m_streamEnded = false;
    m_damaged = false;
    if (m_entryMethod == 8) {
        *m_stream = z_stream_s {};
        if (inflateInit2(m_stream.get(), -MAX_WBITS) != Z_OK)
            return ZIPRES_ALLOCATE;
        m_streamInitialised = true;
    }
    m_entryOpen = true;
    return ZIPRES_SUCCESS;
}

LONGLONG CZipArchive::ReadEntry(BYTE* buffer, DWORD count)
{
    if (!m_entryOpen)
        return -1;
    if (m_damaged)
        return 0;
    // Capped at the declared uncompressed size, so nothing beyond it is delivered even if the data
    // hold more.
    const DWORD want = static_cast<DWORD>(std::min<ULONGLONG>(count, m_uncompressedLeft));
    DWORD delivered = 0;
    bool failed = false;
    while (delivered < want) {
        const bool needInput = m_entryMethod == 8 ? m_stream->avail_in == 0 : m_pendingIn == 0;
        // Stored data refill once the pending copy is used up. Deflated data refill only while
        // compressed bytes remain; once they are gone the loop goes on to inflate to drain output
        // it still holds.
        if (needInput && (m_compressedLeft > 0 || m_entryMethod != 8)) {
            // Inflate may still hold output when the input is used up; it is asked below.
            if (m_compressedLeft == 0)
                break;
            const DWORD n = static_cast<DWORD>(std::min<ULONGLONG>(READ_BUFFER, m_compressedLeft));
            const LONGLONG got = ReadAt(m_nextCompressed, m_readBuffer.get(), n);
            if (got < 0) {
                failed = true;
                break;
            }
            if (got == 0) {
                // The source ends inside the entry's data: a truncated archive.
                m_damaged = true;
                break;
            }
            m_nextCompressed += static_cast<ULONGLONG>(got);
            m_compressedLeft -= static_cast<ULONGLONG>(got);
            if (m_entryMethod == 8) {
                m_stream->next_in = m_readBuffer.get();
                m_stream->avail_in = static_cast<uInt>(got);
            } else {
                m_pendingIn = static_cast<DWORD>(got);
                m_pendingAt = 0;
            }
        }
        if (m_entryMethod != 8) {
            // Example: a 20000-byte stored entry read with count 30000 copies 16384 bytes from the
            // first block, then 3616 from the second.
            const DWORD n = std::min(m_pendingIn, want - delivered);
            std::memcpy(buffer + delivered, m_readBuffer.get() + m_pendingAt, n);
            m_pendingAt += n;
            m_pendingIn -= n;
            delivered += n;
            continue;
        }
        if (m_streamEnded)
            break;
        m_stream->next_out = buffer + delivered;
        m_stream->avail_out = want - delivered;
        const uInt before = m_stream->avail_out;
        const int rc = inflate(m_stream.get(), Z_SYNC_FLUSH);
        delivered += before - m_stream->avail_out;
        if (rc == Z_STREAM_END) {
            m_streamEnded = true;
            break;
        }
        if (rc == Z_DATA_ERROR || rc == Z_MEM_ERROR || rc == Z_STREAM_ERROR || rc == Z_NEED_DICT) {
            // Damaged data end the entry here; the reader finds it incomplete.
            m_damaged = true;
            break;
        }
        if (rc != Z_OK)
            break; // no progress possible
    }
    m_crc = crc32(m_crc, buffer, delivered);
    m_uncompressedLeft -= delivered;
    m_delivered += delivered;
    // A read error after some bytes were delivered still returns those bytes; -1 comes only when
    // nothing was delivered.
    if (failed && delivered == 0)
        return -1;
    return delivered;
}

void CZipArchive::CloseEntry(bool& complete, bool& crcMatches)
{
    complete = m_entryOpen && m_uncompressedLeft == 0;
    crcMatches = complete && m_crc == m_expectedCrc;
    if (m_streamInitialised)
        inflateEnd(m_stream.get());
    m_streamInitialised = false;
    m_entryOpen = false;
}

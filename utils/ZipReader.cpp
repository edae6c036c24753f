/*
 * Implements the state behind a reading handle on top of CZipArchive. Open picks the source (a
 * duplicated descriptor, an opened file or a memory block) and opens the archive. GetEntry and
 * Find move the archive's current entry and build a ZipEntryInfoA from the central record and the
 * local extra field. Extract streams an entry's data to a descriptor, a new file or a caller
 * block. m_openEntry names the entry whose data are part-way through memory extraction, and
 * m_cachedIndex with m_cached keep the last description made; GetEntry, a successful Find and a
 * non-memory Extract all drop that open entry first.
 */
#include "utils/ZipReader.h"

#include "platform/sys/CalendarClock.h"
#include "platform/sys/FileDescriptor.h"
#include "platform/sys/FolderSearch.h"
#include "utils/ZipTime.h"

#include <cstring>
#include <memory>

namespace {

// Maps the central record's external attribute word to ZIPATTR bits, reading the low byte as DOS
// bits and the high word as Unix mode bits. For example, 0x81A40000 (Unix regular file, mode 644)
// has the owner write bit 0x00800000 and no DOS bits, so it gives ZIPATTR_NORMAL alone. An entry
// with only DOS bits, such as 0x20, gives NORMAL, ARCHIVE and READONLY, because the Unix write bit
// is absent.
DWORD AttributesOf(DWORD external)
{
    DWORD a = ZIPATTR_NORMAL;
    // Either the Unix directory type bit or the DOS directory bit marks a folder. This step
    // replaces the value, so it comes before the ORs that add to it.
    if ((external & 0x40000000u) || (external & 0x10))
        a = ZIPATTR_NORMAL | ZIPATTR_DIRECTORY;
    if (external & 0x20)
        a |= ZIPATTR_ARCHIVE;
    if (external & 0x02)
        a |= ZIPATTR_HIDDEN;
    // Without the Unix owner-write bit (or with the DOS read-only bit) the entry is read-only.
    if (!(external & 0x00800000u) || (external & 0x01))
        a |= ZIPATTR_READONLY;
    if (external & 0x04)
        a |= ZIPATTR_SYSTEM;
    return a;
}

// Reads the stored value as signed seconds since 1970. A value of 0x80000000 or more, or one the
// clock cannot split into UTC fields, is replaced by ClockNow() instead of being rejected.
LONGLONG UnixTimeOrNow(DWORD value)
{
    const LONG t = static_cast<LONG>(value);
    CalendarFields f;
    if (t < 0 || !ClockToUtcFields(t, f))
        return ClockNow();
    return t;
}

// A relative path that stays below the folder it is taken from: no "..", no root, no drive.
bool StaysInside(const CString& path)
{
    // An empty path names the folder itself and counts as inside.
    if (path.IsEmpty())
        return true;
    // A leading slash is an absolute path; a colon in second place is a drive prefix such as "C:".
    if (path[0] == u'/' || (path.GetLength() > 1 && path[1] == u':'))
        return false;
    int start = 0;
    // Using <= so that a trailing slash still yields a final empty segment. Each segment is
    // compared whole, so "a/../b" fails on its middle segment while "a..b" passes.
    while (start <= path.GetLength()) {
        int end = path.Find(u'/', start);
        if (end < 0)
            end = path.GetLength();
        if (path.Mid(start, end - start) == u"..")
            return false;
        start = end + 1;
    }
    return true;
}

// Turns backslashes into slashes so StaysInside and the folder walks see one separator; "..\\x"
// then fails as "../x" does.
CString WithSlashes(const CString& path)
{
    CString p = path;
    p.Replace(u'\\', u'/');
    return p;
}

} // namespace

ZipReader::ZipReader()
{
    // -1 means no description is cached yet.
    m_cachedIndex = -1;
}

DWORD ZipReader::Open(INT_PTR location, DWORD length, DWORD kind)
{
    // A current folder that cannot be named (removed meanwhile) must not turn into the root.
    const CString current = FolderGetCurrent();
    // The base folder always ends in a slash. A current folder that comes back empty becomes "./".
    m_baseFolder = (current.IsEmpty() ? CString(u".") : current) + u'/';
    switch (kind) {
    case ZIPLOC_HANDLE: {
        // A descriptor must fit in an int.
        if (location < 0 || location > 0x7FFFFFFF)
            return ZIPRES_ARGUMENTS;
        const int fd = static_cast<int>(location);
        // Only disk files are accepted as descriptor sources; anything else is reported as a seek
        // failure.
        if (!FdIsDiskFile(fd))
            return ZIPRES_SEEK;
        // The reader works on its own duplicate, so the caller's descriptor stays open and stays
        // the caller's.
        const int copy = FdDuplicate(fd);
        if (copy < 0)
            return ZIPRES_DUPLICATE;
        // The archive is read from the descriptor's current position; if the position cannot be
        // read, it starts at 0.
        const LONGLONG start = FdTell(copy);
        m_archive.SetSource(copy, start < 0 ? 0 : start, true);
        break;
    }
    case ZIPLOC_FILENAME: {
        const char16_t* path = reinterpret_cast<const char16_t*>(location);
        if (!path)
            return ZIPRES_ARGUMENTS;
        const int fd = FdOpenRead(CString(path));
        if (fd < 0)
            return ZIPRES_CREATE;
        // The just-opened descriptor is closed here, because it has not yet been handed to the
        // archive.
        if (!FdIsDiskFile(fd)) {
            FdClose(fd);
            return ZIPRES_CREATE;
        }
        m_archive.SetSource(fd, 0, true);
        break;
    }
    case ZIPLOC_MEMORY:
        if (location == 0)
            return ZIPRES_ARGUMENTS;
        m_archive.SetSource(reinterpret_cast<const BYTE*>(location), length);
        break;
    default:
        return ZIPRES_ARGUMENTS;
    }
    // A failed open closes the archive, so the reader holds no source when ZipReaderOpen deletes
    // it.
    const DWORD result = m_archive.Open();
    if (result != ZIPRES_SUCCESS)
        m_archive.Close();
    return result;
}

// Closes an entry left part-way through memory extraction, ignoring its completeness and CRC
// results. It resets m_openEntry so the next memory extraction starts at the entry's beginning.
void ZipReader::AbandonOpenEntry()
{
    if (m_archive.EntryOpen()) {
        bool complete, crcMatches;
        m_archive.CloseEntry(complete, crcMatches);
    }
    m_openEntry = -1;
}

// Starts all three times from the central record's DOS time (local time, converted to FILETIME),
// or a zero FILETIME if that time is invalid. It then overrides them from the first 0x5455 block
// found in the local extra field.
void ZipReader::FillTimes(const std::string& extra, ZipEntryInfoA& info)
{
    LONGLONG dos = 0;
    FILETIME t { 0, 0 };
    if (ZipDosTimeToUnix(m_archive.Current().dosTime, dos))
        t = ZipFileTimeFromUnix(dos);
    info.accessTime = info.creationTime = info.writeTime = t;
    // Four bytes or fewer hold at most one block header with no data.
    if (extra.size() <= 4)
        return;
    const BYTE* p = reinterpret_cast<const BYTE*>(extra.data());
    size_t pos = 0;
    // Each block starts with a 16-bit little-endian id and size; blocks with other ids are skipped
    // by their size.
    while (pos + 4 <= extra.size()) {
        const DWORD id = p[pos] | p[pos + 1] << 8;
        const size_t size = p[pos + 2] | p[pos + 3] << 8;
        if (id != 0x5455) {
            pos += 4 + size;
            continue;
        }
        // The size is clipped to the bytes left, so a truncated last block is never read past the
        // field.
        const size_t blockSize = std::min(size, extra.size() - pos - 4);
        const BYTE* block = p + pos + 4;
        if (blockSize < 1)
            return;
        const BYTE flags = block[0];
        size_t at = 1;
        FILETIME* targets[3] = { &info.writeTime, &info.accessTime, &info.creationTime };
        // Flag bits 0, 1 and 2 select the write, access and creation stamps in that order, each 4
        // bytes. With flags 0x03 in a 5-byte block, the write time is set and the walk stops at
        // access, keeping the DOS time there.
        for (int bit = 0; bit < 3; bit++) {
            if (!(flags & (1 << bit)))
                continue;
            if (at + 4 > blockSize)
                return;
            const DWORD value
                = block[at] | block[at + 1] << 8 | block[at + 2] << 16 | static_cast<DWORD>(block[at + 3]) << 24;
            *targets[bit] = ZipFileTimeFromUnix(UnixTimeOrNow(value));
            at += 4;
        }
        return;
    }
}

DWORD ZipReader::GetEntry(LONG index, ZipEntryInfoA& info)
{
    // -1 is accepted and means the archive as a whole.
    if (index < -1 || index >= m_archive.EntryCount())
        return ZIPRES_ARGUMENTS;
    AbandonOpenEntry();
    // A cache hit returns without moving the archive, so Extract must still call GoTo itself.
    if (index != -1 && index == m_cachedIndex) {
        info = m_cached;
        return ZIPRES_SUCCESS;
    }
    // The archive-wide description is all zeros except for index, which holds the entry count.
    if (index == -1) {
        info = ZipEntryInfoA {};
        info.index = m_archive.EntryCount();
        return ZIPRES_SUCCESS;
    }
    if (m_archive.GoTo(index) != ZIPRES_SUCCESS)
        return ZIPRES_CORRUPT;
    ULONGLONG dataStart = 0;
    std::string extra;
    // The local header is checked each time an entry is described, and its extra field supplies
    // the timestamps.
    const DWORD result = m_archive.CheckLocalHeader(dataStart, &extra);
    if (result != ZIPRES_SUCCESS)
        return result;
    const CZipArchive::CentralRecord& c = m_archive.Current();
    // A name longer than a description holds is not one this reader gives out.
    if (c.name.size() >= ZIP_MAX_NAME || c.name.find('\0') != std::string::npos)
        return ZIPRES_CORRUPT;
    ZipEntryInfoA made {};
    made.index = index;
    std::memcpy(made.name, c.name.data(), c.name.size());
    made.attributes = AttributesOf(c.externalAttributes);
    FillTimes(extra, made);
    made.compressedSize = static_cast<LONG>(c.compressedSize);
    made.uncompressedSize = static_cast<LONG>(c.uncompressedSize);
    // The cache is updated only once the whole description has been built.
    m_cached = made;
    m_cachedIndex = index;
    info = made;
    return ZIPRES_SUCCESS;
}

DWORD ZipReader::Find(const std::string& name, bool ignoreCase, LONG& index, ZipEntryInfoA* info)
{
    index = -1;
    // Names of 256 bytes or more never match.
    if (name.size() >= 256)
        return ZIPRES_NOT_FOUND;
    const LONG count = m_archive.EntryCount();
    // The current entry is remembered so a miss can restore it.
    const LONG before = m_archive.CurrentIndex();
    // Only a to z are folded; bytes above 0x7F compare as they are.
    auto upper = [](char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; };
    LONG found = -1;
    for (LONG i = 0; i < count; i++) {
        // Walking with GoToFirst and then GoToNext keeps i equal to the entry index. A failed step
        // ends the search as corrupt.
        if ((i == 0 ? m_archive.GoToFirst() : m_archive.GoToNext()) != ZIPRES_SUCCESS)
            return ZIPRES_CORRUPT;
        const std::string& entry = m_archive.Current().name;
        if (entry.size() >= 256 || entry.size() != name.size())
            continue;
        bool same = true;
        for (size_t k = 0; k < name.size() && same; k++)
            same = ignoreCase ? upper(entry[k]) == upper(name[k]) : entry[k] == name[k];
        if (same) {
            found = i;
            break;
        }
    }
    if (found < 0) {
        // On a miss, the archive goes back to the entry that was current before, if there was one.
        if (before >= 0)
            m_archive.GoTo(before);
        return ZIPRES_NOT_FOUND;
    }
    AbandonOpenEntry();
    index = found;
    if (!info)
        return ZIPRES_SUCCESS;
    // index is already set when GetEntry runs, so a failing local header check still reports the
    // found index with an error result.
    return GetEntry(found, *info);
}

bool ZipReader::MakeFolderChain(const CString& path)
{
    // Each folder on the way must be a real one below the base folder: a link to a folder,
    // wherever it points, is never followed.
    const int folder = FdOpenFolderBeneath(m_baseFolder, path, true);
    // The descriptor is only used as a test of the chain and is closed at once.
    FdClose(folder);
    return folder != INVALID_FD;
}

DWORD ZipReader::ExtractToMemory(LONG index, BYTE* block, DWORD length)
{
    // Asking for the same index continues where the last call stopped; any other index restarts
    // from that entry's beginning.
    if (index != m_openEntry) {
        AbandonOpenEntry();
        if (m_archive.GoTo(index) != ZIPRES_SUCCESS)
            return ZIPRES_CORRUPT;
        const DWORD result = m_archive.OpenEntry();
        if (result != ZIPRES_SUCCESS)
            return result;
        m_openEntry = index;
    }
    DWORD delivered = 0;
    bool failed = false;
    // Fills the block as far as ReadEntry allows: 0 ends the entry, and a negative count marks a
    // failure.
    while (delivered < length) {
        const LONGLONG n = m_archive.ReadEntry(block + delivered, length - delivered);
        if (n < 0) {
            failed = true;
            break;
        }
        if (n == 0)
            break;
        delivered += static_cast<DWORD>(n);
    }
    // Any bytes delivered give ZIPRES_MORE. Only a call that delivers none closes the entry and
    // reports the outcome. For example, with a 40000-byte entry, a 16384-byte block and full
    // reads, the calls give MORE, MORE, MORE (7232 bytes) and then SUCCESS.
    if (delivered > 0)
        return ZIPRES_MORE;
    bool complete, crcMatches;
    m_archive.CloseEntry(complete, crcMatches);
    m_openEntry = -1;
    if (failed)
        return ZIPRES_FLATE;
    // Data that end early or do not match their CRC are not a sound extraction.
    if (!complete || !crcMatches)
        return ZIPRES_CORRUPT;
    return ZIPRES_SUCCESS;
}

DWORD ZipReader::Extract(LONG index, INT_PTR target, DWORD length, DWORD kind)
{
    // Kinds outside the handle-to-memory range and indexes outside the entry list are argument
    // errors.
    if (kind < ZIPLOC_HANDLE || kind > ZIPLOC_MEMORY || index < 0 || index >= m_archive.EntryCount())
        return ZIPRES_ARGUMENTS;
    if (kind == ZIPLOC_MEMORY) {
        if (target == 0 || length == 0)
            return ZIPRES_ARGUMENTS;
        return ExtractToMemory(index, reinterpret_cast<BYTE*>(target), length);
    }
    if (kind == ZIPLOC_FILENAME && target == 0)
        return ZIPRES_ARGUMENTS;

    AbandonOpenEntry();
    ZipEntryInfoA info;
    // The description supplies the directory flag and the times, and checks the local header.
    DWORD result = GetEntry(index, info);
    if (result != ZIPRES_SUCCESS)
        return result;

    // Directories write no data. With a path target, the entry's own name (not target) is made as
    // a folder chain below the base folder; with a descriptor, nothing happens.
    if (info.attributes & ZIPATTR_DIRECTORY) {
        if (kind == ZIPLOC_FILENAME) {
            const CString name = WithSlashes(CString(ZipNameToWide(info.name)));
            if (!StaysInside(name) || !MakeFolderChain(name))
                return ZIPRES_CREATE;
        }
        return ZIPRES_SUCCESS;
    }

    int fd;
    if (kind == ZIPLOC_FILENAME) {
        const CString path = WithSlashes(CString(reinterpret_cast<const char16_t*>(target)));
        if (path.IsEmpty() || !StaysInside(path))
            return ZIPRES_ARGUMENTS;
        // A path with no slash is created in the current folder; a leading slash was already
        // rejected.
        const int slash = path.ReverseFind(u'/');
        const CString folderPart = slash > 0 ? path.Left(slash) : CString();
        if (slash > 0)
            MakeFolderChain(folderPart);
        // The target is taken from the current folder, through real folders only.
        const int folder = FdOpenFolderBeneath(CString(u"."), folderPart, false);
        // The file is created by its last segment inside the folder descriptor.
        fd = FdCreateWriteAt(folder, path.Mid(slash + 1));
        FdClose(folder);
        if (fd < 0)
            return ZIPRES_CREATE;
    } else {
        // The caller's descriptor must fit in an int and be valid. It is written to but never
        // closed here.
        if (target < 0 || target > 0x7FFFFFFF || !FdIsValid(static_cast<int>(target)))
            return ZIPRES_CREATE;
        fd = static_cast<int>(target);
    }

    // GoTo is called again because GetEntry may have answered from its cache without moving the
    // archive.
    result = m_archive.GoTo(index);
    if (result == ZIPRES_SUCCESS)
        result = m_archive.OpenEntry();
    if (result != ZIPRES_SUCCESS) {
        if (kind == ZIPLOC_FILENAME)
            FdClose(fd);
        // The caller's arguments were already checked, so an argument error from the archive is
        // reported as corruption.
        return result == ZIPRES_ARGUMENTS ? ZIPRES_CORRUPT : result;
    }
    auto piece = std::make_unique<BYTE[]>(PIECE);
    bool failed = false;
    for (;;) {
        const LONGLONG n = m_archive.ReadEntry(piece.get(), PIECE);
        if (n < 0) {
            failed = true;
            break;
        }
        if (n == 0)
            break;
        // A short write counts as a failure.
        if (FdWrite(fd, piece.get(), static_cast<size_t>(n)) != n) {
            failed = true;
            break;
        }
    }
    // Times are set only after a full write and only on disk files; the creation time has no
    // counterpart here.
    if (!failed && FdIsDiskFile(fd))
        FdSetTimes(fd, ZipFileTimeToUnix(info.accessTime), ZipFileTimeToUnix(info.writeTime));
    bool complete, crcMatches;
    m_archive.CloseEntry(complete, crcMatches);
    if (kind == ZIPLOC_FILENAME)
        FdClose(fd);
    // The result order is: a CRC mismatch on complete data, then a read or write failure, then
    // truncation. For example, a truncated entry whose write also failed gives ZIPRES_WRITE.
    if (complete && !crcMatches)
        return ZIPRES_CORRUPT;
    if (failed)
        return ZIPRES_WRITE;
    if (!complete)
        return ZIPRES_CORRUPT;
    return ZIPRES_SUCCESS;
}

DWORD ZipReader::Close()
{
    AbandonOpenEntry();
    m_archive.Close();
    return ZIPRES_SUCCESS;
}

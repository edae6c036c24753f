/*
 * Builds a zip archive entry by entry into a file, a duplicated descriptor or a memory block.
 * Create picks the output and whether it can be seeked. Each Add opens one source, writes a local
 * header with provisional sizes, and copies or deflates the data through ReadSource and Write. It
 * then either rewrites that header in place or appends a data descriptor, and keeps an Entry for
 * the directory. GetMemory or Close writes the central directory and end record once, from the
 * kept entries; any output failure recorded in m_recordedError makes every later Add fail.
 */
#include "utils/ZipWriter.h"

#include "platform/sys/CalendarClock.h"
#include "platform/sys/FileDescriptor.h"
#include "platform/sys/MappedMemory.h"
#include "utils/ZipCrc.h"
#include "utils/ZipDeflate.h"
#include "utils/ZipTime.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr WORD VERSION_MADE_BY = 0x0B17;
constexpr WORD VERSION_NEEDED = 20;
// Set in the general-purpose flags when the CRC and sizes follow the data instead of the local
// header; Add clears it when it can rewrite the header.
constexpr WORD FLAG_DATA_DESCRIPTOR = 0x0008;
constexpr DWORD ATTRIBUTES_NO_FILE = 0x80000000u; // regular file, no permissions known
constexpr DWORD ATTRIBUTES_FOLDER = 0x41C00010u; // directory, owner read/write/execute
// Largest value of the format's 32-bit size and offset fields, used as the limit in every size and
// offset check below.
constexpr ULONGLONG LIMIT_32 = 0xFFFFFFFFull;

// Appends v as two bytes, low byte first, the byte order of every field written here; e.g. 0x1234
// gives 0x34 then 0x12.
void Put16(std::vector<BYTE>& out, DWORD v)
{
    out.push_back(static_cast<BYTE>(v & 0xff));
    out.push_back(static_cast<BYTE>((v >> 8) & 0xff));
}

// The low half, then the high half: four bytes, low first.
void Put32(std::vector<BYTE>& out, DWORD v)
{
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

// Stores v low byte first into four bytes already in place; used for the times inside the
// fixed-size extra fields.
void Put32At(BYTE* p, DWORD v)
{
    for (int i = 0; i < 4; i++)
        p[i] = static_cast<BYTE>((v >> (8 * i)) & 0xff);
}

// Reads four bytes low first, the inverse of Put32.
DWORD Get32(const BYTE* p)
{
    return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16
        | static_cast<DWORD>(p[3]) << 24;
}

// Compares the last strlen(ext) characters of name with ext, folding only ASCII A to Z, so "A.GZ"
// ends with ".gz".
bool EndsWithNoCase(const std::string& name, const char* ext)
{
    const size_t n = std::strlen(ext);
    if (name.size() < n)
        return false;
    for (size_t i = 0; i < n; i++) {
        char a = name[name.size() - n + i];
        char b = ext[i];
        if (a >= 'A' && a <= 'Z')
            a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z')
            b = static_cast<char>(b - 'A' + 'a');
        if (a != b)
            return false;
    }
    return true;
}

// Archives and compressed files are stored as they are: deflating them again gains nothing.
bool HasStoredExtension(const std::string& name)
{
    // The extension starts at the last dot: "x.tar.GZ" gives ".GZ", which equals ".gz" when case
    // is ignored, so that entry is stored. A name without a dot is deflated.
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    const std::string ext = name.substr(dot);
    static const char* stored[] = { ".Z", ".zip", ".zoo", ".arc", ".lzh", ".arj", ".gz", ".tgz" };
    for (const char* s : stored) {
        if (ext.size() == std::strlen(s) && EndsWithNoCase(ext, s))
            return true;
    }
    return false;
}

} // namespace

// CloseSource closes only a descriptor this writer opened from a path; ReleaseOutput releases only
// a block this writer made.
ZipWriter::~ZipWriter()
{
    CloseSource();
    ReleaseOutput();
}

// Sets up one of three outputs; on any failure nothing is left open. m_startOffset is where the
// archive begins in a disk file, and every offset written into the archive counts from the file's
// start.
DWORD ZipWriter::Create(INT_PTR location, DWORD length, DWORD kind)
{
    // Local times of the entries depend on the zone; read its settings afresh.
    ClockRefreshTimeZone();
    switch (kind) {
    case ZIPLOC_HANDLE: {
        const int fd = static_cast<int>(location);
        // Descriptors are ints, so a location outside the non-negative int range is refused before
        // the cast value is used.
        if (location < 0 || location > 0x7FFFFFFF)
            return ZIPRES_DUPLICATE;
        // ReleaseOutput later closes the descriptor returned here, not the one in location.
        m_output = FdDuplicate(fd);
        if (m_output < 0)
            return ZIPRES_DUPLICATE;
        // A file opened for appending takes every write at its end: a local header cannot be
        // written again in place, so it is written as to a pipe. The archive then begins at the
        // file's end, not at the position.
        const bool disk = FdIsDiskFile(m_output);
        const bool appending = FdIsAppending(m_output);
        m_seekable = disk && !appending;
        if (disk) {
            LONGLONG pos = FdTell(m_output);
            FdFileFacts facts;
            if (appending)
                pos = FdGetFacts(m_output, facts) ? static_cast<LONGLONG>(facts.size) : -1;
            // The start must fit the 32-bit offsets; for example, a file already 5 GiB long that
            // is opened for appending is refused.
            if (pos < 0 || static_cast<ULONGLONG>(pos) > LIMIT_32) {
                ReleaseOutput();
                return ZIPRES_ARGUMENTS;
            }
            // Pipes and other non-disk outputs keep a start offset of 0.
            m_startOffset = static_cast<DWORD>(pos);
        }
        return ZIPRES_SUCCESS;
    }
    case ZIPLOC_FILENAME: {
        const char16_t* path = reinterpret_cast<const char16_t*>(location);
        if (!path)
            return ZIPRES_ARGUMENTS;
        m_output = FdCreateWrite(CString(path), false);
        if (m_output < 0)
            return ZIPRES_CREATE;
        m_seekable = true;
        return ZIPRES_SUCCESS;
    }
    case ZIPLOC_MEMORY:
        // A zero length is refused both for a caller's block and for a block made here.
        if (length == 0)
            return ZIPRES_MEMORY_SIZE;
        // A null location asks for a block made here, owned and released in ReleaseOutput.
        // Otherwise the caller's block is written into until it fills; after that, GrowMemory
        // writes to a larger block made here.
        if (location == 0) {
            m_memory = static_cast<BYTE*>(MappedMemoryAllocate(length));
            if (!m_memory)
                return ZIPRES_ALLOCATE;
            m_ownsMemory = true;
        } else {
            m_memory = reinterpret_cast<BYTE*>(location);
        }
        m_memorySize = length;
        m_memoryPosition = 0;
        m_seekable = true;
        return ZIPRES_SUCCESS;
    default:
        return ZIPRES_ARGUMENTS;
    }
}

// --- output ---------------------------------------------------------------------------------

bool ZipWriter::GrowMemory(DWORD needed)
{
    // Grows to twice the current size or to exactly what the pending write needs, whichever is
    // larger. With a 1000-byte block, position 900 and 300 bytes needed, the new block has 2000
    // bytes. Only a block this writer owns is released; a caller's block is left as it is and is
    // no longer written to.
    const ULONGLONG want = std::max<ULONGLONG>(2ull * m_memorySize, static_cast<ULONGLONG>(m_memoryPosition) + needed);
    // A block past 4 GiB could not be described by the archive's 32-bit fields, so this is
    // recorded like a failed allocation.
    if (want > LIMIT_32) {
        m_recordedError = ZIPRES_ALLOCATE;
        return false;
    }
    BYTE* block = static_cast<BYTE*>(MappedMemoryAllocate(static_cast<size_t>(want)));
    if (!block) {
        m_recordedError = ZIPRES_ALLOCATE;
        return false;
    }
    std::memcpy(block, m_memory, m_memorySize);
    if (m_ownsMemory)
        MappedMemoryRelease(m_memory, m_memorySize);
    m_memory = block;
    m_memorySize = static_cast<DWORD>(want);
    m_ownsMemory = true;
    return true;
}

DWORD ZipWriter::Write(const void* data, DWORD count)
{
    // Returns the number of bytes taken, and 0 on failure (a negative FdWrite result counts as
    // nothing written). m_memory is set only for memory output, so the two paths never mix.
    if (count == 0)
        return 0;
    if (m_memory) {
        // Grows when the write would reach or pass the block's end; with size 100 and position 90,
        // a 10-byte write grows the block first.
        if (static_cast<ULONGLONG>(m_memoryPosition) + count >= m_memorySize && !GrowMemory(count))
            return 0;
        std::memcpy(m_memory + m_memoryPosition, data, count);
        m_memoryPosition += count;
        return count;
    }
    const LONGLONG n = FdWrite(m_output, data, count);
    // A short write leaves a broken archive behind; every later add must fail.
    if (n != static_cast<LONGLONG>(count))
        m_recordedError = ZIPRES_WRITE;
    return n < 0 ? 0 : static_cast<DWORD>(n);
}

bool ZipWriter::Seek(DWORD offset)
{
    // Pipes and appending files refuse every seek, and the refusal is recorded, so later adds
    // fail.
    if (!m_seekable) {
        m_recordedError = ZIPRES_SEEK;
        return false;
    }
    if (m_memory) {
        // A write that just filled a grown block leaves the position at its end; seeking back
        // there is sound (the next write grows the block again).
        if (offset > m_memorySize) {
            m_recordedError = ZIPRES_MEMORY_SIZE;
            return false;
        }
        m_memoryPosition = offset;
        return true;
    }
    // Offsets are relative to the archive, so m_startOffset is added; offset 0 is the archive's
    // first byte even when earlier file contents come before it.
    if (FdSeek(m_output, static_cast<LONGLONG>(offset) + m_startOffset) < 0) {
        m_recordedError = ZIPRES_SEEK;
        return false;
    }
    return true;
}

void ZipWriter::ReleaseOutput()
{
    if (m_ownsMemory && m_memory)
        MappedMemoryRelease(m_memory, m_memorySize);
    m_memory = nullptr;
    m_ownsMemory = false;
    FdClose(m_output);
    m_output = -1;
}

// --- sources --------------------------------------------------------------------------------

void ZipWriter::SetTimesFromNow()
{
    // Used for sources that have no file times of their own: pipes, memory and folders.
    const LONGLONG now = ClockNow();
    m_source.dosTime = ZipDosTimeFromUnix(now);
    // The DOS time keeps even seconds only; the Unix times name the same moment.
    const LONG t = ZipUnixTime32(now - (now % 2));
    // For example, now = 1001 stores 1000 in all three times.
    m_source.accessTime = m_source.writeTime = m_source.creationTime = t;
}

bool ZipWriter::IsExecutable(int fd, ULONGLONG size)
{
    // A DOS or Windows program: "MZ", and a new-header offset at 60 that points to MZ, NE, LE or PE.
    if (size <= 40)
        return false;
    BYTE head[64] = {};
    // Moves the descriptor's position; OpenHandleSource seeks back to 0 afterwards.
    if (FdSeek(fd, 0) != 0)
        return false;
    const LONGLONG n = FdRead(fd, head, sizeof head);
    // Fewer than 64 bytes read means there is no offset field at 60.
    if (n < 2 || head[0] != 0x4D || head[1] != 0x5A || n < 64)
        return false;
    const ULONGLONG offset = Get32(head + 60);
    // The new header must lie well inside the file: with a 1000-byte file, an offset of 948 or
    // more is refused.
    if (offset + 52 >= size)
        return false;
    BYTE sig[4];
    if (FdSeek(fd, static_cast<LONGLONG>(offset)) != static_cast<LONGLONG>(offset) || FdRead(fd, sig, 4) != 4)
        return false;
    const DWORD value = Get32(sig);
    return value == 0x5A4D || value == 0x454E || value == 0x454C || value == 0x4550;
}

DWORD ZipWriter::OpenHandleSource(int fd, DWORD length)
{
    // Fills m_source from the descriptor without taking it over; closeFd stays as the caller set
    // it.
    if (!FdIsValid(fd))
        return ZIPRES_ARGUMENTS;
    m_source.fd = fd;
    // A non-disk source such as a pipe has no size or times. Its size is the caller's length, or
    // 0xFFFFFFFF (unknown) when length is 0, and it is read from where it stands.
    if (!FdIsDiskFile(fd)) {
        FdFileFacts facts;
        // A folder passed as a descriptor is refused like a file that cannot be opened.
        if (FdGetFacts(fd, facts) && facts.isDirectory)
            return ZIPRES_CREATE;
        m_source.externalAttributes = ATTRIBUTES_NO_FILE;
        m_source.anticipatedSize = length != 0 ? length : 0xFFFFFFFFu;
        SetTimesFromNow();
        m_source.seekable = false;
        return ZIPRES_SUCCESS;
    }
    FdFileFacts facts;
    if (!FdGetFacts(fd, facts))
        return ZIPRES_CREATE;
    // The format's sizes are 32-bit, and 0xFFFFFFFF stands for an unknown size.
    if (facts.size >= LIMIT_32)
        return ZIPRES_ARGUMENTS;
    // Either owner-execute permission or the program header test marks the entry executable.
    const bool executable = facts.isOwnerExecutable || IsExecutable(fd, facts.size);
    // The data is always read from the file's first byte, whatever position the caller left and
    // wherever IsExecutable moved it.
    if (FdSeek(fd, 0) != 0)
        return ZIPRES_CREATE;
    // The low bits keep the DOS read-only (0x01) and directory (0x10) bits; the high 16 bits take
    // a Unix mode: file type and owner read, plus owner write and execute when they apply.
    DWORD low = facts.isReadOnly ? 0x01 : 0;
    DWORD mode = 0x8100;
    if (facts.isDirectory) {
        low |= 0x10;
        mode = 0x4100;
    }
    if (!facts.isReadOnly)
        mode |= 0x0080;
    if (executable)
        mode |= 0x0040;
    // A writable file that is not executable gives mode 0x8180, so 0x81800000; a read-only
    // executable gives 0x81400001.
    m_source.externalAttributes = (mode << 16) | (low & 0x37);
    m_source.anticipatedSize = static_cast<DWORD>(facts.size);
    // The Unix times are UTC already; the DOS time is the write time's own local time.
    m_source.accessTime = ZipUnixTime32(facts.accessTime);
    m_source.writeTime = ZipUnixTime32(facts.writeTime);
    m_source.creationTime = ZipUnixTime32(facts.creationTime);
    m_source.dosTime = ZipDosTimeFromUnix(facts.writeTime);
    m_source.seekable = true;
    return ZIPRES_SUCCESS;
}

DWORD ZipWriter::OpenSource(INT_PTR source, DWORD length, DWORD kind)
{
    // Starts from an empty Source, so nothing of the previous entry's counts, CRC or flags carries
    // over.
    m_source = Source();
    switch (kind) {
    case ZIPLOC_FILENAME: {
        const char16_t* path = reinterpret_cast<const char16_t*>(source);
        if (!path)
            return ZIPRES_ARGUMENTS;
        const int fd = FdOpenRead(CString(path));
        if (fd < 0)
            return ZIPRES_CREATE;
        // closeFd is set after OpenHandleSource so that CloseSource also closes the file when its
        // facts were refused.
        const DWORD result = OpenHandleSource(fd, 0);
        m_source.fd = fd;
        m_source.closeFd = true;
        if (result != ZIPRES_SUCCESS)
            CloseSource();
        return result;
    }
    case ZIPLOC_HANDLE:
        // A caller's descriptor is read but never closed here.
        if (source < 0 || source > 0x7FFFFFFF)
            return ZIPRES_ARGUMENTS;
        return OpenHandleSource(static_cast<int>(source), length);
    case ZIPLOC_MEMORY:
        if (source == 0 || length == 0)
            return ZIPRES_ARGUMENTS;
        // The memory is read in place during Add, so it must stay valid until Add returns; its
        // length is the exact size.
        m_source.memory = reinterpret_cast<const BYTE*>(source);
        m_source.memoryLength = length;
        m_source.externalAttributes = ATTRIBUTES_NO_FILE;
        m_source.anticipatedSize = length;
        m_source.seekable = true;
        SetTimesFromNow();
        return ZIPRES_SUCCESS;
    case ZIPLOC_FOLDER:
        m_source.externalAttributes = ATTRIBUTES_FOLDER;
        // A folder has no data, only the entry.
        m_source.anticipatedSize = 0;
        SetTimesFromNow();
        return ZIPRES_SUCCESS;
    default:
        return ZIPRES_ARGUMENTS;
    }
}

void ZipWriter::CloseSource()
{
    // fd and closeFd are reset, so a repeated call closes nothing more.
    if (m_source.closeFd)
        FdClose(m_source.fd);
    m_source.fd = -1;
    m_source.closeFd = false;
}

DWORD ZipWriter::ReadSource(BYTE* buffer, DWORD count)
{
    // Returns 0 at the end of the input, on a read error and at the size limit; Add tells these
    // apart by readError and tooLarge.
    DWORD n = 0;
    if (m_source.memory) {
        // Copies what remains of the block, which is fewer than count near its end.
        n = std::min(count, m_source.memoryLength - m_source.memoryPosition);
        std::memcpy(buffer, m_source.memory + m_source.memoryPosition, n);
        m_source.memoryPosition += n;
    } else if (m_source.fd >= 0) {
        const LONGLONG r = FdRead(m_source.fd, buffer, count);
        if (r < 0) {
            m_source.readError = true;
            return 0;
        }
        n = static_cast<DWORD>(r);
    }
    // An entry holds less than 4 GiB; the rest of a longer stream is refused.
    if (m_source.bytesRead + n >= LIMIT_32) {
        m_source.tooLarge = true;
        return 0;
    }
    // The CRC and the count cover exactly the bytes handed on, so they match what was stored or
    // deflated.
    m_source.crc = ZipCrc32Update(m_source.crc, buffer, n);
    m_source.bytesRead += n;
    return n;
}

// --- entries --------------------------------------------------------------------------------

std::vector<BYTE> ZipWriter::LocalHeader(const Entry& e) const
{
    // The fixed 30 bytes, the name and the 17-byte extra field. Rebuilding from the same Entry
    // gives the same length, which lets Add overwrite the header in place.
    std::vector<BYTE> h;
    h.reserve(30 + e.name.size() + 17);
    // The local header signature; the fields follow in the format's order.
    Put32(h, 0x04034B50);
    Put16(h, e.versionNeeded);
    Put16(h, e.localFlags);
    Put16(h, e.method);
    Put32(h, e.dosTime);
    Put32(h, e.crc);
    Put32(h, e.compressedSize);
    Put32(h, e.uncompressedSize);
    Put16(h, static_cast<DWORD>(e.name.size()));
    // Extra field length, always the 17 bytes of localExtra.
    Put16(h, 17);
    h.insert(h.end(), e.name.begin(), e.name.end());
    h.insert(h.end(), std::begin(e.localExtra), std::end(e.localExtra));
    return h;
}

DWORD ZipWriter::Add(const std::string& rawName, INT_PTR source, DWORD length, DWORD kind, LONG level)
{
    // Every add is refused once an output write or seek has failed, and after the directory has
    // been written.
    if (m_recordedError != 0)
        return ZIPRES_PREVIOUS;
    if (m_directoryWritten)
        return ZIPRES_ENDED;
    if (kind < ZIPLOC_HANDLE || kind > ZIPLOC_FOLDER)
        return ZIPRES_ARGUMENTS;

    std::string name = rawName;
    if (name.empty())
        return ZIPRES_ARGUMENTS;
    // The archive separates names with '/', so "a\b.txt" becomes "a/b.txt"; a folder also gets a
    // trailing '/'.
    std::replace(name.begin(), name.end(), '\\', '/');
    const bool folder = kind == ZIPLOC_FOLDER;
    if (folder && name.back() != '/')
        name += '/';
    // The limits of the format's fields are checked before anything is written.
    if (name.size() > MAX_NAME || m_entries.size() >= MAX_ENTRIES || m_bytesWritten + m_startOffset >= LIMIT_32)
        return ZIPRES_ARGUMENTS;
    // Method 0 stores and 8 deflates. The level is checked only for deflated entries, so a stored
    // entry accepts any level.
    const WORD method = (folder || HasStoredExtension(name)) ? 0 : 8;
    if (method == 8 && (level < 0 || level > 9))
        return ZIPRES_ARGUMENTS;

    DWORD result = OpenSource(source, length, kind);
    if (result != ZIPRES_SUCCESS)
        return result;

    Entry e;
    e.versionMadeBy = VERSION_MADE_BY;
    e.versionNeeded = VERSION_NEEDED;
    e.flags = FLAG_DATA_DESCRIPTOR;
    e.localFlags = FLAG_DATA_DESCRIPTOR;
    e.method = method;
    e.dosTime = m_source.dosTime;
    e.crc = 0;
    // A stored entry's compressed size is its data size, and an unknown size (0xFFFFFFFF, negative
    // as LONG) is written as 0. A deflated size stays 0 until it is known.
    if (method == 0)
        e.compressedSize = static_cast<LONG>(m_source.anticipatedSize) < 0 ? 0 : m_source.anticipatedSize;
    else
        e.compressedSize = 0;
    e.uncompressedSize = m_source.anticipatedSize;
    e.externalAttributes = m_source.externalAttributes;
    e.name = name;
    // The absolute offset of this local header in the output file, kept for the directory and for
    // the rewrite.
    e.offset = static_cast<DWORD>(m_bytesWritten + m_startOffset);
    // Four id and length bytes with length 13, then byte 7 and three 4-byte times (write, access,
    // creation): 1 + 12 = 13, 17 bytes in all.
    const BYTE localExtra[17] = { 0x55, 0x54, 13, 0, 7 };
    std::memcpy(e.localExtra, localExtra, 5);
    Put32At(e.localExtra + 5, static_cast<DWORD>(m_source.writeTime));
    Put32At(e.localExtra + 9, static_cast<DWORD>(m_source.accessTime));
    Put32At(e.localExtra + 13, static_cast<DWORD>(m_source.creationTime));
    // The central copy has length 5, byte 7 and the write time only, 9 bytes in all.
    const BYTE centralExtra[5] = { 0x55, 0x54, 5, 0, 7 };
    std::memcpy(e.centralExtra, centralExtra, 5);
    Put32At(e.centralExtra + 5, static_cast<DWORD>(m_source.writeTime));
    // Kept to check later that a stored entry's data matched the size already written for a
    // non-seekable output.
    const DWORD localCompressedSize = e.compressedSize;

    const std::vector<BYTE> header = LocalHeader(e);
    if (Write(header.data(), static_cast<DWORD>(header.size())) != header.size()) {
        CloseSource();
        return ZIPRES_WRITE;
    }
    m_bytesWritten += header.size();
    if (m_recordedError != 0) {
        CloseSource();
        return m_recordedError;
    }

    bool dataFailed = false;
    ULONGLONG compressed = 0;
    if (folder) {
        compressed = 0;
    } else if (method == 8) {
        // The deflater pulls input through ReadSource and pushes output through Write, using
        // m_buffer as its work area.
        const ZipDeflateRead read = [this](BYTE* buf, DWORD n) { return ReadSource(buf, n); };
        const ZipDeflateFlush flush = [this](const BYTE* data, DWORD n) { return Write(data, n); };
        const ZipDeflateResult r = ZipDeflate(level, read, flush, m_buffer, BUFFER_SIZE, e.flags);
        compressed = r.compressedSize;
        dataFailed = r.failed;
    } else {
        // Stored data is copied in BUFFER_SIZE pieces until ReadSource returns 0.
        for (;;) {
            const DWORD n = ReadSource(m_buffer, BUFFER_SIZE);
            if (n == 0)
                break;
            const DWORD written = Write(m_buffer, n);
            compressed += written;
            if (written != n) {
                dataFailed = true;
                break;
            }
        }
    }
    // The source is closed before any result is returned, so a failure below leaves no file open.
    CloseSource();
    m_source.anticipatedSize = static_cast<DWORD>(m_source.bytesRead);
    // Counted even on failure, so the next entry's offset still follows the bytes actually in the
    // output.
    m_bytesWritten += compressed;
    if (m_recordedError != 0)
        return m_recordedError;
    if (m_source.readError)
        return ZIPRES_READ;
    // Sizes of 4 GiB or more do not fit the 32-bit fields.
    if (m_source.tooLarge || compressed >= LIMIT_32)
        return ZIPRES_ARGUMENTS;
    if (dataFailed)
        return ZIPRES_WRITE;

    e.crc = m_source.crc;
    e.compressedSize = static_cast<DWORD>(compressed);
    e.uncompressedSize = static_cast<DWORD>(m_source.bytesRead);

    // A seekable output gets the final CRC and sizes in the rewritten local header, and the
    // descriptor flag is dropped from both headers.
    if (m_seekable) {
        e.flags = static_cast<WORD>(e.flags & ~FLAG_DATA_DESCRIPTOR);
        e.localFlags = e.flags;
        // Seek adds m_startOffset back, so the offset within the archive is passed.
        if (!Seek(e.offset - m_startOffset))
            return ZIPRES_SEEK;
        const std::vector<BYTE> again = LocalHeader(e);
        if (Write(again.data(), static_cast<DWORD>(again.size())) != again.size())
            return m_recordedError != 0 ? m_recordedError : ZIPRES_WRITE;
        // Returns to the end of everything written, so the next entry follows it.
        if (!Seek(static_cast<DWORD>(m_bytesWritten)))
            return ZIPRES_SEEK;
    } else {
        // The local header cannot change here, so a stored entry's data must have exactly the size
        // written there; a 500-byte memory source wrote 500 and passes when 500 bytes are read.
        if (method == 0 && e.compressedSize != localCompressedSize)
            return ZIPRES_NO_CHANGE;
        std::vector<BYTE> descriptor;
        // Data descriptor: signature, CRC, compressed size and uncompressed size, 16 bytes.
        Put32(descriptor, 0x08074B50);
        Put32(descriptor, e.crc);
        Put32(descriptor, e.compressedSize);
        Put32(descriptor, e.uncompressedSize);
        if (Write(descriptor.data(), 16) != 16)
            return ZIPRES_WRITE;
        m_bytesWritten += 16;
        // The central record keeps the descriptor flag, as the local header does.
        e.flags = e.localFlags;
    }
    if (m_recordedError != 0)
        return m_recordedError;
    // Only an entry written in full reaches the directory.
    m_entries.push_back(std::move(e));
    return ZIPRES_SUCCESS;
}

// --- directory ------------------------------------------------------------------------------

DWORD ZipWriter::WriteDirectory()
{
    // before is where the directory starts; the end record needs it, and it also gives the
    // directory's size.
    const ULONGLONG before = m_bytesWritten;
    const size_t count = m_entries.size();
    bool failed = false;
    // One central record per kept entry: 46 fixed bytes, the name and the 9-byte central extra
    // field.
    for (const Entry& e : m_entries) {
        std::vector<BYTE> r;
        r.reserve(46 + e.name.size() + 9);
        Put32(r, 0x02014B50);
        Put16(r, e.versionMadeBy);
        Put16(r, e.versionNeeded);
        Put16(r, e.flags);
        Put16(r, e.method);
        Put32(r, e.dosTime);
        Put32(r, e.crc);
        Put32(r, e.compressedSize);
        Put32(r, e.uncompressedSize);
        Put16(r, static_cast<DWORD>(e.name.size()));
        Put16(r, 9);
        Put16(r, 0); // comment length
        Put16(r, 0); // disk number start
        Put16(r, 0); // internal attributes
        Put32(r, e.externalAttributes);
        Put32(r, e.offset);
        r.insert(r.end(), e.name.begin(), e.name.end());
        r.insert(r.end(), std::begin(e.centralExtra), std::end(e.centralExtra));
        // After a failed write, the remaining records are not written, but their sizes are still
        // counted.
        if (!failed && Write(r.data(), static_cast<DWORD>(r.size())) != r.size())
            failed = true;
        m_bytesWritten += r.size();
    }
    m_entries.clear();
    // Offsets past 4 GiB do not fit the end record; such an archive must not look complete.
    if (failed || m_bytesWritten + m_startOffset + 22 > LIMIT_32)
        return ZIPRES_WRITE;

    std::vector<BYTE> end;
    Put32(end, 0x06054B50);
    Put16(end, 0); // this disk
    Put16(end, 0); // disk of the directory
    // Entries on this disk and in total; MAX_ENTRIES keeps the count within 16 bits.
    Put16(end, static_cast<DWORD>(count & 0xFFFF));
    Put16(end, static_cast<DWORD>(count & 0xFFFF));
    // Size of the directory and its offset from the file's start. With 3 records of 60 bytes after
    // 1000 archive bytes, in a file where the archive starts at 200, these are 180 and 1200.
    Put32(end, static_cast<DWORD>(m_bytesWritten - before));
    Put32(end, static_cast<DWORD>(before + m_startOffset));
    Put16(end, 0); // comment length
    if (Write(end.data(), 22) != 22)
        return ZIPRES_WRITE;
    m_bytesWritten += 22;
    return ZIPRES_SUCCESS;
}

DWORD ZipWriter::GetMemory(void** image, DWORD* length)
{
    // The directory is written on the first call only, and later calls return that call's result,
    // so the image can be fetched again after the additions have ended.
    DWORD result = ZIPRES_SUCCESS;
    if (!m_directoryWritten) {
        result = WriteDirectory();
        m_directoryWritten = true;
        m_directoryResult = result;
    } else {
        result = m_directoryResult;
    }
    // A file or descriptor output still gets its directory but has no image; length still reports
    // the archive's size.
    if (!m_memory) {
        *image = nullptr;
        *length = static_cast<DWORD>(m_bytesWritten);
        return ZIPRES_NOT_MEMORY;
    }
    *image = m_memory;
    *length = static_cast<DWORD>(m_bytesWritten);
    return result;
}

DWORD ZipWriter::Close()
{
    // Writes the directory unless GetMemory already did, then releases the output; a memory block
    // made or grown here is released too, so an image from GetMemory must not be used afterwards.
    DWORD result = ZIPRES_SUCCESS;
    if (!m_directoryWritten) {
        result = WriteDirectory();
        m_directoryWritten = true;
    }
    ReleaseOutput();
    return result;
}

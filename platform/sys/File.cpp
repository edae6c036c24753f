/*
 * Wraps a POSIX descriptor in CFile: Open and CreateUnique close any earlier file, record the name
 * and flags, and store the descriptor in m_hFile only when the open succeeds. Read and Write go
 * through RawRead and RawWrite, which retry interrupted calls and raise CFileException, while Open
 * and CreateUnique report failure through the optional error object instead. m_hFile is -1
 * whenever no file is open, and CloseHandle, Close and Abort all leave it so. The free functions
 * work on path names with stat, rename, unlink and realpath and report failure as FALSE.
 */
#include "platform/sys/File.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// With a null error the failure is only reported by the caller's FALSE.
void SetError(CFileException* error, int osError, const CPathName& fileName)
{
    if (error) {
        error->m_cause = CFileException::OsErrorToException(osError);
        error->m_lOsError = osError;
        error->m_strFileName = fileName.ToText();
    }
}

bool SameFile(const struct stat& first, const struct stat& second)
{
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// The mode 0666 only matters with O_CREAT, and the process umask is taken from it.
int OpenRetried(const char* path, int flags)
{
    int fd;
    do
        fd = ::open(path, flags, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Opens a regular file under an exclusive lock (see CFile::osReplaceLock); -1 with errno set when
// it cannot.
int OpenLockedRegular(const char* path, int flags)
{
    // Each pass starts over from the name, so a file put in place while this open waited for the
    // lock is the one tried next.
    for (;;) {
        // Looked at before it is opened: opening a device or pipe can block or have effects.
        struct stat named { };
        if (::stat(path, &named) != 0)
            return -1;
        if (!S_ISREG(named.st_mode)) {
            errno = S_ISDIR(named.st_mode) ? EISDIR : EINVAL;
            return -1;
        }
        // Without blocking, in case a pipe has taken the name since.
        const int fd = OpenRetried(path, flags | O_NONBLOCK);
        if (fd < 0)
            return -1;
        struct stat opened { };
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(fd);
            errno = EINVAL;
            return -1;
        }
        // flock locks the open file description, so the lock ends when this descriptor is closed,
        // and a descriptor closed at the end of a pass releases its lock before the next pass.
        int locked;
        do
            locked = ::flock(fd, LOCK_EX);
        while (locked != 0 && errno == EINTR);
        // A refused lock (a file system that keeps none) leaves the file as usable as before.
        // Once the lock is ours, whoever held it may have put another file in this one's place:
        // that one is the file to work on.
        if (::stat(path, &named) == 0 && SameFile(named, opened)) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            // O_NONBLOCK was only for the open; it is cleared just above so that later reads and
            // writes block as usual.
            return fd;
        }
        ::close(fd);
    }
}

} // namespace

CFile::CFile() = default;

// CloseHandle rather than Close, so a destructor never raises.
CFile::~CFile()
{
    CloseHandle();
}

// The result of close is ignored, and resetting to -1 makes a second call do nothing.
void CFile::CloseHandle()
{
    if (m_hFile >= 0)
        ::close(m_hFile);
    m_hFile = -1;
}

BOOL CFile::Open(const CPathName& fileName, UINT openFlags, CFileException* error)
{
    // Name and flags are recorded before the open is tried, so a failed Open still leaves
    // GetFilePath naming the file that was asked for.
    Abort();
    m_pathName = fileName;
    m_strFileName = fileName.ToText();
    m_nOpenFlags = openFlags;
    const std::string& path = fileName.Bytes();
    if (path.empty()) {
        SetError(error, ENOENT, fileName);
        return FALSE;
    }
    // O_CLOEXEC is always set, whether or not modeNoInherit is given.
    int flags = O_CLOEXEC;
    // modeReadWrite wins over modeWrite: modeReadWrite|modeWrite (0x3) gives O_RDWR; modeRead is
    // 0, so it is the default.
    if (openFlags & modeReadWrite)
        flags |= O_RDWR;
    else if (openFlags & modeWrite)
        flags |= O_WRONLY;
    else
        flags |= O_RDONLY;
    // modeNoTruncate has an effect only together with modeCreate.
    if (openFlags & modeCreate) {
        flags |= O_CREAT;
        if (!(openFlags & modeNoTruncate))
            flags |= O_TRUNC;
    }
    const int fd
        = (openFlags & osReplaceLock) ? OpenLockedRegular(path.c_str(), flags) : OpenRetried(path.c_str(), flags);
    if (fd < 0) {
        SetError(error, errno, fileName);
        return FALSE;
    }
    struct stat st { };
    // A folder can be opened read-only on POSIX, so it is refused here; when fstat itself fails
    // the file is kept.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        SetError(error, EISDIR, fileName);
        return FALSE;
    }
    // Only a hint; its result is ignored.
    if (openFlags & osSequentialScan)
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    m_hFile = fd;
    return TRUE;
}

BOOL CFile::CreateUnique(const CPathName& pathPrefix, const CPathName& suffix, UINT openFlags, CFileException* error)
{
    Abort();
    m_nOpenFlags = openFlags;
    const std::string& tail = suffix.Bytes();
    // For prefix "/tmp/a" and suffix ".tmp" the pattern is "/tmp/aXXXXXX.tmp", and 4, the suffix
    // length, tells mkostemps which six characters to replace.
    std::string pattern = pathPrefix.Bytes() + "XXXXXX" + tail;
    // mkostemps creates the file exclusively, for reading and writing, so openFlags is only
    // recorded and not applied.
    int fd = ::mkostemps(pattern.data(), static_cast<int>(tail.size()), O_CLOEXEC);
    if (fd < 0) {
        m_pathName = pathPrefix;
        m_strFileName = pathPrefix.ToText();
        SetError(error, errno, pathPrefix);
        return FALSE;
    }
    // mkostemps wrote the generated name into pattern, so it now names the created file.
    m_pathName = CPathName::FromBytes(std::move(pattern));
    m_strFileName = m_pathName.ToText();
    m_hFile = fd;
    return TRUE;
}

void CFile::Close()
{
    if (m_hFile < 0)
        return;
    int fd = m_hFile;
    // Cleared before the close, so even when it raises the object counts as closed and the
    // destructor does not close the descriptor again.
    m_hFile = -1;
    // EINTR is neither reported nor retried, since the descriptor may already be released.
    if (::close(fd) != 0 && errno != EINTR)
        CFileException::ThrowOsError(errno, m_strFileName);
}

void CFile::Abort()
{
    CloseHandle();
}

size_t CFile::RawRead(void* buffer, size_t count)
{
    if (m_hFile < 0)
        CFileException::ThrowOsError(EBADF, m_strFileName);
    for (;;) {
        ssize_t r = ::read(m_hFile, buffer, count);
        if (r >= 0)
            return static_cast<size_t>(r);
        if (errno != EINTR)
            CFileException::ThrowOsError(errno, m_strFileName);
    }
}

void CFile::RawWrite(const void* buffer, size_t count)
{
    if (m_hFile < 0)
        CFileException::ThrowOsError(EBADF, m_strFileName);
    const char* p = static_cast<const char*>(buffer);
    while (count > 0) {
        ssize_t r = ::write(m_hFile, p, count);
        if (r < 0 && errno == EINTR)
            continue;
        // A write of zero bytes would make the loop spin forever, so it is raised as a full disk.
        if (r <= 0)
            CFileException::ThrowOsError(r < 0 ? errno : ENOSPC, m_strFileName);
        p += r;
        count -= static_cast<size_t>(r);
    }
}

UINT CFile::Read(void* buffer, UINT count)
{
    UINT done = 0;
    // Loops because one read may give fewer bytes than asked (a pipe, a signal); only a 0 from
    // RawRead, the end of the file, stops it short.
    while (done < count) {
        size_t r = RawRead(static_cast<char*>(buffer) + done, count - done);
        if (r == 0)
            break;
        done += static_cast<UINT>(r);
    }
    return done;
}

void CFile::Write(const void* buffer, UINT count)
{
    RawWrite(buffer, count);
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from)
{
    // Any from other than current or end counts as begin; on a closed file lseek fails with EBADF
    // and raises.
    int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
    off_t r = ::lseek(m_hFile, static_cast<off_t>(offset), whence);
    if (r < 0)
        CFileException::ThrowOsError(errno, m_strFileName);
    return static_cast<ULONGLONG>(r);
}

ULONGLONG CFile::GetPosition() const
{
    off_t r = ::lseek(m_hFile, 0, SEEK_CUR);
    if (r < 0)
        CFileException::ThrowOsError(errno, m_strFileName);
    return static_cast<ULONGLONG>(r);
}

ULONGLONG CFile::GetLength() const
{
    struct stat st { };
    if (::fstat(m_hFile, &st) != 0)
        CFileException::ThrowOsError(errno, m_strFileName);
    return static_cast<ULONGLONG>(st.st_size);
}

// Nothing is buffered here: every Write goes straight to the system, so there is nothing to flush.
void CFile::Flush() { }

void CFile::Sync()
{
    Flush();
    // A closed file is not synced and raises nothing; EROFS, like EINVAL, is taken as nothing to
    // commit.
    if (m_hFile >= 0 && ::fsync(m_hFile) != 0 && errno != EINVAL && errno != EROFS)
        CFileException::ThrowOsError(errno, m_strFileName); // EINVAL: a pipe or device that keeps nothing
}

BOOL CFile::IsSameFile(const CPathName& path) const
{
    struct stat mine {
    }, other {};
    const std::string& p = path.Bytes();
    // A closed file, an empty path or any failed stat gives FALSE, not an exception.
    if (m_hFile < 0 || p.empty() || ::fstat(m_hFile, &mine) != 0 || ::stat(p.c_str(), &other) != 0)
        return FALSE;
    return SameFile(mine, other);
}

BOOL CFile::CopyAttributesFrom(const CFile& source)
{
    struct stat st { };
    if (m_hFile < 0 || source.m_hFile < 0 || ::fstat(source.m_hFile, &st) != 0)
        return FALSE;
    // Giving the file away needs privileges; the group alone often works. Either may be refused.
    if (::fchown(m_hFile, st.st_uid, st.st_gid) != 0)
        (void)!::fchown(m_hFile, static_cast<uid_t>(-1), st.st_gid);
    // After the owner: a change of owner clears the set-id bits.
    return ::fchmod(m_hFile, st.st_mode & 07777) == 0;
}

BOOL AfxRenameOver(const CPathName& from, const CPathName& to)
{
    // rename replaces the target in one step only within one file system; across file systems it
    // fails (EXDEV) and this gives FALSE.
    return !from.IsEmpty() && !to.IsEmpty() && ::rename(from.GetBytes(), to.GetBytes()) == 0;
}

BOOL AfxRemoveFile(const CPathName& path)
{
    return !path.IsEmpty() && ::unlink(path.GetBytes()) == 0;
}

BOOL AfxIsRegularFile(const CPathName& path)
{
    struct stat st { };
    return !path.IsEmpty() && ::stat(path.GetBytes(), &st) == 0 && S_ISREG(st.st_mode);
}

BOOL AfxIsSameFile(const CPathName& first, const CPathName& second)
{
    struct stat one {
    }, two {};
    return !first.IsEmpty() && !second.IsEmpty() && ::stat(first.GetBytes(), &one) == 0
        && ::stat(second.GetBytes(), &two) == 0 && SameFile(one, two);
}

CPathName AfxResolvePath(const CPathName& path)
{
    if (path.IsEmpty())
        return path;
    // With nullptr realpath allocates the result with malloc, hence the std::free below; a missing
    // file or a failure gives path back unchanged.
    char* resolved = ::realpath(path.GetBytes(), nullptr);
    if (!resolved)
        return path;
    CPathName out = CPathName::FromBytes(resolved);
    std::free(resolved);
    return out;
}

/*
 * Thin wrappers over POSIX descriptor calls that retry interrupted calls and give INVALID_FD, -1
 * or false on failure instead of raising. Names are CString converted to UTF-8, and every
 * descriptor opened here is close-on-exec. FdOpenFolderBeneath walks a relative path one part at a
 * time with openat, and its result is the folder FdCreateWriteAt expects, so that no symbolic link
 * on the way is followed. The caller owns every descriptor returned and closes it with FdClose.
 */
#include "platform/sys/FileDescriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

int FdOpenRead(const CString& path)
{
    const std::string p = path.ToUtf8();
    // Non-blocking open so that a FIFO without a writer does not hang; reads block again after.
    int fd;
    do
        fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return INVALID_FD;
    // When F_GETFL fails the descriptor is returned still non-blocking.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

int FdCreateWrite(const CString& path, bool noFollow)
{
    const std::string p = path.ToUtf8();
    // O_TRUNC empties an existing file; O_NOFOLLOW refuses only a link at the last part (ELOOP),
    // not links in the folders above.
    int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
    if (noFollow)
        flags |= O_NOFOLLOW;
    int fd;
    do
        fd = ::open(p.c_str(), flags, 0666);
    while (fd < 0 && errno == EINTR);
    return fd < 0 ? INVALID_FD : fd;
}

int FdOpenFolderBeneath(const CString& root, const CString& relative, bool create)
{
    const std::string base = root.ToUtf8();
    int folder;
    // An empty root means the current folder.
    do
        folder = ::open(base.empty() ? "." : base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (folder < 0 && errno == EINTR);
    if (folder < 0)
        return INVALID_FD;
    const std::string path = relative.ToUtf8();
    size_t start = 0;
    while (start < path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string part = path.substr(start, end - start);
        start = end + 1;
        // Empty and "." parts are skipped, so "a//b/./c" opens a, then b, then c, and a leading
        // "/" does not leave root.
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            ::close(folder);
            return INVALID_FD;
        }
        // A failed mkdirat is not checked: an existing entry or a real error shows up when the
        // openat below fails.
        if (create)
            ::mkdirat(folder, part.c_str(), 0777); // an existing entry is looked at below
        int next;
        do
            next = ::openat(folder, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        while (next < 0 && errno == EINTR);
        ::close(folder);
        if (next < 0)
            return INVALID_FD;
        folder = next;
    }
    return folder;
}

int FdCreateWriteAt(int folder, const CString& name)
{
    const std::string n = name.ToUtf8();
    // A bad folder, an empty name, "." or "..", or any "/" is refused before the system is asked.
    if (folder < 0 || n.empty() || n == "." || n == ".." || n.find('/') != std::string::npos)
        return INVALID_FD;
    int fd;
    do
        fd = ::openat(folder, n.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    return fd < 0 ? INVALID_FD : fd;
}

int FdDuplicate(int fd)
{
    if (fd < 0)
        return INVALID_FD;
    // F_DUPFD_CLOEXEC takes the lowest free descriptor, 0 or more, already close-on-exec.
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    return copy < 0 ? INVALID_FD : copy;
}

void FdClose(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

bool FdIsValid(int fd)
{
    // F_GETFD fails for a number that is not an open descriptor.
    return fd >= 0 && ::fcntl(fd, F_GETFD) != -1;
}

bool FdIsDiskFile(int fd)
{
    struct stat st;
    return fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

bool FdIsAppending(int fd)
{
    const int flags = fd >= 0 ? ::fcntl(fd, F_GETFL) : -1;
    return flags >= 0 && (flags & O_APPEND) != 0;
}

bool FdGetFacts(int fd, FdFileFacts& facts)
{
    struct statx stx;
    // An empty path with AT_EMPTY_PATH asks about the descriptor itself.
    if (fd < 0 || ::statx(fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &stx) != 0)
        return false;
    facts.size = stx.stx_size;
    facts.isRegular = S_ISREG(stx.stx_mode);
    facts.isDirectory = S_ISDIR(stx.stx_mode);
    facts.isReadOnly = (stx.stx_mode & S_IWUSR) == 0;
    facts.isOwnerExecutable = (stx.stx_mode & S_IXUSR) != 0;
    // Only whole seconds are kept; nanoseconds are dropped.
    facts.accessTime = stx.stx_atime.tv_sec;
    facts.writeTime = stx.stx_mtime.tv_sec;
    // stx_mask tells whether the file system gave a birth time; without one the status-change time
    // stands in.
    facts.creationTime = (stx.stx_mask & STATX_BTIME) ? stx.stx_btime.tv_sec : stx.stx_ctime.tv_sec;
    return true;
}

LONGLONG FdRead(int fd, void* buffer, size_t count)
{
    ssize_t n;
    do
        n = ::read(fd, buffer, count);
    while (n < 0 && errno == EINTR);
    return n;
}

LONGLONG FdReadAt(int fd, LONGLONG offset, void* buffer, size_t count)
{
    if (offset < 0)
        return -1;
    char* p = static_cast<char*>(buffer);
    size_t done = 0;
    while (done < count) {
        // The offset of each try moves on by what is done: for offset 100 and a first read of 30
        // of 50 bytes, the next pread asks for 20 at 130.
        const ssize_t n = ::pread(fd, p + done, count - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        // An error after a partial read still gives -1, and the count read so far is lost.
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    return static_cast<LONGLONG>(done);
}

LONGLONG FdWrite(int fd, const void* data, size_t count)
{
    const char* p = static_cast<const char*>(data);
    size_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(fd, p + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        // An error or a zero write stops the loop, so a caller checks for failure by comparing the
        // result with count.
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    return static_cast<LONGLONG>(done);
}

LONGLONG FdSeek(int fd, LONGLONG offset)
{
    if (offset < 0)
        return -1;
    return ::lseek(fd, static_cast<off_t>(offset), SEEK_SET);
}

LONGLONG FdTell(int fd)
{
    return ::lseek(fd, 0, SEEK_CUR);
}

bool FdSetTimes(int fd, LONGLONG accessTime, LONGLONG writeTime)
{
    // Zeroed first, so both times are set with no fraction of a second.
    struct timespec times[2] = {};
    times[0].tv_sec = static_cast<time_t>(accessTime);
    times[1].tv_sec = static_cast<time_t>(writeTime);
    return ::futimens(fd, times) == 0;
}

bool FdMakePipe(int& readEnd, int& writeEnd)
{
    int fds[2];
    // On failure readEnd and writeEnd are left as they were.
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return false;
    readEnd = fds[0];
    writeEnd = fds[1];
    return true;
}

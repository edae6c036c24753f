/*
 * Keeps one POSIX descriptor: Open accepts it only for a regular file, GetSize asks fstat on each
 * call and Read returns what one read call gives; every errno value passes through
 * SystemErrorFromErrno.
 */
#include "platform/sys/ReadOnlyFile.h"

#include "platform/base/String.h"
#include "platform/sys/SystemError.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

CReadOnlyFile::~CReadOnlyFile()
{
    Close();
}

DWORD CReadOnlyFile::Open(const char16_t* path)
{
    Close();
    // A null or empty path is refused before any system call.
    if (!path || !*path)
        return ERROR_FILE_NOT_FOUND;
    const std::string name = CString(path).ToUtf8();
    // Without blocking: a FIFO without a writer would otherwise hold the open for ever.
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return SystemErrorFromErrno(errno);
    struct stat info { };
    int err = 0;
    // fstat on the open descriptor checks the very file opened; once it is known to be regular,
    // O_NONBLOCK is cleared so reads behave as usual.
    if (fstat(fd, &info) != 0)
        err = errno;
    else if (S_ISDIR(info.st_mode))
        err = EISDIR;
    else if (!S_ISREG(info.st_mode))
        err = ENODEV; // a FIFO, device or socket has no end and no size to sum up to
    else if (const int flags = ::fcntl(fd, F_GETFL); flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        err = errno;
    if (err != 0) {
        ::close(fd);
        return SystemErrorFromErrno(err);
    }
    // Only read-ahead advice to the kernel; its result is ignored.
    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    m_fd = fd;
    return ERROR_SUCCESS;
}

void CReadOnlyFile::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

DWORD CReadOnlyFile::GetSize(ULONGLONG& size) const
{
    struct stat info { };
    if (m_fd < 0)
        return ERROR_INVALID_PARAMETER;
    if (fstat(m_fd, &info) != 0)
        return SystemErrorFromErrno(errno);
    // Taken anew on each call, so a file that grows meanwhile reports its new size.
    size = static_cast<ULONGLONG>(info.st_size);
    return ERROR_SUCCESS;
}

DWORD CReadOnlyFile::Read(void* buffer, size_t count, size_t& read)
{
    read = 0;
    if (m_fd < 0)
        return ERROR_INVALID_PARAMETER;
    while (true) {
        // A short count is returned as it is; only EINTR is retried.
        const ssize_t got = ::read(m_fd, buffer, count);
        if (got >= 0) {
            read = static_cast<size_t>(got);
            return ERROR_SUCCESS;
        }
        if (errno != EINTR)
            return SystemErrorFromErrno(errno);
    }
}

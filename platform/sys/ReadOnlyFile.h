// CReadOnlyFile: an existing file opened for reading only, with its size and block reads
// (CMappedView maps parts of it into memory). Every failure is a system error number
// (platform/sys/SystemError.h), never a raw errno.
#pragma once

#include "platform/base/Types.h"

#include <cstddef>

class CReadOnlyFile {
public:
    CReadOnlyFile() = default;
    ~CReadOnlyFile();
    CReadOnlyFile(const CReadOnlyFile&) = delete;
    CReadOnlyFile& operator=(const CReadOnlyFile&) = delete;

    // Opens an existing regular file (UTF-16 path) for sequential reading, never blocking; a
    // folder is refused with ERROR_ACCESS_DENIED, a FIFO, device or socket with
    // ERROR_NOT_SUPPORTED. Returns ERROR_SUCCESS or the error; an open file is closed first.
    DWORD Open(const char16_t* path);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }

    // The size in bytes as it is now.
    DWORD GetSize(ULONGLONG& size) const;
    // Reads up to count bytes at the current position; read is 0 at the end of the file.
    DWORD Read(void* buffer, size_t count, size_t& read);

    // The operating system's handle, for the rest of the platform layer; -1 when closed.
    int GetHandle() const { return m_fd; }

private:
    int m_fd = -1;
};

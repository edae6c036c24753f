/*
 * Translates an errno value into one of the system error numbers declared in the header with a
 * single switch. Several errno values share one number, and any value not listed falls to the
 * default.
 */
#include "platform/sys/SystemError.h"

#include <cerrno>

DWORD SystemErrorFromErrno(int err)
{
    switch (err) {
    // 0 means no error and gets its own case, so it yields ERROR_SUCCESS rather than falling to
    // the default.
    case 0:
        return ERROR_SUCCESS;
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case ENFILE:
    case EMFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case EACCES:
    case EPERM:
    case EISDIR:
        return ERROR_ACCESS_DENIED; // a folder opened as a file is refused so there
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EROFS:
        return ERROR_WRITE_PROTECT;
    case ETXTBSY:
        return ERROR_SHARING_VIOLATION;
    case EAGAIN:
        return ERROR_LOCK_VIOLATION;
    case ENODEV:
    case ENOTSUP:
        return ERROR_NOT_SUPPORTED;
    case EINVAL:
    case EBADF:
        return ERROR_INVALID_PARAMETER;
    case ENOSPC:
        return ERROR_DISK_FULL;
    case EILSEQ:
        return ERROR_INVALID_NAME;
    case EBUSY:
        return ERROR_BUSY;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case EFBIG:
    case EOVERFLOW:
        return ERROR_FILE_TOO_LARGE;
    case EIO:
    case ENXIO:
        return ERROR_IO_DEVICE;
    case ELOOP:
        return ERROR_CANT_RESOLVE_FILENAME;
    // Every errno not named above, negative values included, yields ERROR_GEN_FAILURE, so no raw
    // errno value is ever returned.
    default:
        return ERROR_GEN_FAILURE;
    }
}

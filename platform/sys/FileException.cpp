/*
 * Maps errno values onto the exception's cause codes, throws CFileException built from an errno
 * and a file name, and gives a fixed English text for each cause through what().
 */
#include "platform/sys/FileException.h"

#include <cerrno>

CFileException::CFileException(int cause, LONG osError, LPCTSTR fileName)
    : m_cause(cause)
    , m_lOsError(osError)
    , m_strFileName(fileName)
{
}

// Several errno values share one cause, 0 gives none, and any value not listed gives
// genericException.
int CFileException::OsErrorToException(LONG osError)
{
    switch (osError) {
    case 0:
        return none;
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    // A folder where a file was expected, and a name that already exists, are both reported as
    // access denied.
    case EISDIR:
    case EEXIST:
        return accessDenied;
    case EBADF:
        return invalidFile;
    case ESPIPE:
    case EINVAL:
        return badSeek;
    case EIO:
        return hardIO;
    case ETXTBSY:
    case EBUSY:
        return sharingViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return diskFull;
    default:
        return genericException;
    }
}

void CFileException::ThrowOsError(LONG osError, LPCTSTR fileName)
{
    throw CFileException(OsErrorToException(osError), osError, fileName);
}

const char* CFileException::what() const noexcept
{
    // Indexed by cause, so the order must follow the enum, from none to endOfFile.
    static const char* const texts[] = { "no error", "file error", "file not found", "bad path", "too many open files",
        "access denied", "invalid file", "cannot remove the current folder", "folder full", "bad seek",
        "hardware input/output error", "sharing violation", "lock violation", "disk full", "end of file" };
    // A cause outside that range, such as a negative one, gets the general text.
    return m_cause >= 0 && m_cause <= endOfFile ? texts[m_cause] : "file error";
}

// CFileException: a failed file operation, with the cause in the original platform's codes, the
// operating system's error number and the name of the file.
#pragma once

#include "platform/base/String.h"
#include "platform/base/Types.h"

#include <exception>

class CFileException : public std::exception {
public:
    enum {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };

    explicit CFileException(int cause = none, LONG osError = -1, LPCTSTR fileName = nullptr);

    // The cause that belongs to an operating-system error number (errno).
    static int OsErrorToException(LONG osError);
    // Throws the exception of an operating-system error number for the file.
    [[noreturn]] static void ThrowOsError(LONG osError, LPCTSTR fileName = nullptr);

    const char* what() const noexcept override;

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

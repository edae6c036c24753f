// CFile: an unbuffered file of the operating system, with the open flags, seek origins and
// exceptions of the original platform's file class. Failures of reads, writes, seeks and closes
// raise CFileException; Open reports its failure as FALSE (and in *error when given). File names
// are CPathName bytes, passed to the system unchanged; text names are encoded on the way in.
#pragma once

#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/sys/FileException.h"
#include "platform/sys/PathName.h"

class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        typeUnicode = 0x0400,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
        osNoBuffer = 0x10000,
        osWriteThrough = 0x20000,
        osRandomAccess = 0x40000,
        osSequentialScan = 0x80000,
        // Not of the original platform: for a file that is read in order to be replaced. Only a
        // regular file (links followed) is opened, never a pipe or device. The open then waits for
        // an exclusive lock, which other opens with this flag wait for and which lasts until the
        // file is closed; when the name has come to stand for another file meanwhile (a result put
        // in its place), it starts over with that one. On a file system that keeps no locks the
        // file is opened without one.
        osReplaceLock = 0x100000,
    };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

    CFile();
    // Closes the file when still open; errors cannot be reported here.
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Opens or creates the file. modeCreate creates it and empties an existing one unless
    // modeNoTruncate. Share modes are accepted and not enforced. A folder cannot be opened.
    virtual BOOL Open(const CPathName& fileName, UINT openFlags, CFileException* error = nullptr);
    // Creates and opens for reading and writing a new file named pathPrefix, six random
    // characters and suffix; it never opens an existing file. GetFilePath gives the name.
    virtual BOOL CreateUnique(
        const CPathName& pathPrefix, const CPathName& suffix, UINT openFlags, CFileException* error = nullptr);
    // Closes the file; raises CFileException when the system reports an error (data not written).
    virtual void Close();
    // Closes the file without raising; pending data may be lost.
    virtual void Abort();

    // Reads up to count bytes; fewer only at the end of the file.
    virtual UINT Read(void* buffer, UINT count);
    virtual void Write(const void* buffer, UINT count);
    // Moves to offset from begin, current or end; returns the new position.
    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    virtual void Flush();
    // Flush, then commit the data to the disk.
    virtual void Sync();

    bool IsOpen() const { return m_hFile >= 0; }
    const CPathName& GetFilePath() const { return m_pathName; }

    // Whether path names this open file (the same device and inode, links followed).
    BOOL IsSameFile(const CPathName& path) const;
    // Gives this file the permission bits of source, and its owner and group where allowed.
    BOOL CopyAttributesFrom(const CFile& source);

protected:
    // One read of the system: at most count bytes, 0 at the end; raises CFileException.
    virtual size_t RawRead(void* buffer, size_t count);
    // Writes all count bytes; raises CFileException.
    virtual void RawWrite(const void* buffer, size_t count);
    void CloseHandle();

    int m_hFile = -1;
    UINT m_nOpenFlags = 0;
    CPathName m_pathName;
    CString m_strFileName; // the name as text, for exceptions
};

// File-system helpers for replacing files safely.

// Renames from over to, replacing an existing file in one step (no delete first).
BOOL AfxRenameOver(const CPathName& from, const CPathName& to);
// Removes the file (not a folder).
BOOL AfxRemoveFile(const CPathName& path);
// Whether path (links followed) is a regular file.
BOOL AfxIsRegularFile(const CPathName& path);
// Whether the two paths (links followed) name the same existing file.
BOOL AfxIsSameFile(const CPathName& first, const CPathName& second);
// The absolute path with every link resolved, or path itself when it cannot be resolved.
CPathName AfxResolvePath(const CPathName& path);

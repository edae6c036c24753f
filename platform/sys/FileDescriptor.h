// Low-level access to open files and pipes by descriptor, for code that works on raw bytes (the
// archive utility). A descriptor is an int; a valid one is 0 or more.
#pragma once

#include "platform/base/String.h"
#include "platform/base/Types.h"

#include <cstddef>

constexpr int INVALID_FD = -1;

// What the system knows of an open file.
struct FdFileFacts {
    ULONGLONG size = 0;
    bool isRegular = false;
    bool isDirectory = false;
    bool isReadOnly = false; // the owner may not write it
    bool isOwnerExecutable = false; // the owner may run it
    // Seconds since 1970, UTC. The creation time is the birth time where the file system keeps
    // one, else the time of the last status change.
    LONGLONG accessTime = 0;
    LONGLONG writeTime = 0;
    LONGLONG creationTime = 0;
};

// Opens an existing file for reading; INVALID_FD on failure. Never blocks on a FIFO.
int FdOpenRead(const CString& path);
// Creates a file for writing, replacing an existing one; INVALID_FD on failure. With noFollow a
// symbolic link at the last component is refused rather than followed.
int FdCreateWrite(const CString& path, bool noFollow);
// Opens the folder at the relative path (parts separated by "/") below the folder root for use
// with FdCreateWriteAt; with create, missing folders on the way are made. Every part must be a
// real folder: no symbolic link is followed at any level, and ".." is refused. An empty path is
// root itself. INVALID_FD on failure.
int FdOpenFolderBeneath(const CString& root, const CString& relative, bool create);
// Creates the file name (one part, no "/") in the open folder for writing, replacing an existing
// file; a symbolic link of that name is refused. INVALID_FD on failure.
int FdCreateWriteAt(int folder, const CString& name);
// A second descriptor of the same open file, not inherited by programs started later.
int FdDuplicate(int fd);
void FdClose(int fd);
// True for an open descriptor.
bool FdIsValid(int fd);
// True when the descriptor is a regular file (one that can be positioned).
bool FdIsDiskFile(int fd);
// True when every write to the descriptor goes to the end of the file, wherever its position is
// (opened for appending, as a shell's ">>" does).
bool FdIsAppending(int fd);
bool FdGetFacts(int fd, FdFileFacts& facts);
// One read (retried when interrupted): the count read, 0 at the end, -1 on an error.
LONGLONG FdRead(int fd, void* buffer, size_t count);
// Reads up to count bytes at the offset without moving the file position (retried when
// interrupted or short): the count read, short only at the end, or -1 on an error.
LONGLONG FdReadAt(int fd, LONGLONG offset, void* buffer, size_t count);
// Writes all bytes unless an error stops it; gives the count written.
LONGLONG FdWrite(int fd, const void* data, size_t count);
// Positions from the start of the file; gives the new position or -1.
LONGLONG FdSeek(int fd, LONGLONG offset);
// The current position, or -1 when the descriptor cannot be positioned.
LONGLONG FdTell(int fd);
// Sets the last access and last write times (seconds since 1970, UTC).
bool FdSetTimes(int fd, LONGLONG accessTime, LONGLONG writeTime);
// A pipe: bytes written to writeEnd are read from readEnd.
bool FdMakePipe(int& readEnd, int& writeEnd);

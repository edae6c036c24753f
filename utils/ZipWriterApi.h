// Writing ZIP archives entry by entry, to a new file, an open descriptor (file or pipe) or memory.
// Every operation takes the handle that ZipWriterCreate made; each stores its result as the
// writer's last result (ZipWriterFormatResult with ZIPRES_LAST gives its message).
#pragma once

#include "platform/base/Types.h"
#include "utils/ZipTypes.h"

// A new writing handle for the location (kind ZIPLOC_HANDLE: a descriptor; ZIPLOC_FILENAME: a
// const char16_t* path, created anew; ZIPLOC_MEMORY: a block of length bytes, or null for one made
// here), or null when the output cannot be opened (the last result says why).
ZipHandle* ZipWriterCreate(INT_PTR location, DWORD length, DWORD kind);
// Adds an entry named name (a backslash becomes "/") from a descriptor (read to its end; length is
// what a pipe should give, 0 unknown), a path, memory (length bytes) or as a folder. Entries are
// deflated at level 1 to 8 unless their extension names a compressed file. Result code.
DWORD ZipWriterAdd(ZipHandle* handle, const char16_t* name, INT_PTR source, DWORD length, DWORD kind, LONG level);
// Adds the folder root's content below the name relative (or at the top when null), with a folder
// entry for every sub-folder; symbolic links to folders, FIFOs and devices are skipped. True when
// the whole tree was added.
bool ZipWriterAddFolderTree(ZipHandle* handle, const char16_t* root, const char16_t* relative);
// Ends the additions and gives the memory image and the archive's length (valid until close).
DWORD ZipWriterGetMemory(ZipHandle* handle, void** image, DWORD* length);
// Ends the additions, writes the directory and frees the handle (kept only for ZIPRES_ARGUMENTS
// and ZIPRES_MIXED, which mean it was not a writing handle).
DWORD ZipWriterClose(ZipHandle* handle);
// The message of code (ZIPRES_LAST: of the writer's last result) into buffer; gives its length.
DWORD ZipWriterFormatResult(DWORD code, char* buffer, DWORD size);
// True when the handle is null or a writing handle.
bool ZipWriterIsHandle(const ZipHandle* handle);

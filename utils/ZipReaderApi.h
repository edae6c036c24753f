// Reading ZIP archives from a file, a descriptor of a disk file or memory: listing and finding
// entries and extracting them to a file, a descriptor or memory. Every operation but the format
// and the handle test stores its result as the reader's last result.
#pragma once

#include "platform/base/Types.h"
#include "utils/ZipEntryInfo.h"
#include "utils/ZipTypes.h"

// A new reading handle for the archive at the location (ZIPLOC_HANDLE: a descriptor of a disk
// file, the archive found before its end; ZIPLOC_FILENAME: a const char16_t* path; ZIPLOC_MEMORY:
// a block of length bytes that must outlive the handle), or null (the last result says why).
ZipHandle* ZipReaderOpen(INT_PTR location, DWORD length, DWORD kind);
// Finds the entry named name, with or without regard to case; index (may be null) is -1 when
// there is none. info is required and filled only on success.
DWORD ZipReaderFind(ZipHandle* handle, const char16_t* name, bool ignoreCase, LONG* index, ZipEntryInfo* info);
// As ZipReaderFind with the 8-bit description (may be null), which a failed find leaves with
// index -1 and zeros.
DWORD ZipReaderFindA(ZipHandle* handle, const char16_t* name, bool ignoreCase, LONG* index, ZipEntryInfoA* info);
// The description of entry index (from 0), or with -1 of the archive (index = entry count).
DWORD ZipReaderGetEntry(ZipHandle* handle, LONG index, ZipEntryInfo* info);
DWORD ZipReaderGetEntryA(ZipHandle* handle, LONG index, ZipEntryInfoA* info);
// Extracts entry index: to a descriptor (ZIPLOC_HANDLE, left open), to the file at target, a
// const char16_t* path relative to the current folder that may not leave it (ZIPLOC_FILENAME), or
// into the block target of length bytes (ZIPLOC_MEMORY), one piece a call: ZIPRES_MORE while
// bytes were delivered to the block's start, ZIPRES_SUCCESS when the entry is done.
DWORD ZipReaderExtract(ZipHandle* handle, LONG index, INT_PTR target, DWORD length, DWORD kind);
// Closes the archive and frees the handle (kept only for ZIPRES_ARGUMENTS and ZIPRES_MIXED).
DWORD ZipReaderClose(ZipHandle* handle);
// The message of code (ZIPRES_LAST: of the reader's last result) into buffer; gives its length.
DWORD ZipReaderFormatResult(DWORD code, char* buffer, DWORD size);
// True when the handle is null or a reading handle.
bool ZipReaderIsHandle(const ZipHandle* handle);

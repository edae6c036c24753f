// The description of an archive entry that the reader gives: its index, name, attributes, times
// and sizes; ZipEntryInfoA holds the name as stored (8-bit), ZipEntryInfo as UTF-16.
#pragma once

#include "platform/base/Types.h"
#include "utils/ZipTypes.h"

constexpr int ZIP_MAX_NAME = 260; // the name and its terminating zero

// File attribute bits, as the entry descriptions carry them.
constexpr DWORD ZIPATTR_READONLY = 0x01;
constexpr DWORD ZIPATTR_HIDDEN = 0x02;
constexpr DWORD ZIPATTR_SYSTEM = 0x04;
constexpr DWORD ZIPATTR_DIRECTORY = 0x10;
constexpr DWORD ZIPATTR_ARCHIVE = 0x20;
constexpr DWORD ZIPATTR_NORMAL = 0x80;

struct ZipEntryInfoA {
    LONG index; // entry number from 0; for the archive as a whole the entry count
    char name[ZIP_MAX_NAME]; // zero-terminated
    DWORD attributes;
    FILETIME accessTime; // UTC
    FILETIME creationTime;
    FILETIME writeTime;
    LONG compressedSize;
    LONG uncompressedSize;
};

struct ZipEntryInfo {
    LONG index;
    char16_t name[ZIP_MAX_NAME];
    DWORD attributes;
    FILETIME accessTime;
    FILETIME creationTime;
    FILETIME writeTime;
    LONG compressedSize;
    LONG uncompressedSize;
};

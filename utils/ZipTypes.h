// What the archive writer and reader share: the handle that every operation takes, the kinds of
// location an argument may hold, the result codes and their messages.
#pragma once

#include "platform/base/SystemTime.h"
#include "platform/base/Types.h"

#include <string>

// The object every archive operation takes: which side made it and that side's state (owned).
struct ZipHandle {
    DWORD kind; // ZIPHANDLE_READER or ZIPHANDLE_WRITER
    void* object; // the CZipReader or CZipWriter
};

constexpr DWORD ZIPHANDLE_READER = 1;
constexpr DWORD ZIPHANDLE_WRITER = 2;

// What a pointer-sized location argument holds.
enum ZipLocationKind : DWORD {
    ZIPLOC_HANDLE = 1, // an open file descriptor (file or pipe)
    ZIPLOC_FILENAME = 2, // a path, const char16_t*
    ZIPLOC_MEMORY = 3, // a block of memory, with a length argument
    ZIPLOC_FOLDER = 4, // nothing: a folder entry (add only)
};

// Result codes of both sides.
constexpr DWORD ZIPRES_SUCCESS = 0x0;
constexpr DWORD ZIPRES_LAST = 0x1; // not a result: "the most recent result" for the format operations
constexpr DWORD ZIPRES_DUPLICATE = 0x100;
constexpr DWORD ZIPRES_CREATE = 0x200;
constexpr DWORD ZIPRES_ALLOCATE = 0x300;
constexpr DWORD ZIPRES_WRITE = 0x400;
constexpr DWORD ZIPRES_NOT_FOUND = 0x500;
constexpr DWORD ZIPRES_MORE = 0x600;
constexpr DWORD ZIPRES_CORRUPT = 0x700;
constexpr DWORD ZIPRES_READ = 0x800;
constexpr DWORD ZIPRES_ARGUMENTS = 0x10000;
constexpr DWORD ZIPRES_NOT_MEMORY = 0x20000;
constexpr DWORD ZIPRES_MEMORY_SIZE = 0x30000;
constexpr DWORD ZIPRES_PREVIOUS = 0x40000;
constexpr DWORD ZIPRES_ENDED = 0x50000;
constexpr DWORD ZIPRES_SIZE_WRONG = 0x60000;
constexpr DWORD ZIPRES_PARTIAL = 0x70000;
constexpr DWORD ZIPRES_MIXED = 0x80000;
constexpr DWORD ZIPRES_NOT_READY = 0x1000000;
constexpr DWORD ZIPRES_SEEK = 0x2000000;
constexpr DWORD ZIPRES_NO_CHANGE = 0x4000000;
constexpr DWORD ZIPRES_FLATE = 0x5000000;

// The message of a result code ("unknown zip result code" for any other value).
const char* ZipResultMessage(DWORD code);
// Copies at most size - 1 characters of the message and a terminating zero into buffer (nothing
// when buffer is null or size 0); gives the full message length.
DWORD ZipCopyResultMessage(DWORD code, char* buffer, DWORD size);

// Names in archives are 8-bit text (UTF-8 here). False when the text is not valid UTF-16.
bool ZipNameFromWide(const char16_t* text, std::string& name);
// Invalid UTF-8 becomes U+FFFD.
std::u16string ZipNameToWide(const std::string& name);

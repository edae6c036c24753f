/*
 * Computes the CRC-32 of a buffer, of the low bytes of a wide text, or of a file read in blocks or
 * mapped in views. Every walk presets the register to 0xFFFFFFFF, feeds it through Crc32Update
 * piece by piece and complements it at the end; a failure partway leaves crc at 0.
 */
#include "utils/Crc32Core.h"

#include "platform/sys/MappedView.h"
#include "platform/sys/ReadOnlyFile.h"
#include "platform/sys/SystemError.h"
#include "utils/Crc32Fast.h"

#include <algorithm>

namespace {
constexpr size_t kReadBlock = 4096;
constexpr size_t kFastFrom = 16;
constexpr ULONGLONG kViewSize = 10485760; // 10 MiB, a multiple of every page size
}

DWORD Crc32Update(const DWORD* table, DWORD crc, const BYTE* data, size_t length)
{
    // Short pieces go through the caller's table; longer ones through the fast core, which gives
    // the same register.
    if (length >= kFastFrom)
        return Crc32FastUpdate(crc, data, length);
    // The table path: the register's low byte XOR the data byte picks the entry, and the register
    // moves down eight bits.
    for (size_t i = 0; i < length; ++i)
        crc = (crc >> 8) ^ table[(crc & 0xFF) ^ data[i]];
    return crc;
}

DWORD Crc32OfBuffer(const DWORD* table, const void* buffer, size_t length)
{
    if (length == 0 || !buffer)
        return 0;
    return ~Crc32Update(table, 0xFFFFFFFFu, static_cast<const BYTE*>(buffer), length);
}

DWORD Crc32OfWideString(const DWORD* table, const char16_t* text)
{
    if (!text || !*text)
        return 0;
    DWORD crc = 0xFFFFFFFFu;
    for (; *text; ++text) {
        // Only the low byte counts, one at a time through the table: U+0141 and 'A' (0x41) add the
        // same byte.
        const BYTE low = static_cast<BYTE>(*text & 0xFF);
        crc = Crc32Update(table, crc, &low, 1);
    }
    return ~crc;
}

DWORD Crc32OfFileByReading(const DWORD* table, const char16_t* path, DWORD& crc)
{
    crc = 0;
    CReadOnlyFile file;
    if (const DWORD error = file.Open(path))
        return error;
    DWORD reg = 0xFFFFFFFFu;
    BYTE block[kReadBlock];
    while (true) {
        size_t got = 0;
        if (const DWORD error = file.Read(block, sizeof block, got))
            return error;
        if (got == 0)
            break;
        reg = Crc32Update(table, reg, block, got);
    }
    crc = ~reg;
    return ERROR_SUCCESS;
}

DWORD Crc32OfFileByMapping(const DWORD* table, const char16_t* path, DWORD& crc)
{
    crc = 0;
    CReadOnlyFile file;
    if (const DWORD error = file.Open(path))
        return error;
    ULONGLONG size = 0;
    // A failure to size the file is reported as ERROR_BAD_LENGTH, not as its system error.
    if (file.GetSize(size) != ERROR_SUCCESS)
        return ERROR_BAD_LENGTH;
    DWORD reg = 0xFFFFFFFFu;
    for (ULONGLONG offset = 0; offset < size; offset += kViewSize) {
        CMappedView view;
        // The last view takes only the rest: a 25 MiB file is mapped as 10, 10 and 5 MiB.
        const size_t length = static_cast<size_t>(std::min(kViewSize, size - offset));
        if (const DWORD error = view.Map(file, offset, length))
            return error;
        reg = Crc32Update(table, reg, view.GetData(), view.GetLength());
    }
    crc = ~reg;
    return ERROR_SUCCESS;
}

// The standard CRC-32 (reflected polynomial 0xEDB88320, preset 0xFFFFFFFF, result complemented)
// shared by CCrc32Dynamic and CCrc32Static: the table, the update step and the walks over a
// buffer, a wide text and a file. Each walk takes the table to use for short pieces; longer ones
// go through the fast core (utils/Crc32Fast.h), which gives the same results.
#pragma once

#include "platform/base/Types.h"

#include <array>
#include <cstddef>

constexpr DWORD CRC32_POLYNOMIAL = 0xEDB88320u;

// Entry i is i put through eight shift-and-XOR steps.
constexpr std::array<DWORD, 256> MakeCrc32Table()
{
    std::array<DWORD, 256> table {};
    for (DWORD i = 0; i < 256; ++i) {
        DWORD value = i;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1) ? (value >> 1) ^ CRC32_POLYNOMIAL : value >> 1;
        table[i] = value;
    }
    return table;
}

// crc = (crc >> 8) ^ table[(crc & 0xFF) ^ b] over the bytes, or its equal from the fast core;
// returns the register (not complemented).
DWORD Crc32Update(const DWORD* table, DWORD crc, const BYTE* data, size_t length);

// The complete CRC of a buffer; 0 for a length of 0 or no buffer.
DWORD Crc32OfBuffer(const DWORD* table, const void* buffer, size_t length);
// Over the low byte of each character up to the terminating zero; 0 for an empty text.
DWORD Crc32OfWideString(const DWORD* table, const char16_t* text);
// Over a whole file read in blocks of 4,096 bytes, or mapped in views of at most 10 MiB. Return
// ERROR_SUCCESS with the CRC, or the system error of opening, sizing (ERROR_BAD_LENGTH), mapping
// or reading the file with crc 0: a failure part-way gives no CRC of the bytes taken so far.
DWORD Crc32OfFileByReading(const DWORD* table, const char16_t* path, DWORD& crc);
DWORD Crc32OfFileByMapping(const DWORD* table, const char16_t* path, DWORD& crc);

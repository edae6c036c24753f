/*
 * Each CCrc32Static function passes the single compile-time CRC table, with its arguments, to the
 * shared Crc32Core helpers; the class adds only the result codes.
 */
#include "utils/Crc32Static.h"

#include "platform/sys/SystemError.h"
#include "utils/Crc32Core.h"

namespace {
// constexpr, so MakeCrc32Table runs at compile time and no startup code fills the table.
constexpr std::array<DWORD, 256> kCrc32Table = MakeCrc32Table();
}

DWORD CCrc32Static::BufferCrc(const void* pBuffer, size_t nLength)
{
    return Crc32OfBuffer(kCrc32Table.data(), pBuffer, nLength);
}

DWORD CCrc32Static::BufferCrc(const void* pBuffer, size_t nLength, DWORD& dwCrc32)
{
    dwCrc32 = BufferCrc(pBuffer, nLength);
    return ERROR_SUCCESS;
}

DWORD CCrc32Static::WideStringCrc(const char16_t* szString, DWORD& dwCrc32)
{
    dwCrc32 = Crc32OfWideString(kCrc32Table.data(), szString);
    return ERROR_SUCCESS;
}

DWORD CCrc32Static::FileCrcByReading(const char16_t* szFilename, DWORD& dwCrc32)
{
    return Crc32OfFileByReading(kCrc32Table.data(), szFilename, dwCrc32);
}

DWORD CCrc32Static::FileCrcByMapping(const char16_t* szFilename, DWORD& dwCrc32)
{
    return Crc32OfFileByMapping(kCrc32Table.data(), szFilename, dwCrc32);
}

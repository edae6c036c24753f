/*
 * Keeps its own 256-entry table on the heap, filled as MakeCrc32Table fills one, and hands it to
 * the shared walks of Crc32Core for short pieces. Each method first sets the CRC to 0 and returns
 * ERROR_CRC without a table, so an unbuilt object never yields a CRC.
 */
#include "utils/Crc32Dynamic.h"

#include "platform/sys/SystemError.h"
#include "utils/Crc32Core.h"

void CCrc32Dynamic::BuildTable()
{
    FreeTable();
    m_pdwCrc32Table = std::make_unique<DWORD[]>(256);
    for (DWORD i = 0; i < 256; ++i) {
        DWORD value = i;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1) ? (value >> 1) ^ CRC32_POLYNOMIAL : value >> 1;
        m_pdwCrc32Table[i] = value;
    }
}

void CCrc32Dynamic::FreeTable()
{
    m_pdwCrc32Table.reset();
}

DWORD CCrc32Dynamic::BufferCrc(const void* pBuffer, size_t nLength) const
{
    // A 0 here means an empty buffer, no buffer or no table alike; the three-argument form tells
    // them apart.
    DWORD crc = 0;
    BufferCrc(pBuffer, nLength, crc);
    return crc;
}

DWORD CCrc32Dynamic::BufferCrc(const void* pBuffer, size_t nLength, DWORD& dwCrc32) const
{
    // Zeroed first, so the caller sees 0 on every failure path.
    dwCrc32 = 0;
    if (!m_pdwCrc32Table)
        return ERROR_CRC;
    dwCrc32 = Crc32OfBuffer(m_pdwCrc32Table.get(), pBuffer, nLength);
    return ERROR_SUCCESS;
}

DWORD CCrc32Dynamic::WideStringCrc(const char16_t* szString, DWORD& dwCrc32) const
{
    dwCrc32 = 0;
    if (!m_pdwCrc32Table)
        return ERROR_CRC;
    dwCrc32 = Crc32OfWideString(m_pdwCrc32Table.get(), szString);
    return ERROR_SUCCESS;
}

DWORD CCrc32Dynamic::FileCrcByReading(const char16_t* szFilename, DWORD& dwCrc32) const
{
    dwCrc32 = 0;
    if (!m_pdwCrc32Table)
        return ERROR_CRC;
    return Crc32OfFileByReading(m_pdwCrc32Table.get(), szFilename, dwCrc32);
}

DWORD CCrc32Dynamic::FileCrcByMapping(const char16_t* szFilename, DWORD& dwCrc32) const
{
    dwCrc32 = 0;
    if (!m_pdwCrc32Table)
        return ERROR_CRC;
    return Crc32OfFileByMapping(m_pdwCrc32Table.get(), szFilename, dwCrc32);
}

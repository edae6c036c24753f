/*
 * Passes the running CRC to Crc32FastUpdate complemented, and complements the result back.
 */
#include "utils/ZipCrc.h"

#include "utils/Crc32Fast.h"

DWORD ZipCrc32Update(DWORD crc, const BYTE* data, size_t length)
{
    return ~Crc32FastUpdate(~crc, data, length);
}

// The CRC-32 of ZIP archives (reflected polynomial 0xEDB88320, initial value and final complement
// 0xFFFFFFFF), for the archive writer.
#pragma once

#include "platform/base/Types.h"

#include <cstddef>

// The CRC of the bytes that follow data already summed to crc (0 for none).
DWORD ZipCrc32Update(DWORD crc, const BYTE* data, size_t length);

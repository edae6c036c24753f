// CMD5: the MD5 digest of a block of bytes (through the system's cryptographic library).
#pragma once

#include "platform/base/Types.h"

#include <array>

class CMD5 {
public:
    using Digest = std::array<BYTE, 16>;

    // The 16-byte digest of length bytes at data; false when the library fails.
    static bool Hash(const void* data, size_t length, Digest& digest);
};

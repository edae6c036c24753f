// CRC4: the RC4 stream cipher. One object is one keystream: successive calls continue it, so a
// connection keeps one object a direction from its first byte to its last.
#pragma once

#include "platform/base/Types.h"

#include <array>

class CRC4 {
public:
    // The key schedule for key (1 to 256 bytes); the keystream starts again from its beginning.
    CRC4(const BYTE* key, size_t length);
    ~CRC4();

    // XORs length bytes at data with the next bytes of the keystream, in place.
    void Process(BYTE* data, size_t length);

private:
    std::array<BYTE, 256> m_state;
    BYTE m_i = 0;
    BYTE m_j = 0;
};

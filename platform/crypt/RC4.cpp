/*
 * Builds the RC4 permutation from the key and draws the keystream from it. The two indices are
 * kept between calls, so successive Process calls continue one stream.
 */
#include "platform/crypt/RC4.h"

#include <utility>

CRC4::CRC4(const BYTE* key, size_t length)
{
    for (int n = 0; n < 256; ++n)
        m_state[n] = static_cast<BYTE>(n);
    // An empty key leaves the identity permutation and avoids n % 0.
    if (length == 0)
        return;
    BYTE j = 0;
    for (size_t n = 0; n < 256; ++n) {
        // BYTE arithmetic wraps modulo 256, and the key repeats cyclically, so a 16-byte key is
        // used 16 times over.
        j = static_cast<BYTE>(j + m_state[n] + key[n % length]);
        std::swap(m_state[n], m_state[j]);
    }
}

CRC4::~CRC4()
{
    // The state is key material: leave none of it behind.
    volatile BYTE* p = m_state.data();
    for (size_t n = 0; n < m_state.size(); ++n)
        p[n] = 0;
}

void CRC4::Process(BYTE* data, size_t length)
{
    BYTE i = m_i;
    BYTE j = m_j;
    for (size_t n = 0; n < length; ++n) {
        i = static_cast<BYTE>(i + 1);
        j = static_cast<BYTE>(j + m_state[i]);
        std::swap(m_state[i], m_state[j]);
        data[n] ^= m_state[static_cast<BYTE>(m_state[i] + m_state[j])];
    }
    m_i = i;
    m_j = j;
}

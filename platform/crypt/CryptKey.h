// CCryptKey: an RC4 key derived from a pass phrase as the original cryptographic provider
// derives a 128-bit RC4 key from an MD5 hash: the key is the 16-byte MD5 digest of the pass
// phrase's bytes, no salt, nothing dropped. Each key object runs its own keystream.
#pragma once

#include "platform/base/Types.h"
#include "platform/crypt/RC4.h"

#include <memory>
#include <string_view>

class CCryptKey {
public:
    // A key from the pass phrase's bytes (without a terminator); null when hashing fails.
    static std::unique_ptr<CCryptKey> FromPassPhrase(std::string_view passPhrase);

    // Encrypts or decrypts (the same operation) length bytes in place, continuing the keystream.
    void Process(BYTE* data, size_t length) { m_cipher.Process(data, length); }

private:
    explicit CCryptKey(const BYTE* key, size_t length)
        : m_cipher(key, length)
    {
    }
    CRC4 m_cipher;
};

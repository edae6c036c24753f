/*
 * Hashes the pass phrase with MD5 and keys an RC4 cipher with the 16-byte digest.
 */
#include "platform/crypt/CryptKey.h"

#include "platform/crypt/MD5.h"

std::unique_ptr<CCryptKey> CCryptKey::FromPassPhrase(std::string_view passPhrase)
{
    CMD5::Digest digest {};
    if (!CMD5::Hash(passPhrase.data(), passPhrase.size(), digest))
        return nullptr;
    std::unique_ptr<CCryptKey> key(new CCryptKey(digest.data(), digest.size()));
    // The volatile writes wipe the local digest, so the key bytes remain only in the cipher.
    volatile BYTE* p = digest.data();
    for (size_t n = 0; n < digest.size(); ++n)
        p[n] = 0;
    return key;
}

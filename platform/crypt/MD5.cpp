/*
 * Computes an MD5 digest through one OpenSSL EVP context, which is freed whether or not a step
 * fails.
 */
#include "platform/crypt/MD5.h"

#include <openssl/evp.h>

bool CMD5::Hash(const void* data, size_t length, Digest& digest)
{
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    if (!context)
        return false;
    unsigned int size = 0;
    // Any step that does not return 1, or a digest length other than 16, makes the result false.
    bool ok = EVP_DigestInit_ex(context, EVP_md5(), nullptr) == 1 && EVP_DigestUpdate(context, data, length) == 1
        && EVP_DigestFinal_ex(context, digest.data(), &size) == 1 && size == digest.size();
    EVP_MD_CTX_free(context);
    return ok;
}

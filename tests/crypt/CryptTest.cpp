// Known answers for MD5, RC4 and the pass-phrase key derivation of the server link.
#include "platform/crypt/CryptKey.h"
#include "platform/crypt/MD5.h"
#include "platform/crypt/RC4.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each byte becomes two lowercase hex digits, high nibble first, so the byte 0x3a gives "3a" and
// the result is always twice as long as the input.
std::string Hex(const BYTE* data, size_t length)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (size_t n = 0; n < length; ++n) {
        out += digits[data[n] >> 4];
        out += digits[data[n] & 15];
    }
    return out;
}

// Copies the characters one byte each, with no terminator, so "Key" gives three bytes.
std::vector<BYTE> Bytes(const std::string& text)
{
    return std::vector<BYTE>(text.begin(), text.end());
}

// RC4 XORs its keystream into the buffer, so running it over zeros leaves exactly the next length
// keystream bytes, returned in hex; the object's stream position moves on by length.
std::string Keystream(CRC4& rc4, size_t length)
{
    std::vector<BYTE> zeros(length, 0);
    rc4.Process(zeros.data(), zeros.size());
    return Hex(zeros.data(), zeros.size());
}

} // namespace

TEST(MD5, KnownDigests)
{
    struct Case {
        const char* text;
        const char* digest;
    } cases[] = {
        { "", "d41d8cd98f00b204e9800998ecf8427e" },
        { "abc", "900150983cd24fb0d6963f7d28e17f72" },
        { "message digest", "f96b697d7cb7938d525a2f31aaf161d0" },
        { "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
            "57edf4a22be3c955ac49da2e2107b67a" },
    };
    for (const Case& c : cases) {
        CMD5::Digest d {};
        // The length comes from std::string, so the empty case hashes 0 bytes.
        ASSERT_TRUE(CMD5::Hash(c.text, std::string(c.text).size(), d));
        EXPECT_EQ(Hex(d.data(), d.size()), c.digest) << c.text;
    }
}

TEST(RC4, Rfc6229Keystreams)
{
    // RFC 6229, offset 0: the 40-bit key 01..05 and the 128-bit key 01..10.
    const BYTE key40[] = { 1, 2, 3, 4, 5 };
    CRC4 a(key40, sizeof key40);
    EXPECT_EQ(Keystream(a, 16), "b2396305f03dc027ccc3524a0a1118a8");
    BYTE key128[16];
    for (int n = 0; n < 16; ++n)
        key128[n] = static_cast<BYTE>(n + 1);
    CRC4 b(key128, sizeof key128);
    EXPECT_EQ(Keystream(b, 16), "9ac7cc9a609d1ef7b2932899cde41b97");
}

TEST(RC4, ClassicPlainTexts)
{
    struct Case {
        const char* key;
        const char* plain;
        const char* cipher;
    } cases[] = {
        { "Key", "Plaintext", "bbf316e8d940af0ad3" },
        { "Wiki", "pedia", "1021bf0420" },
        { "Secret", "Attack at dawn", "4543cb48deea40ac797757fb1333" },
    };
    for (const Case& c : cases) {
        std::vector<BYTE> key = Bytes(c.key), data = Bytes(c.plain);
        CRC4 rc4(key.data(), key.size());
        rc4.Process(data.data(), data.size());
        EXPECT_EQ(Hex(data.data(), data.size()), c.cipher) << c.key;
    }
}

TEST(RC4, KeystreamContinuesAcrossCalls)
{
    const BYTE key[] = { 1, 2, 3, 4, 5 };
    // Both objects start at the same stream position, so the single 37-byte read must equal the 1
    // + 16 + 0 + 20 split reads below.
    CRC4 whole(key, sizeof key), pieces(key, sizeof key);
    std::string expected = Keystream(whole, 37);
    std::string got = Keystream(pieces, 1);
    got += Keystream(pieces, 16);
    // A zero-length call must leave the stream where it was, or the bytes after it would shift.
    got += Keystream(pieces, 0);
    got += Keystream(pieces, 20);
    EXPECT_EQ(got, expected);
}

TEST(CryptKey, PassPhraseKeyIsRc4OverItsMd5Digest)
{
    // Computed independently: RC4 keyed with MD5("Tq7!xR2#mW9$kL4%vN8&bH3*cJ6(dF1)")
    // = 7aad3be83899387463076540ca5fdd9b, first 32 keystream bytes.
    std::unique_ptr<CCryptKey> key = CCryptKey::FromPassPhrase("Tq7!xR2#mW9$kL4%vN8&bH3*cJ6(dF1)");
    ASSERT_TRUE(key);
    std::vector<BYTE> zeros(32, 0);
    // Splitting the 32 bytes as 10 then 22 checks that the derived key also keeps its position
    // between calls.
    key->Process(zeros.data(), 10);
    key->Process(zeros.data() + 10, 22);
    EXPECT_EQ(Hex(zeros.data(), zeros.size()), "be8b6d9f9585e72df6f99147356b64fb8da30f9825b51e66297bbe0bc241dd9b");
}

TEST(CryptKey, TwoKeysOfOnePhraseRunSeparateStreams)
{
    auto a = CCryptKey::FromPassPhrase("same phrase");
    auto b = CCryptKey::FromPassPhrase("same phrase");
    std::vector<BYTE> x(8, 0), y(8, 0);
    a->Process(x.data(), 8);
    a->Process(x.data(), 8); // a is now 8 bytes further on
    b->Process(y.data(), 8);
    std::vector<BYTE> first(8, 0);
    auto c = CCryptKey::FromPassPhrase("same phrase");
    c->Process(first.data(), 8);
    // b, read once, must match a fresh key c, so a's extra reading did not move b: each key made
    // from the phrase keeps its own state.
    EXPECT_EQ(y, first);
    EXPECT_NE(x, std::vector<BYTE>(8, 0));
}

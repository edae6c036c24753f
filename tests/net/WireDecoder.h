// Reads one direction of a recorded connection without the socket's code: the first line is
// RC4 alone (the handshake), the rest under the flags the server chose — RC4 continuing the
// same keystream, then zlib. The key is MD5 of the pass phrase, computed here afresh.
#pragma once

#include "platform/base/String.h"
#include "platform/crypt/MD5.h"
#include "platform/crypt/RC4.h"

#include <zlib.h>

#include <string>
#include <vector>

struct DecodedWire {
    std::vector<std::string> lines; // UTF-8, without their CR
    bool inflated = true;
};

inline std::string InflateAll(const std::string& input, bool& ok)
{
    z_stream z {};
    ok = inflateInit2(&z, 15) == Z_OK;
    std::string out;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    z.avail_in = static_cast<uInt>(input.size());
    while (ok) {
        char buffer[4096];
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        int r = inflate(&z, Z_SYNC_FLUSH);
        out.append(buffer, sizeof buffer - z.avail_out);
        if (r == Z_BUF_ERROR || (r == Z_OK && z.avail_in == 0 && z.avail_out != 0))
            break;
        if (r != Z_OK)
            ok = false;
    }
    inflateEnd(&z);
    return out;
}

// The bytes as one compressed block ended by a sync flush, as a peer sends them.
inline std::string DeflateAll(const std::string& plain)
{
    z_stream z {};
    if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK)
        return std::string();
    std::string packed(compressBound(static_cast<uLong>(plain.size())) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
    z.avail_in = static_cast<uInt>(plain.size());
    z.next_out = reinterpret_cast<Bytef*>(packed.data());
    z.avail_out = static_cast<uInt>(packed.size());
    deflate(&z, Z_SYNC_FLUSH);
    packed.resize(packed.size() - z.avail_out);
    deflateEnd(&z);
    return packed;
}

inline DecodedWire DecodeWire(
    const std::string& bytes, bool unicode, bool encrypt, bool compress, const std::string& passPhrase)
{
    CMD5::Digest key {};
    CMD5::Hash(passPhrase.data(), passPhrase.size(), key);
    CRC4 rc4(key.data(), key.size());
    auto ended = [unicode](const std::string& text) {
        if (unicode)
            return text.size() % 2 == 0 && text.size() >= 2 && text[text.size() - 2] == '\r' && text.back() == '\0';
        return !text.empty() && text.back() == '\r';
    };
    std::string plain;
    size_t pos = 0;
    while (pos < bytes.size()) {
        BYTE b = static_cast<BYTE>(bytes[pos++]);
        rc4.Process(&b, 1);
        plain += static_cast<char>(b);
        if (ended(plain))
            break;
    }
    std::string rest = bytes.substr(pos);
    if (encrypt)
        rc4.Process(reinterpret_cast<BYTE*>(rest.data()), rest.size());
    DecodedWire out;
    if (compress)
        rest = InflateAll(rest, out.inflated);
    plain += rest;

    std::string line;
    size_t step = unicode ? 2 : 1;
    for (size_t n = 0; n + step <= plain.size(); n += step) {
        if (plain[n] == '\r' && (!unicode || plain[n + 1] == '\0')) {
            if (unicode) {
                std::u16string wide;
                for (size_t k = 0; k + 1 < line.size(); k += 2)
                    wide += static_cast<char16_t>(static_cast<BYTE>(line[k]) | (static_cast<BYTE>(line[k + 1]) << 8));
                out.lines.push_back(CString(wide).ToUtf8());
            } else {
                out.lines.push_back(line);
            }
            line.clear();
        } else {
            line.append(plain, n, step);
        }
    }
    return out;
}

// A text as the little-endian UTF-16 bytes a peer sends on a UTF-16 link.
#pragma once

#include <string>

inline std::string Utf16Bytes(const std::u16string& text)
{
    std::string bytes;
    for (char16_t ch : text) {
        bytes += static_cast<char>(ch & 0xFF);
        bytes += static_cast<char>(ch >> 8);
    }
    return bytes;
}

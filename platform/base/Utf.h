// UTF-8 / UTF-16 conversion and locale-independent case mapping for the string class.
#pragma once

#include <string>
#include <string_view>

namespace Utf {

// Invalid input (bad UTF-8 bytes, lone surrogates) becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// Simple one-to-one case mapping for Latin, Greek, Cyrillic and full-width Latin letters;
// other units are returned unchanged.
char16_t SimpleUpper(char16_t ch);
char16_t SimpleLower(char16_t ch);

} // namespace Utf

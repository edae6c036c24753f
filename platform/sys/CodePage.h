// Conversion between 8-bit text in a code page and UTF-16, in the manner of the original platform's
// MultiByteToWideChar / WideCharToMultiByte. A code page is named by its number (65001 = UTF-8,
// 1252, 28591 = ISO-8859-1 ...); CP_ACP is the character set of the process locale
// (nl_langinfo(CODESET)), taken as UTF-8 where the locale names plain ASCII. Character sets
// other than UTF-8 are converted through iconv; single-byte ones through a 256-entry table.
#pragma once

#include "platform/base/String.h"
#include "platform/base/Types.h"

#include <string>

constexpr UINT CP_ACP = 0;
constexpr UINT CP_UTF8 = 65001;

// Reading flags. Results are always precomposed as far as the character set gives them.
constexpr DWORD MB_PRECOMPOSED = 0x00000001;
constexpr DWORD MB_ERR_INVALID_CHARS = 0x00000008;

// Writing flags. WC_COMPOSITECHECK first joins a Latin, Greek or Cyrillic letter and a following
// combining mark into one precomposed character; with WC_SEPCHARS (the default) a mark that
// cannot be joined or represented is written as the default character.
constexpr DWORD WC_SEPCHARS = 0x00000020;
constexpr DWORD WC_COMPOSITECHECK = 0x00000200;

// Converts srcLen bytes (-1: up to and including the terminating NUL) to UTF-16 in dst, which
// holds dstLen units. dstLen 0 asks for the number of units needed and writes nothing. Returns the
// units written (or needed); 0 when the code page is unknown, the target is too small, or, with
// MB_ERR_INVALID_CHARS, the input is invalid. Without that flag, bytes that are invalid in the
// code page become U+FFFD.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR src, int srcLen, LPWSTR dst, int dstLen);

// Converts srcLen UTF-16 units (-1: up to and including the terminating NUL) to the code page in
// dst, which holds dstLen bytes. dstLen 0 asks for the bytes needed. A character the code page
// cannot represent is written as defaultChar (its first byte), or '?' when defaultChar is null,
// and *usedDefault (when given) becomes TRUE. UTF-8 needs no default character (unpaired
// surrogates become U+FFFD); one given is ignored. Returns the bytes written (or needed); 0 on failure as above.
int WideCharToMultiByte(
    UINT codePage, DWORD flags, LPCWSTR src, int srcLen, LPSTR dst, int dstLen, LPCSTR defaultChar, BOOL* usedDefault);

// The bytes (up to a NUL) as text; bytes that are invalid in the code page become U+FFFD.
// Empty when the code page is unknown.
CString CodePageToText(UINT codePage, const std::string& bytes);
// The text (up to a NUL) in the code page; a character it lacks becomes '?'. Empty when the code
// page is unknown.
std::string TextToCodePage(UINT codePage, const CString& text);

// Whether the code page can be converted here (CP_ACP always can).
bool IsValidCodePage(UINT codePage);
// Whether text in the code page is read and written as UTF-8: 65001, and CP_ACP in a locale of
// UTF-8 (or of plain ASCII).
bool IsUtf8CodePage(UINT codePage);

// One argument of a printf-style format, captured with its real type so that "%s" takes a UTF-16
// text and "%ld" a 32-bit LONG whatever the caller passes. Used by CString::Format and by every
// other formatter of the system (the command socket's SendFormat, for example).
#pragma once

#include "platform/base/Types.h"

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

class CString;

class FormatArg {
public:
    enum class Kind { Signed, Unsigned, Double, Wide, Narrow, Pointer };

    template <class T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char16_t> && std::is_signed_v<T>)
    FormatArg(T v) : m_kind(Kind::Signed), m_signed(v), m_size(sizeof(T)) {}

    template <class T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char16_t> && std::is_unsigned_v<T>)
    FormatArg(T v) : m_kind(Kind::Unsigned), m_unsigned(v), m_size(sizeof(T)) {}

    template <class T>
        requires std::is_enum_v<T>
    FormatArg(T v) : FormatArg(static_cast<std::underlying_type_t<T>>(v)) {}

    FormatArg(bool v) : m_kind(Kind::Signed), m_signed(v ? 1 : 0), m_size(sizeof(int)) {}
    FormatArg(char16_t v) : m_kind(Kind::Unsigned), m_unsigned(v), m_size(sizeof(char16_t)) {}
    FormatArg(double v) : m_kind(Kind::Double), m_double(v) {}
    FormatArg(float v) : m_kind(Kind::Double), m_double(v) {}
    FormatArg(const char16_t* v) : m_kind(Kind::Wide), m_wide(v ? std::u16string_view(v) : std::u16string_view()), m_null(v == nullptr) {}
    FormatArg(char16_t* v) : FormatArg(static_cast<const char16_t*>(v)) {}
    FormatArg(std::u16string_view v) : m_kind(Kind::Wide), m_wide(v) {}
    FormatArg(const std::u16string& v) : m_kind(Kind::Wide), m_wide(v) {}
    FormatArg(const CString& v);
    FormatArg(const char* v) : m_kind(Kind::Narrow), m_narrow(v ? std::string_view(v) : std::string_view()), m_null(v == nullptr) {}
    FormatArg(char* v) : FormatArg(static_cast<const char*>(v)) {}
    FormatArg(const std::string& v) : m_kind(Kind::Narrow), m_narrow(v) {}
    FormatArg(const void* v) : m_kind(Kind::Pointer), m_unsigned(reinterpret_cast<uintptr_t>(v)) {}

    Kind kind() const { return m_kind; }
    long long AsSigned() const;
    unsigned long long AsUnsigned() const;
    double AsDouble() const;
    std::u16string_view Wide() const { return m_wide; }
    std::string_view Narrow() const { return m_narrow; }
    bool IsNull() const { return m_null; }
    int Size() const { return m_size; }

private:
    Kind m_kind;
    long long m_signed = 0;
    unsigned long long m_unsigned = 0;
    double m_double = 0;
    std::u16string_view m_wide;
    std::string_view m_narrow;
    bool m_null = false;
    int m_size = 0;
};

using FormatArgList = std::span<const FormatArg>;

// Formats like printf over UTF-16: %d %i %u %x %X %o %c %s %S %f %e %g %p %%, flags, width,
// precision and '*'. Length modifiers (h, l, ll, I64, z) are accepted; the argument's own size
// decides the value, so "%ld" of a 32-bit LONG is right. "%s" takes UTF-16 texts, "%hs" or a
// char* argument narrow UTF-8 texts. A missing argument formats as nothing; a stray '%' stays.
std::u16string FormatToString(std::u16string_view format, FormatArgList args);

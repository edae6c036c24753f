/*
 * Implements counted texts as blocks whose first two units hold the 32-bit length, followed by the
 * text and a terminating 0. The BSTR points past that prefix, and freeing or reading the length
 * steps back to it. Clearing or copying a VARIANT frees or duplicates a VT_BSTR's text, so each
 * VARIANT owns its own.
 */
#include "platform/base/Variant.h"

#include <cstring>

namespace {

// The length sits in the two units before the text.
constexpr size_t kPrefix = 2;

} // namespace

BSTR SysAllocStringLen(const char16_t* text, UINT length)
{
    auto* block = new char16_t[kPrefix + length + 1];
    std::memcpy(block, &length, sizeof(length));
    BSTR s = block + kPrefix;
    if (text)
        std::memcpy(s, text, length * sizeof(char16_t));
    else
        std::memset(s, 0, length * sizeof(char16_t));
    s[length] = 0;
    return s;
}

BSTR SysAllocString(const char16_t* text)
{
    if (!text)
        return nullptr;
    UINT length = 0;
    while (text[length])
        ++length;
    return SysAllocStringLen(text, length);
}

void SysFreeString(BSTR text)
{
    if (text)
        delete[](text - kPrefix);
}

UINT SysStringLen(BSTR text)
{
    if (!text)
        return 0;
    UINT length = 0;
    std::memcpy(&length, text - kPrefix, sizeof(length));
    return length;
}

void VariantInit(VARIANT* v)
{
    v->vt = VT_EMPTY;
    v->llVal = 0;
}

HRESULT VariantClear(VARIANT* v)
{
    if (v->vt == VT_BSTR)
        SysFreeString(v->bstrVal);
    VariantInit(v);
    return 0;
}

HRESULT VariantCopy(VARIANT* dest, const VARIANT* src)
{
    // Without this check, clearing dest would free the text that src still points at.
    if (dest == src)
        return 0;
    VariantClear(dest);
    *dest = *src;
    if (src->vt == VT_BSTR)
        dest->bstrVal = SysAllocStringLen(src->bstrVal, SysStringLen(src->bstrVal));
    return 0;
}

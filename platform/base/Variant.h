// VARIANT: the tagged value of the original platform, as far as the program uses it — a type tag
// (VT_*) and the value of that type. A VT_BSTR value owns its text (SysAllocString); VariantClear
// frees it and leaves VT_EMPTY. No toolkit here.
#pragma once

#include "platform/base/String.h"
#include "platform/base/Types.h"

using VARTYPE = uint16_t;
using VARIANT_BOOL = int16_t;
using DATE = double;
// A counted text: the units are followed by a terminating 0; its length is kept before it.
using BSTR = char16_t*;

constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

constexpr VARTYPE VT_EMPTY = 0;
constexpr VARTYPE VT_NULL = 1;
constexpr VARTYPE VT_I2 = 2;
constexpr VARTYPE VT_I4 = 3;
constexpr VARTYPE VT_R4 = 4;
constexpr VARTYPE VT_R8 = 5;
constexpr VARTYPE VT_CY = 6;
constexpr VARTYPE VT_DATE = 7;
constexpr VARTYPE VT_BSTR = 8;
constexpr VARTYPE VT_DISPATCH = 9;
constexpr VARTYPE VT_ERROR = 10;
constexpr VARTYPE VT_BOOL = 11;
constexpr VARTYPE VT_VARIANT = 12;
constexpr VARTYPE VT_UNKNOWN = 13;
constexpr VARTYPE VT_DECIMAL = 14;
constexpr VARTYPE VT_I1 = 16;
constexpr VARTYPE VT_UI1 = 17;
constexpr VARTYPE VT_UI2 = 18;
constexpr VARTYPE VT_UI4 = 19;
constexpr VARTYPE VT_I8 = 20;
constexpr VARTYPE VT_UI8 = 21;
constexpr VARTYPE VT_INT = 22;
constexpr VARTYPE VT_UINT = 23;

struct VARIANT {
    VARTYPE vt = VT_EMPTY;
    union {
        int8_t cVal;
        BYTE bVal;
        SHORT iVal;
        USHORT uiVal;
        LONG lVal;
        ULONG ulVal;
        LONGLONG llVal;
        ULONGLONG ullVal;
        INT intVal;
        UINT uintVal;
        float fltVal;
        double dblVal;
        VARIANT_BOOL boolVal;
        DATE date;
        BSTR bstrVal;
        LONGLONG cyVal;
        LONG scode;
    };
    VARIANT()
        : llVal(0)
    {
    }
};
using LPVARIANT = VARIANT*;

// A new counted copy of text (null for a null text); free it with SysFreeString.
BSTR SysAllocString(const char16_t* text);
BSTR SysAllocStringLen(const char16_t* text, UINT length);
void SysFreeString(BSTR text);
// The length in units (0 for null).
UINT SysStringLen(BSTR text);

// Sets VT_EMPTY without freeing anything.
void VariantInit(VARIANT* v);
// Frees an owned text and sets VT_EMPTY. Returns 0.
HRESULT VariantClear(VARIANT* v);
// Clears dest, then copies src into it (a text is duplicated). Returns 0.
HRESULT VariantCopy(VARIANT* dest, const VARIANT* src);

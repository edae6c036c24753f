// CCrc32Static: the CRC-32 calculator over the constant table; no state, class functions only.
#pragma once

#include "platform/base/Types.h"

#include <cstddef>

class CCrc32Static {
public:
    virtual ~CCrc32Static() = default;

    // The CRC-32 of the buffer; 0 for a length of 0.
    static DWORD BufferCrc(const void* pBuffer, size_t nLength);
    // The same with a result code (always ERROR_SUCCESS), like the other operations.
    static DWORD BufferCrc(const void* pBuffer, size_t nLength, DWORD& dwCrc32);
    // Over the low byte of each character up to the zero; always ERROR_SUCCESS.
    static DWORD WideStringCrc(const char16_t* szString, DWORD& dwCrc32);
    // Over the whole file read in blocks or mapped in views. ERROR_SUCCESS and the CRC, or
    // ERROR_BAD_LENGTH when the size cannot be had, or the system error of opening, reading or
    // mapping; the CRC is then 0. Only a regular file is summed: a folder gives
    // ERROR_ACCESS_DENIED, a FIFO, device or socket ERROR_NOT_SUPPORTED at once.
    static DWORD FileCrcByReading(const char16_t* szFilename, DWORD& dwCrc32);
    static DWORD FileCrcByMapping(const char16_t* szFilename, DWORD& dwCrc32);
};

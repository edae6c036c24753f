// CCrc32Dynamic: a CRC-32 calculator that builds its 256-entry table at run time and keeps it
// per object. BuildTable must be called before any computation; until then every operation
// fails with ERROR_CRC (or, for the plain BufferCrc, gives 0).
#pragma once

#include "platform/base/Types.h"

#include <cstddef>
#include <memory>

class CCrc32Dynamic {
public:
    // The table stays unbuilt.
    CCrc32Dynamic() = default;
    virtual ~CCrc32Dynamic() = default;

    // Frees an old table and builds a new one.
    void BuildTable();
    // Frees the table; the object is unbuilt again.
    void FreeTable();
    bool HasTable() const { return m_pdwCrc32Table != nullptr; }

    // The CRC-32 of the buffer; 0 for a length of 0, and 0 without a table.
    DWORD BufferCrc(const void* pBuffer, size_t nLength) const;
    // The same with a result code: ERROR_SUCCESS, or ERROR_CRC without a table (dwCrc32 0).
    DWORD BufferCrc(const void* pBuffer, size_t nLength, DWORD& dwCrc32) const;
    // Over the low byte of each character up to the zero; ERROR_CRC (CRC 0) without a table.
    DWORD WideStringCrc(const char16_t* szString, DWORD& dwCrc32) const;
    // Over the whole file read in blocks or mapped in views. ERROR_SUCCESS and the CRC, or
    // ERROR_CRC without a table, ERROR_BAD_LENGTH when the size cannot be had, or the system
    // error of opening, reading or mapping; the CRC is then 0. Only a regular file is summed: a
    // folder gives ERROR_ACCESS_DENIED, a FIFO, device or socket ERROR_NOT_SUPPORTED at once.
    DWORD FileCrcByReading(const char16_t* szFilename, DWORD& dwCrc32) const;
    DWORD FileCrcByMapping(const char16_t* szFilename, DWORD& dwCrc32) const;

private:
    std::unique_ptr<DWORD[]> m_pdwCrc32Table;
};

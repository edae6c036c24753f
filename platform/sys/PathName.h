// CPathName: a file name as the system keeps it, a string of bytes that the file layer passes
// on unchanged. Made from bytes (a name from the command line or from the system), or from
// text, which is encoded in the locale's character set.
#pragma once

#include "platform/base/String.h"

#include <string>

class CPathName {
public:
    CPathName() = default;
    // Text is encoded in the locale's character set; a character the set lacks becomes '?'.
    CPathName(LPCTSTR text);
    CPathName(const CString& text);

    static CPathName FromBytes(std::string bytes);

    const std::string& Bytes() const { return m_bytes; }
    const char* GetBytes() const { return m_bytes.c_str(); }
    bool IsEmpty() const { return m_bytes.empty(); }
    // The name as text, for messages only: bytes the locale cannot decode show as U+FFFD.
    CString ToText() const;

    CPathName& operator+=(const CPathName& tail)
    {
        m_bytes += tail.m_bytes;
        return *this;
    }
    friend CPathName operator+(CPathName head, const CPathName& tail) { return head += tail; }
    friend bool operator==(const CPathName&, const CPathName&) = default;

private:
    std::string m_bytes;
};

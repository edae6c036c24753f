/*
 * Text is turned into bytes, and back, through the locale's code page (CP_ACP); FromBytes keeps
 * the bytes as given.
 */
#include "platform/sys/PathName.h"

#include "platform/sys/CodePage.h"

CPathName::CPathName(LPCTSTR text)
    : m_bytes(TextToCodePage(CP_ACP, CString(text)))
{
}

CPathName::CPathName(const CString& text)
    : m_bytes(TextToCodePage(CP_ACP, text))
{
}

CPathName CPathName::FromBytes(std::string bytes)
{
    CPathName name;
    name.m_bytes = std::move(bytes);
    return name;
}

CString CPathName::ToText() const
{
    return CodePageToText(CP_ACP, m_bytes);
}

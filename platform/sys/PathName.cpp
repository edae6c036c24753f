#include "platform/sys/PathName.h"

#include "platform/sys/CodePage.h"

CPathName::CPathName(LPCTSTR text)
{
    if (!text || !*text)
        return;
    const int n = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1)
        return;
    m_bytes.resize(static_cast<size_t>(n));
    WideCharToMultiByte(CP_ACP, 0, text, -1, m_bytes.data(), n, nullptr, nullptr);
    m_bytes.resize(static_cast<size_t>(n - 1));
}

CPathName::CPathName(const CString& text)
    : CPathName(text.GetString())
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
    if (m_bytes.empty())
        return CString();
    const int n = MultiByteToWideChar(CP_ACP, 0, m_bytes.c_str(), -1, nullptr, 0);
    if (n <= 1)
        return CString();
    CString out;
    MultiByteToWideChar(CP_ACP, 0, m_bytes.c_str(), -1, out.GetBuffer(n), n);
    out.ReleaseBuffer(n - 1);
    return out;
}

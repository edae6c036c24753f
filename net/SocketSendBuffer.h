// CSocketSendBuffer: a block of bytes that the network did not take at once, waiting in the
// command socket's send queue with the count already sent.
#pragma once

#include "platform/base/Object.h"
#include "platform/base/Types.h"

#include <vector>

class CSocketSendBuffer : public CObject {
public:
    // An owned copy of length bytes at data.
    CSocketSendBuffer(const BYTE* data, int length)
        : m_Data(data, data + length)
        , m_nLength(length)
    {
    }

    const BYTE* GetUnsent() const { return m_Data.data() + m_nSent; }
    int GetUnsentLength() const { return m_nLength - m_nSent; }
    void MarkSent(int count) { m_nSent += count; }

private:
    std::vector<BYTE> m_Data;
    INT m_nLength;
    INT m_nSent = 0;
};

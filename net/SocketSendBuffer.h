// CSocketSendBuffer: a block of bytes that the network did not take at once, waiting in the
// command socket's send queue with the count already sent. Blocks queued behind it may be added
// to its end, so that many small blocks do not each cost an allocation of their own.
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

    // Adds length bytes at data to the end; room for up to capacity bytes in all is made at once.
    void Append(const BYTE* data, int length, int capacity)
    {
        if (m_Data.capacity() < static_cast<size_t>(capacity))
            m_Data.reserve(static_cast<size_t>(capacity));
        m_Data.insert(m_Data.end(), data, data + length);
        m_nLength += length;
    }

    const BYTE* GetUnsent() const { return m_Data.data() + m_nSent; }
    int GetLength() const { return m_nLength; }
    int GetUnsentLength() const { return m_nLength - m_nSent; }
    void MarkSent(int count) { m_nSent += count; }

private:
    std::vector<BYTE> m_Data;
    INT m_nLength;
    INT m_nSent = 0;
};

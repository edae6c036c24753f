// A text file for tests whose reads fail with a hard I/O error once a number of bytes was read.
#pragma once

#include "platform/sys/FileException.h"
#include "textswap/StdioFileEx.h"

#include <algorithm>
#include <cstddef>

class CFailingReadFile : public CStdioFileEx {
public:
    explicit CFailingReadFile(size_t failAfter)
        : m_nFailAfter(failAfter)
    {
    }

protected:
    size_t RawRead(void* buffer, size_t count) override
    {
        if (m_nRead >= m_nFailAfter)
            throw CFileException(CFileException::hardIO, 5, m_strFileName);
        size_t r = CStdioFileEx::RawRead(buffer, std::min(count, m_nFailAfter - m_nRead));
        m_nRead += r;
        return r;
    }

private:
    size_t m_nFailAfter;
    size_t m_nRead = 0;
};

// A text file for tests whose reads return at most a given number of bytes each, as a pipe or a
// slow device may.
#pragma once

#include "textswap/StdioFileEx.h"

#include <algorithm>
#include <cstddef>

class CShortReadFile : public CStdioFileEx {
public:
    explicit CShortReadFile(size_t most)
        : m_nMost(most)
    {
    }

protected:
    size_t RawRead(void* buffer, size_t count) override
    {
        return CStdioFileEx::RawRead(buffer, std::min(count, m_nMost));
    }

private:
    size_t m_nMost;
};

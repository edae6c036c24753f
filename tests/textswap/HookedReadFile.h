// A text file for tests that calls a function once, just before its first line is read: a known
// point of a run, where the input is open (and locked when it is to be replaced) and the output
// created.
#pragma once

#include "textswap/StdioFileEx.h"

#include <functional>
#include <utility>

class CHookedReadFile : public CStdioFileEx {
public:
    explicit CHookedReadFile(std::function<void()> hook)
        : m_hook(std::move(hook))
    {
    }

    BOOL ReadString(CString& line) override
    {
        if (m_hook) {
            std::function<void()> hook = std::exchange(m_hook, nullptr);
            hook();
        }
        return CStdioFileEx::ReadString(line);
    }

private:
    std::function<void()> m_hook;
};

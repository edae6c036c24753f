// The server link as the tests drive it: optionally in UTF-16, telling when it is destroyed and
// what it traces; and an application stand-in that records the link's calls.
#pragma once

#include "net/NQSocket.h"
#include "net/NQSocketOwner.h"

#include <atomic>
#include <mutex>
#include <vector>

class TestLink : public CNQSocket {
public:
    explicit TestLink(bool unicode = false, bool* destroyed = nullptr)
        : m_pDestroyed(destroyed)
    {
        if (unicode) {
            m_bUnicode = true;
            m_wTerminatorSize = 2;
        }
    }
    ~TestLink() override
    {
        if (m_pDestroyed)
            *m_pDestroyed = true;
    }
    void SetAuthorised(bool on) { m_bAuthorised = on; }
    void SetFlags(bool encrypt, bool compress)
    {
        m_bEncrypt = encrypt;
        m_bCompress = compress;
    }
    std::vector<CString> traces;
    std::vector<CString> logs;

protected:
    void OnTrace(bool input, const CString& text) override { traces.push_back(text); }
    void OnLog(const CString& text) override { logs.push_back(text); }

private:
    bool* m_pDestroyed;
};

class RecordingOwner : public INQSocketOwner {
public:
    RecordingOwner()
        : m_pPrevious(SetNQSocketOwner(this))
    {
    }
    ~RecordingOwner() override { SetNQSocketOwner(m_pPrevious); }
    void SetCloseReady(bool ready) override { closeReady.push_back(ready); }
    void ReconnectOrTerminate() override { ++reconnects; }

    std::vector<bool> closeReady;
    std::atomic<int> reconnects { 0 };

private:
    INQSocketOwner* m_pPrevious;
};

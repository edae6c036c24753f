// A command socket with a small test table that records every handler call, report and trace.
#pragma once

#include "net/AsyncSocketEx.h"
#include "platform/base/Exception.h"

#include <stdexcept>
#include <string>
#include <vector>

// Handlers log every dispatch into calls, and the four error hooks add a tagged string to reports
// before handing on to the base class. Tests can therefore check both what was reported and that
// the base behaviour still ran.
class TestCommandSocket : public CAsyncSocketEx {
public:
    // word is the kind of handler that ran ("array", "text", "wait" or "payload"), not the command
    // word; parameters is what that handler was given.
    struct Call {
        CString word;
        std::vector<CString> parameters;
    };

    // With a destroyed flag the socket turns on m_bAutoDelete and sets *destroyed from its
    // destructor, so a test can see the deletion without touching freed memory.
    explicit TestCommandSocket(bool* destroyed = nullptr)
        : CAsyncSocketEx(false, false)
        , m_pDestroyed(destroyed)
    {
        m_bAutoDelete = destroyed != nullptr;
        // Inside this constructor the virtual call reaches this class's override, and it runs
        // under the recursive mutex m_csCommands.
        std::lock_guard<std::recursive_mutex> lock(m_csCommands);
        InitCommands();
    }
    ~TestCommandSocket() override
    {
        // The flag is null when the test owns the socket and deletes it itself.
        if (m_pDestroyed)
            *m_pDestroyed = true;
    }

    void SetAuthorised(bool on) { m_bAuthorised = on; }
    // The memory held for received bytes: the compressed-input buffer and a payload's buffer.
    DWORD GetCompressedCapacity() const { return m_dwCompressedCapacity; }
    // This is capacity, not size: it shows memory still held after the payload's bytes have been
    // consumed.
    size_t GetPayloadCapacity() const { return m_Payload.capacity(); }
    // Text mode without detection: 8-bit (false) or UTF-16 (true).
    void FixEncoding(bool unicode)
    {
        m_bDetectEncoding = false;
        m_bUnicode = unicode;
        // A CR terminator is two bytes in UTF-16 and one byte in 8-bit text.
        m_wTerminatorSize = unicode ? 2 : 1;
    }
    void SetFlags(bool encrypt, bool compress)
    {
        m_bEncrypt = encrypt;
        m_bCompress = compress;
    }
    // Adds word, or gives it a new entry, after lines have been dispatched: "text" or "array"
    // calls are recorded for it from then on.
    void SetLateCommand(LPCTSTR word, bool text)
    {
        // text picks OnText with CMD_TEXT; otherwise OnArray with CMD_ARRAY. Both take any count
        // and have an empty count list.
        AddCommand(word,
            text
                ? new CSocketCommand(SocketHandler(&TestCommandSocket::OnText), CMD_TEXT, false, COUNT_ANY, nullptr, -1)
                : new CSocketCommand(
                    SocketHandler(&TestCommandSocket::OnArray), CMD_ARRAY, false, COUNT_ANY, nullptr, -1));
    }

    // Filled only by Record, one entry per handler call, in the order the handlers ran.
    std::vector<Call> calls;
    // Each entry is a tag ("unknown:", "notallowed:", "count:" or "exception:") followed by the
    // word and details, separated by '|'.
    std::vector<CString> reports;
    // Trace texts from both directions, with the direction flag dropped.
    std::vector<CString> traces;
    // Runs inside a handler: lets a test act while a dispatch is running.
    std::function<void()> duringDispatch;

protected:
    void InitCommands() override
    {
        // The base entries go in first; the test words below are added after them.
        CAsyncSocketEx::InitCommands();
        AddCommand(u"ECHO",
            new CSocketCommand(SocketHandler(&TestCommandSocket::OnArray), CMD_ARRAY, false, COUNT_ANY, nullptr, -1));
        AddCommand(u"TEXT",
            new CSocketCommand(SocketHandler(&TestCommandSocket::OnText), CMD_TEXT, false, COUNT_ANY, nullptr, -1));
        // REST differs from ECHO only in the third argument.
        AddCommand(u"REST",
            new CSocketCommand(SocketHandler(&TestCommandSocket::OnArray), CMD_ARRAY, true, COUNT_ANY, nullptr, -1));
        // The counts after nullptr end at -1; here the single count is 2.
        AddCommand(u"MIN2",
            new CSocketCommand(
                SocketHandler(&TestCommandSocket::OnArray), CMD_ARRAY, false, COUNT_MINIMUM, nullptr, 2, -1));
        // Two counts, 1 and 3, for COUNT_ONE_OF.
        AddCommand(u"ONE13",
            new CSocketCommand(
                SocketHandler(&TestCommandSocket::OnArray), CMD_ARRAY, false, COUNT_ONE_OF, nullptr, 1, 3, -1));
        AddCommand(u"ONE2",
            new CSocketCommand(
                SocketHandler(&TestCommandSocket::OnArray), CMD_ARRAY, false, COUNT_ONE_OF, nullptr, 2, -1));
        // COUNT_MINIMUM with an empty list: -1 follows nullptr at once.
        AddCommand(u"NOCOUNT",
            new CSocketCommand(
                SocketHandler(&TestCommandSocket::OnArray), CMD_ARRAY, false, COUNT_MINIMUM, nullptr, -1));
        // This and the next two handlers throw one of each kind: a framework exception, a
        // std::exception and a non-class value. Each kind goes through the dispatcher's exception
        // handling.
        AddCommand(u"FAILMFC",
            new CSocketCommand(
                SocketHandler(&TestCommandSocket::OnFailFramework), CMD_ARRAY, false, COUNT_ANY, nullptr, -1));
        AddCommand(u"FAILSTD",
            new CSocketCommand(
                SocketHandler(&TestCommandSocket::OnFailStandard), CMD_ARRAY, false, COUNT_ANY, nullptr, -1));
        AddCommand(u"FAILANY",
            new CSocketCommand(
                SocketHandler(&TestCommandSocket::OnFailOther), CMD_ARRAY, false, COUNT_ANY, nullptr, -1));
        AddCommand(u"STOP",
            new CSocketCommand(SocketHandler(&TestCommandSocket::OnStop), CMD_ARRAY, false, COUNT_ANY, nullptr, -1));
        auto* payload = new CSocketCommand(
            SocketHandler(&TestCommandSocket::OnPayload), CMD_PAYLOAD, false, COUNT_ONE_OF, nullptr, 1, -1);
        // Parameter 0, the only one the one-of count 1 allows, is the payload length parameter.
        payload->m_nPayloadLengthParam = 0;
        AddCommand(u"PAYLOAD", payload);
        // Recorded as "wait" and never runs duringDispatch, unlike the handlers bound to OnArray.
        AddCommand(u"WAIT",
            new CSocketCommand(SocketHandler(&TestCommandSocket::OnWait), CMD_ARRAY, false, COUNT_ANY, nullptr, -1));
    }

    void OnUnknownCommand(const CString& word, const CString& parameters) override
    {
        reports.push_back(u"unknown:" + word + u"|" + parameters);
        CAsyncSocketEx::OnUnknownCommand(word, parameters);
    }
    void OnCommandNotAllowed(const CString& word, const CString& parameters) override
    {
        reports.push_back(u"notallowed:" + word + u"|" + parameters);
        CAsyncSocketEx::OnCommandNotAllowed(word, parameters);
    }
    void OnParameterCountError(const CString& word, const CString& parameters, LONG expected, int received) override
    {
        CString text;
        // expected is a LONG, hence %ld. For example, MIN2 given one parameter would record
        // "count:MIN2|2|1" if the count checker passes those values.
        text.Format(u"count:%s|%ld|%d", word, expected, received);
        reports.push_back(text);
        CAsyncSocketEx::OnParameterCountError(word, parameters, expected, received);
    }
    void OnCommandException(const CString& word, const CString& parameters, const CString& errorText) override
    {
        reports.push_back(u"exception:" + word + u"|" + errorText);
        CAsyncSocketEx::OnCommandException(word, parameters, errorText);
    }
    // The input flag is ignored, so outgoing and incoming traces land in one list.
    void OnTrace(bool input, const CString& text) override { traces.push_back(text); }

private:
    void Record(const CString& word, const CStringArray& parameters)
    {
        // Copies the array, so a recorded call keeps its parameters after the handler returns.
        calls.push_back({ word, std::vector<CString>(parameters.begin(), parameters.end()) });
    }
    void OnArray(CStringArray& parameters)
    {
        Record(u"array", parameters);
        if (duringDispatch) {
            // The function is taken into a local before the call, so a callback that assigns
            // duringDispatch a new one arms it for a later dispatch without overwriting the
            // running one.
            auto call = std::move(duringDispatch);
            call();
        }
    }
    void OnText(const CString& text)
    {
        // The whole text becomes a single recorded parameter.
        CStringArray one;
        one.Add(text);
        Record(u"text", one);
    }
    void OnFailFramework(CStringArray&) { throw CInvalidArgException(); }
    void OnFailStandard(CStringArray&) { throw std::runtime_error("broken"); }
    void OnFailOther(CStringArray&) { throw 42; }
    void OnStop(CStringArray&) { throw CUserException(); }
    void OnWait(CStringArray& parameters) { Record(u"wait", parameters); }
    void OnPayload(CStringArray& parameters, const BYTE* data, DWORD length)
    {
        CStringArray bytes;
        // The payload is read as length UTF-8 bytes, with no terminator needed; bytes "hi" with
        // length 2 record u"hi".
        bytes.Add(CString::FromUtf8(std::string(reinterpret_cast<const char*>(data), length)));
        Record(u"payload", bytes);
    }

    bool* m_pDestroyed;
};

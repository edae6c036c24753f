// CSocketCommand: one entry of the command socket's table: how a command word is handled (its
// kind and handler), whether it waits for authorisation, and how many parameters it takes.
#pragma once

#include "platform/base/Array.h"
#include "platform/base/Types.h"

#include <variant>

class CAsyncSocketEx;

// Kinds of entries: who handles the line and whether its parameters are split.
enum {
    CMD_ARRAY = 0, // member (CStringArray&)
    CMD_ARRAY_MORE = 1, // member (CStringArray&, int lineLength, bool& needMore)
    CMD_TEXT = 2, // member (const CString&)
    CMD_TEXT_MORE = 3, // member (const CString&, int lineLength, bool& needMore)
    CMD_CALLBACK = 4, // callback (void*, TCHAR**, int)
    CMD_CALLBACK_MORE = 5, // callback (void*, TCHAR**, int, int lineLength, int bytesAfter, bool&)
    CMD_PAYLOAD = 6, // member (CStringArray&, const BYTE*, DWORD)
};

// Rules for the number of parameters.
enum {
    COUNT_ANY = 0,
    COUNT_MINIMUM = 1,
    COUNT_ONE_OF = 2,
};

class CSocketCommand {
public:
    using ArrayHandler = void (CAsyncSocketEx::*)(CStringArray&);
    using ArrayMoreHandler = void (CAsyncSocketEx::*)(CStringArray&, int, bool&);
    using TextHandler = void (CAsyncSocketEx::*)(const CString&);
    using TextMoreHandler = void (CAsyncSocketEx::*)(const CString&, int, bool&);
    using PayloadHandler = void (CAsyncSocketEx::*)(CStringArray&, const BYTE*, DWORD);
    using CallbackFn = void (*)(void*, TCHAR**, int);
    using CallbackMoreFn = void (*)(void*, TCHAR**, int, int, int, bool&);
    // The stored form of a member handler or callback; the kind says which one is used.
    using Handler
        = std::variant<std::monostate, ArrayHandler, ArrayMoreHandler, TextHandler, TextMoreHandler, PayloadHandler>;
    using Callback = std::variant<std::monostate, CallbackFn, CallbackMoreFn>;

    // The entry for handler with its kind, restriction and count rule; the counts follow, ended
    // by a negative number (which is not stored). No callback; payload length parameter -1.
    template <class... Counts>
    CSocketCommand(Handler handler, INT kind, bool restricted, INT countRule, void* context, Counts... counts)
        : m_nKind(kind)
        , m_bRestricted(restricted)
        , m_nCountRule(countRule)
        , m_pfnHandler(handler)
        , m_pContext(context)
    {
        bool ended = false;
        for (int count : { static_cast<int>(counts)... }) {
            if (count < 0)
                ended = true;
            if (!ended)
                m_Counts.Add(count);
        }
    }

    INT m_nKind;
    bool m_bRestricted;
    INT m_nCountRule;
    CArray<INT, INT> m_Counts;
    Callback m_pfnCallback;
    Handler m_pfnHandler;
    void* m_pContext;
    INT m_nPayloadLengthParam = -1;
};

// The stored form of a handler of the socket class or of a subclass:
// SocketHandler(&CNQSocket::OnGSTART).
template <class T, class... A> CSocketCommand::Handler SocketHandler(void (T::*handler)(A...))
{
    using Base = void (CAsyncSocketEx::*)(A...);
    return CSocketCommand::Handler(static_cast<Base>(handler));
}

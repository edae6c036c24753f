// What a socket's sends and receives go through when they do not go to the network: tests
// script each result with it. The calls follow the socket's own contract: SOCKET_ERROR with
// CAsyncSocket::SetLastError for a failure, 0 for a closed connection.
#pragma once

#include "platform/base/Types.h"

class CSocketTransport {
public:
    virtual ~CSocketTransport() = default;
    // Takes up to length bytes; returns how many were taken or SOCKET_ERROR.
    virtual int Send(const void* data, int length) = 0;
    // Delivers up to length bytes; returns how many, 0 at the end, or SOCKET_ERROR.
    virtual int Receive(void* data, int length) = 0;
    // The bytes that a receive would deliver at once.
    virtual DWORD BytesWaiting() = 0;
};

// What the server link asks of the application that owns it: the answer to a close request
// and a new link after the connection was lost. The application registers itself.
#pragma once

class INQSocketOwner {
public:
    virtual ~INQSocketOwner() = default;
    // The server's answer to "GENDSE": true lets the program close, false withdraws the request.
    virtual void SetCloseReady(bool ready) = 0;
    // The connection is gone (the link has deleted itself): open a new link or end the program.
    virtual void ReconnectOrTerminate() = 0;
};

// Registers the owner (not owned; null: none) and returns the previous one.
INQSocketOwner* SetNQSocketOwner(INQSocketOwner* owner);
INQSocketOwner* GetNQSocketOwner();

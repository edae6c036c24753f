// CNQSocket: Merivane's link to the Quorvex server. Connects to the host and port of the
// general settings, runs the handshake, asks the server to accept the program ("GSTART"),
// answers its statistics records, asks whether the program may close ("GENDSE") and tells the
// server to reload changed records. It deletes itself when the connection closes and then asks
// the application for a new link.
#pragma once

#include "net/AsyncSocketEx.h"

// Messages of the link (string table).
constexpr UINT IDS_NQ_UNEXPECTED_REPLY = 61413;
constexpr UINT IDS_NQ_CONNECTION_REFUSED = 61414;
constexpr UINT IDS_NQ_INVALID_COMMAND = 61417;
constexpr UINT IDS_NQ_PASSPHRASE_MISSING = 61440;
constexpr UINT IDS_NQ_PASSPHRASE_INVALID = 61441;

class CNQSocket : public CAsyncSocketEx {
public:
    // A link in 8-bit text without encryption or compression by default. Reads the pass
    // phrase; without a usable one the link will not connect (GetPassPhraseProblem says why).
    CNQSocket();
    ~CNQSocket() override;

    // The base's CreateSocket; TRUE when it succeeded.
    BOOL CreateSocket(UINT port, int type, long events, LPCTSTR address) override;
    // Connects to the server's host and port from the settings: true when connected at once;
    // false with WSAEWOULDBLOCK while the connection is in progress, another error when it
    // failed, WSAEINVAL without a usable pass phrase (read again first, so that a mended
    // configuration is taken up by the next attempt).
    bool ConnectToHost();

    // The handshake, then "GSTART\r" once connected.
    void OnConnect(int error) override;
    // The base's close (which deletes the link), then the application's reconnect.
    void OnClose(int error) override;

    void SendTavChanged(LONG id);
    void SendDIDChanged(LONG id);
    void SendQuitRequest();
    void SendExtLengthChanged(LONG id);
    void SendExternalDiallerChanged(LONG id);
    void SendIntNrChanged(LONG id);
    void SendLocChanged(LONG id);
    void SendLocResChanged(LONG id);
    void SendMailboxChanged(LONG id);
    void SendWebBoxChanged(LONG id);
    void SendWebBoxVarDidChanged(LONG id);

    // The server refused the program or answered "GSTART" in an unexpected form; the text says
    // which.
    bool HasError() const { return m_bError; }
    const CString& GetErrorText() const { return m_strError; }
    // A gap in the local configuration rather than a refusal: the pass phrase is missing or
    // unusable. The message says where to set it; empty once the link has a usable one.
    bool HasPassPhrase() const { return m_bPassPhraseUsable; }
    const CString& GetPassPhraseProblem() const { return m_strPassPhraseProblem; }
    // The error of the last connection attempt that failed after it had started (the platform
    // reports such failures later, through OnConnect); 0 while none has since ConnectToHost.
    int GetConnectError() const { return m_nConnectError; }

protected:
    void InitCommands() override;
    // Where the link's log texts would go; nowhere in this system.
    virtual void OnLog(const CString& text) { }

    void OnGSTART(const CString& text);
    void OnGENDSE(const CString& text);
    void OnSTATIS(const CString& text);
    void OnRELTAV(CStringArray& parameters) { }
    void OnRELDID(CStringArray& parameters) { }
    void OnRELINT(CStringArray& parameters) { }
    void OnRELLOC(CStringArray& parameters) { }
    void OnRELRES(CStringArray& parameters) { }
    void OnRELEXD(CStringArray& parameters) { }
    void OnRELWEB(CStringArray& parameters) { }
    void OnRELWVD(CStringArray& parameters) { }

    bool m_bError = false;
    CString m_strError;

private:
    // Reads [NQSocket] PassPhrase and takes it when it is usable.
    void ReadPassPhrase();

    bool m_bPassPhraseUsable = false;
    CString m_strPassPhraseProblem;
    int m_nConnectError = 0;
};

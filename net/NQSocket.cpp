/*
 * Implements the server link over the command socket. The constructor reads the pass phrase,
 * ConnectToHost starts an attempt, OnConnect sends GSTART once connected, and OnGSTART decides
 * whether the program is accepted. The connection dialog reads the error flag, the connect error
 * and the pass-phrase state between its timer ticks. OnClose hands over to the registered owner
 * after the base's close.
 */
#include "net/NQSocket.h"

#include "net/NQSocketOwner.h"
#include "net/PassPhrase.h"
#include "res/StringTable.h"
#include "store/GeneralSettings.h"
#include "store/StaticTools.h"

CNQSocket::CNQSocket()
    : CAsyncSocketEx(false, false)
{
    m_bDetectEncoding = false;
    m_bUnicode = false;
    m_wTerminatorSize = 1;
    m_bAuthorised = false;
    m_strInputTracePath = GetInputTracePath();
    m_strOutputTracePath = GetOutputTracePath();
    // The phrase is read last, after the other fields are set. If it is not usable, the link
    // cannot connect until a later ConnectToHost reads it again.
    ReadPassPhrase();
}

void CNQSocket::ReadPassPhrase()
{
    std::string passPhrase;
    CString strFile;
    // A nonzero result is the string-table id of the problem. Its message names the file to mend,
    // and the dialog shows it instead of a status.
    if (UINT problem = ReadLinkPassPhrase(passPhrase, &strFile)) {
        m_strPassPhraseProblem = PassPhraseProblemText(problem, strFile);
    } else {
        SetPassPhrase(passPhrase);
        m_bPassPhraseUsable = true;
        m_strPassPhraseProblem.Empty();
    }
    std::fill(passPhrase.begin(), passPhrase.end(), '\0');
}

CNQSocket::~CNQSocket()
{
    m_strError.Empty();
}

void CNQSocket::InitCommands()
{
    CAsyncSocketEx::InitCommands();
    // GSTART is the only entry that is not restricted, because its reply arrives before the link
    // is authorised. The RELxxx entries take exactly one parameter: the count list is 1, closed by
    // -1.
    AddCommand(
        u"GSTART", new CSocketCommand(SocketHandler(&CNQSocket::OnGSTART), CMD_TEXT, false, COUNT_ANY, nullptr, -1));
    AddCommand(
        u"GENDSE", new CSocketCommand(SocketHandler(&CNQSocket::OnGENDSE), CMD_TEXT, true, COUNT_ANY, nullptr, -1));
    AddCommand(
        u"STATIS", new CSocketCommand(SocketHandler(&CNQSocket::OnSTATIS), CMD_TEXT, true, COUNT_ANY, nullptr, -1));
    AddCommand(u"RELTAV",
        new CSocketCommand(SocketHandler(&CNQSocket::OnRELTAV), CMD_ARRAY, true, COUNT_ONE_OF, nullptr, 1, -1));
    AddCommand(u"RELDID",
        new CSocketCommand(SocketHandler(&CNQSocket::OnRELDID), CMD_ARRAY, true, COUNT_ONE_OF, nullptr, 1, -1));
    AddCommand(u"RELINT",
        new CSocketCommand(SocketHandler(&CNQSocket::OnRELINT), CMD_ARRAY, true, COUNT_ONE_OF, nullptr, 1, -1));
    AddCommand(u"RELLOC",
        new CSocketCommand(SocketHandler(&CNQSocket::OnRELLOC), CMD_ARRAY, true, COUNT_ONE_OF, nullptr, 1, -1));
    AddCommand(u"RELRES",
        new CSocketCommand(SocketHandler(&CNQSocket::OnRELRES), CMD_ARRAY, true, COUNT_ONE_OF, nullptr, 1, -1));
    AddCommand(u"RELEXD",
        new CSocketCommand(SocketHandler(&CNQSocket::OnRELEXD), CMD_ARRAY, true, COUNT_ONE_OF, nullptr, 1, -1));
    AddCommand(u"RELWEB",
        new CSocketCommand(SocketHandler(&CNQSocket::OnRELWEB), CMD_ARRAY, true, COUNT_ONE_OF, nullptr, 1, -1));
    AddCommand(u"RELWVD",
        new CSocketCommand(SocketHandler(&CNQSocket::OnRELWVD), CMD_ARRAY, true, COUNT_ONE_OF, nullptr, 1, -1));
}

BOOL CNQSocket::CreateSocket(UINT port, int type, long events, LPCTSTR address)
{
    return CAsyncSocketEx::CreateSocket(port, type, events, address) ? TRUE : FALSE;
}

bool CNQSocket::ConnectToHost()
{
    // The configuration may have been mended since the last attempt.
    if (!m_bPassPhraseUsable)
        ReadPassPhrase();
    if (!m_bPassPhraseUsable) {
        // Without the shared pass phrase the server could not read a single line.
        SetLastError(WSAEINVAL);
        return false;
    }
    CString host = GetRemoteHost();
    LONG port = GetRemotePort();
    // Cleared before each attempt, so a failure reported later through OnConnect belongs to this
    // attempt. The dialog shows it once it turns nonzero.
    m_nConnectError = 0;
    return Connect(host, static_cast<UINT>(port)) != FALSE;
}

void CNQSocket::OnConnect(int error)
{
    m_nConnectError = error;
    CAsyncSocketEx::OnConnect(error);
    // Only a successful connection asks for acceptance. A failed one leaves its error for the
    // dialog.
    if (error == 0)
        SendCommand(u"GSTART\r");
}

void CNQSocket::OnClose(int error)
{
    CAsyncSocketEx::OnClose(error);
    // The link may be gone now: nothing of it is touched from here on.
    if (INQSocketOwner* owner = GetNQSocketOwner())
        owner->ReconnectOrTerminate();
}

void CNQSocket::OnGSTART(const CString& text)
{
    CDWordArray numbers;
    CStaticTools::LireChaineSeparateurLong(text, u' ', numbers);
    // The reply must be exactly one number. "0" authorises, "3" sets the refusal text, and "0 1"
    // gives the unexpected-reply message.
    if (numbers.GetSize() != 1) {
        m_bError = true;
        m_strError.Format(LoadResString(IDS_NQ_UNEXPECTED_REPLY), u"GSTART");
    } else if (numbers[0] != 0) {
        m_bError = true;
        m_strError = LoadResString(IDS_NQ_CONNECTION_REFUSED);
    } else {
        m_bAuthorised = true;
    }
}

void CNQSocket::OnGENDSE(const CString& text)
{
    INQSocketOwner* owner = GetNQSocketOwner();
    LONG answer = 0;
    // A numeric answer of 0 lets the program close, and any other number withdraws the request. A
    // text that is not a number is logged and also withdraws it.
    if (CStaticTools::EstLong(text, answer)) {
        if (owner)
            owner->SetCloseReady(answer == 0);
        return;
    }
    CString message;
    message.Format(LoadResString(IDS_NQ_INVALID_COMMAND), u"GENDSE", 0);
    OnLog(message);
    if (owner)
        owner->SetCloseReady(false);
}

void CNQSocket::OnSTATIS(const CString& text)
{
    CStringArray fields;
    CStaticTools::LireChaineSeparateurString(text, u' ', fields);
    // Answers 0 only for a record of 16 space-separated fields whose sixth field has 8 characters
    // and whose seventh has 6. A record of 15 fields gets "STATIS 1".
    int answer = fields.GetSize() == 16 && fields[5].GetLength() == 8 && fields[6].GetLength() == 6 ? 0 : 1;
    CString line;
    line.Format(u"STATIS %d\r", answer);
    SendText(line);
}

void CNQSocket::SendTavChanged(LONG id)
{
    SendCommand(u"RELTAV %ld\r", id);
}

void CNQSocket::SendDIDChanged(LONG id)
{
    SendCommand(u"RELDID %ld\r", id);
}

void CNQSocket::SendQuitRequest()
{
    SendCommand(u"GENDSE\r");
}

void CNQSocket::SendExtLengthChanged(LONG id)
{
    SendCommand(u"RELEXT %ld\r", id);
}

void CNQSocket::SendExternalDiallerChanged(LONG id)
{
    SendCommand(u"RELEXD %ld\r", id);
}

void CNQSocket::SendIntNrChanged(LONG id)
{
    SendCommand(u"RELINT %ld\r", id);
}

void CNQSocket::SendLocChanged(LONG id)
{
    SendCommand(u"RELLOC %ld\r", id);
}

void CNQSocket::SendLocResChanged(LONG id)
{
    SendCommand(u"RELRES %ld\r", id);
}

void CNQSocket::SendMailboxChanged(LONG id)
{
    // The server keeps no mailboxes: nothing to reload.
}

void CNQSocket::SendWebBoxChanged(LONG id)
{
    SendCommand(u"RELWEB %ld\r", id);
}

void CNQSocket::SendWebBoxVarDidChanged(LONG id)
{
    SendCommand(u"RELWVD %ld\r", id);
}

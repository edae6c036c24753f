#include "net/NQConnectionDlg.h"

#include "net/NQConnectionHost.h"
#include "net/NQSocket.h"
#include "platform/base/MessageBox.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/DataExchange.h"
#include "res/StringTable.h"
#include "store/GeneralSettings.h"

CNQConnectionDlg::CNQConnectionDlg(INQConnectionHost* pHost, CWnd* pParent)
    : CDialog(IDD_NQCONNECTION, pParent)
    , m_pHost(pHost)
{
    MapCommand(IDC_CONNECTION_SETTINGS, &CNQConnectionDlg::OnSettings);
}

CNQConnectionDlg::~CNQConnectionDlg() = default;

CString CNQConnectionDlg::FormatStatus(int nError)
{
    CString strHost = GetRemoteHost();
    LONG nPort = GetRemotePort();
    CString strStatus;
    // Connected already (WSAEISCONN) means waiting for the server's answer, not "no response".
    if (nError == 0 || nError == WSAEWOULDBLOCK || nError == WSAEALREADY || nError == WSAEISCONN)
        strStatus.Format(LoadResString(IDS_NQ_WAITING), strHost, nPort);
    else {
        strStatus.Format(LoadResString(IDS_NQ_NO_RESPONSE), strHost, nPort, static_cast<LONG>(nError));
        // The number is the other platform's; the system's own words say what it means.
        const CString strReason = CAsyncSocket::GetErrorText(nError);
        if (!strReason.IsEmpty())
            strStatus += u" (" + strReason + u")";
    }
    return strStatus;
}

void CNQConnectionDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_CONNECTION_STATUS, m_strStatus);
}

void CNQConnectionDlg::ShowStatus()
{
    UpdateData(FALSE);
    // The line is as wide as the template has it; a longer text (a long host name, an error with
    // its reason, where to set the pass phrase) widens the line and the dialog rather than wrap
    // out of sight. The dialog never narrows again while it is open.
    CWnd* pStatus = GetDlgItem(IDC_CONNECTION_STATUS);
    if (!pStatus)
        return;
    CClientDC dc(pStatus);
    CFont* pOldFont = dc.SelectObject(pStatus->GetFont());
    // The sunken frame and a character's room on either side.
    const int cxNeeded = dc.GetTextExtent(m_strStatus).cx + 2 * dc.GetTextExtent(u"0").cx + 4;
    dc.SelectObject(pOldFont);
    RECT rcStatus;
    pStatus->GetWindowRect(&rcStatus);
    ScreenToClient(&rcStatus);
    const int nGrow = cxNeeded - (rcStatus.right - rcStatus.left);
    if (nGrow <= 0)
        return;
    rcStatus.right += nGrow;
    pStatus->MoveWindow(rcStatus);
    if (CWnd* pCancel = GetDlgItem(IDCANCEL)) {
        RECT rc;
        pCancel->GetWindowRect(&rc);
        ScreenToClient(&rc);
        pCancel->MoveWindow(rc.left + nGrow, rc.top, rc.right - rc.left, rc.bottom - rc.top);
    }
    RECT rcDialog;
    GetWindowRect(&rcDialog);
    MoveWindow(rcDialog.left, rcDialog.top, rcDialog.right - rcDialog.left + nGrow, rcDialog.bottom - rcDialog.top);
}

void CNQConnectionDlg::Connect()
{
    m_bFailureShown = false;
    CNQSocket* pLink = m_pHost->GetCurrentLink();
    if (!pLink) {
        // Between a link that deleted itself and the application's next one.
        m_strStatus = FormatStatus(0);
        return;
    }
    int nError = pLink->ConnectToHost() ? 0 : CAsyncSocket::GetLastError();
    // A pass phrase that is not configured is no answer of the server: the line says where to
    // set it, and the dialog waits for it or for server mode to be switched off.
    m_strStatus = pLink->HasPassPhrase() ? FormatStatus(nError) : pLink->GetPassPhraseProblem();
}

BOOL CNQConnectionDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    Connect();
    m_nTimerID = SetTimer(IDT_CONNECT_POLL, 200);
    ShowStatus();
    return TRUE;
}

void CNQConnectionDlg::StopTimer()
{
    if (m_nTimerID != 0)
        KillTimer(m_nTimerID);
    m_nTimerID = 0;
}

void CNQConnectionDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != IDT_CONNECT_POLL) {
        CDialog::OnTimer(nIDEvent);
        return;
    }
    // The link is asked for afresh on every tick: the one of the last tick may have deleted itself.
    CNQSocket* pLink = m_pHost->GetCurrentLink();
    if (pLink && pLink->IsAuthorised()) {
        StopTimer();
        EndDialog(IDOK);
        return;
    }
    if (pLink && pLink->HasError()) {
        StopTimer();
        // A copy: the link may go away while the box is open.
        CString strError = pLink->GetErrorText();
        AfxMessageBox(strError, MB_OK);
        EndDialog(IDCANCEL);
        return;
    }
    if (++m_nTicks >= 20) {
        m_nTicks = 0;
        Connect();
        ShowStatus();
    } else if (pLink && !m_bFailureShown && pLink->GetConnectError() != 0) {
        // The attempt failed after it had started: show why at once rather than at the next one.
        m_bFailureShown = true;
        m_strStatus = FormatStatus(pLink->GetConnectError());
        ShowStatus();
    }
    CDialog::OnTimer(nIDEvent);
}

void CNQConnectionDlg::OnSettings()
{
    m_pHost->RunSettingsDialog();
    if (!IsQuorvex()) {
        StopTimer();
        m_pHost->OnServerModeOff();
        EndDialog(IDOK);
    }
}

void CNQConnectionDlg::OnCancel()
{
    StopTimer();
    CDialog::OnCancel();
}

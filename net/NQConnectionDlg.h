// CNQConnectionDlg: the modal dialog shown while the server link connects to the Quorvex server
// and waits to be accepted. It shows a status line, retries every four seconds, ends with OK
// once the server accepted the program (or server mode was switched off from its settings) and
// with Cancel after a refusal or when the user cancels. Without a usable pass phrase the status
// line says where to set it and the dialog goes on waiting (for the configuration to be mended,
// or for server mode to be switched off from its settings).
#pragma once

#include "platform/base/String.h"
#include "platform/ui/Dialog.h"

class CNQSocket;
class INQConnectionHost;

constexpr UINT IDD_NQCONNECTION = 157;
constexpr int IDC_CONNECTION_STATUS = 1014;
constexpr UINT IDC_CONNECTION_SETTINGS = 32830;
constexpr UINT_PTR IDT_CONNECT_POLL = 101;
constexpr UINT IDS_NQ_NO_RESPONSE = 61280;
constexpr UINT IDS_NQ_WAITING = 61281;

class CNQConnectionDlg : public CDialog {
public:
    // Dialog 157 for the link that pHost holds (pHost not owned, must outlive the dialog).
    CNQConnectionDlg(INQConnectionHost* pHost, CWnd* pParent);
    ~CNQConnectionDlg() override;

    // The status line after a connection attempt: waiting (61281) when the attempt succeeded
    // (nError 0) or is under way (WSAEWOULDBLOCK, WSAEALREADY, WSAEISCONN), else no response
    // (61280) with the error number and, in brackets, the system's text for it; host and port
    // from the general settings.
    static CString FormatStatus(int nError);

    const CString& GetStatusText() const { return m_strStatus; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // A first connection attempt, the status line and the 200 ms timer.
    BOOL OnInitDialog() override;
    // Timer 101: OK once authorised, Cancel with the link's message after its error, else a
    // new attempt every 20th tick.
    void OnTimer(UINT_PTR nIDEvent) override;
    // Stops the timer and ends with Cancel.
    void OnCancel() override;
    // The settings dialog; ends with OK when server mode was switched off there.
    void OnSettings();

private:
    // Runs an attempt on the current link and sets its status.
    void Connect();
    // Shows the status, widening the line (and the dialog) to a text longer than it.
    void ShowStatus();
    void StopTimer();

    INQConnectionHost* m_pHost;
    CString m_strStatus;
    LONG m_nTicks = 0;
    UINT_PTR m_nTimerID = 0;
    // The failure of the running attempt, reported by the link after the attempt began, is shown.
    bool m_bFailureShown = false;
};

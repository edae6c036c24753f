// The connection dialog of the server link.
#include "app/MerivaneApp.h"
#include "net/NQConnectionDlg.h"
#include "net/NQSocket.h"

INT_PTR CMerivaneApp::RunConnectionDialog()
{
    CNQConnectionDlg dlg(this, nullptr);
    return dlg.DoModal();
}

void CMerivaneApp::OnServerModeOff()
{
    delete m_pSocket;
    m_pSocket = nullptr;
    m_bServerMode = false;
}

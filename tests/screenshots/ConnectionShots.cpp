// The connection dialog: waiting for a pass phrase that is not configured, and after an attempt
// that the other end refused.
#include "app/MerivaneApp.h"
#include "net/NQConnectionDlg.h"
#include "net/NQConnectionHost.h"
#include "net/NQSocket.h"
#include "platform/sys/ConfigStore.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageLoop.h"
#include "store/GeneralSetting.h"
#include "store/GeneralSettings.h"
#include "tests/screenshots/ShotRegistry.h"
#include "tests/support/TestSupport.h"

#include <QWidget>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The application as the dialog sees it, with a link made as the application makes it.
class CShotHost : public INQConnectionHost {
public:
    CShotHost() { m_pLink->CreateSocket(0, SOCK_STREAM, 63, nullptr); }
    CNQSocket* GetCurrentLink() override { return m_pLink.get(); }
    void RunSettingsDialog() override { }
    void OnServerModeOff() override { }

private:
    std::unique_ptr<CNQSocket> m_pLink = std::make_unique<CNQSocket>();
};

// Runs the dialog until ready says its picture can be taken, and saves it.
bool SaveDialog(shots::Context& ctx, const std::string& name, std::function<bool(CDialog&)> ready)
{
    bool saved = false;
    CDialog::SetModalHook([&](CDialog& dlg) {
        dlg.PostCall([&] {
            AfxPumpMessagesUntil([&] { return ready(dlg); }, 5000);
            saved = ctx.Save(dlg.GetSafeWidget(), name);
            dlg.EndDialog(IDCANCEL);
        });
    });
    CShotHost host;
    CNQConnectionDlg dlg(&host, nullptr);
    dlg.DoModal();
    CDialog::SetModalHook(nullptr);
    return saved;
}

} // namespace

// The shots' configuration has no pass phrase.
MERIVANE_SHOT("connection-dialog-no-pass-phrase")
{
    return SaveDialog(ctx, "connection-dialog-no-pass-phrase", [](CDialog&) { return true; });
}

MERIVANE_SHOT("connection-dialog-refused")
{
    // A pass phrase for the picture, and a port on this computer where nothing listens.
    testsupport::TempDir dir;
    const std::vector<std::string> paths = CConfigStore::GetSearchPaths();
    std::ofstream(dir.File("Merivane.ini")) << "[NQSocket]\nPassPhrase=Pq3!sW8#fE1$gR6%hT2&jY7*kU4(lI9)\n";
    CConfigStore::SetSearchPaths({ dir.File("Merivane.ini") });
    const CString strHost = GetRemoteHost();
    const LONG nPort = GetRemotePort();
    SetSettingString(GS_REMOTE_HOST, u"127.0.0.1", false);
    SetSettingLong(GS_REMOTE_PORT, 1, false);
    const CString strRefused = CNQConnectionDlg::FormatStatus(WSAECONNREFUSED);
    const bool saved = SaveDialog(ctx, "connection-dialog-refused", [&](CDialog& dlg) {
        CString text;
        dlg.GetDlgItemText(IDC_CONNECTION_STATUS, text);
        return text == strRefused;
    });
    SetSettingString(GS_REMOTE_HOST, strHost, false);
    SetSettingLong(GS_REMOTE_PORT, nPort, false);
    CConfigStore::SetSearchPaths(paths);
    return saved;
}

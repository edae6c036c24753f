// INQConnectionHost: what the server connection dialog asks of the application while it runs.
// The dialog keeps no link of its own: a link deletes itself when its connection closes and the
// application replaces it, so the dialog asks for the current one whenever it needs it.
#pragma once

class CNQSocket;

class INQConnectionHost {
public:
    virtual ~INQConnectionHost() = default;
    // The application's link at this moment (not owned); null while it has none.
    virtual CNQSocket* GetCurrentLink() = 0;
    // Runs the settings dialog modally, without a parent window.
    virtual void RunSettingsDialog() = 0;
    // Server mode was switched off from the dialog: the link that has not been accepted is
    // dropped and nothing more is queued for it. The dialog touches no link afterwards.
    virtual void OnServerModeOff() = 0;
};

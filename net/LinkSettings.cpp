/*
 * Gives the server link its settings. Host, port and trace paths come from the general settings.
 * The pass phrase and the domain are looked up in an INI file, first in the user's configuration
 * directory and then in the system-wide /etc/xdg one.
 */
#include "net/LinkSettings.h"

#include "store/GeneralSettings.h"

#include <cstdlib>
#include <fstream>

// The pass phrase and the domain are not general settings: the link reads them from the
// configuration file itself.
namespace {

// Returns the value of the first name=value line inside [section]. Names are compared exactly,
// with no spaces trimmed. The result is false when the file cannot be opened or has no such line.
bool ReadIniValue(const std::string& path, const std::string& section, const std::string& name, std::string& value)
{
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line, current;
    while (std::getline(in, line)) {
        // Drops a trailing carriage return, so files with Windows line ends still match their
        // section headers and keys.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            current = line.substr(1, line.size() - 2);
            continue;
        }
        size_t eq = line.find('=');
        if (current == section && eq != std::string::npos && line.substr(0, eq) == name) {
            value = line.substr(eq + 1);
            return true;
        }
    }
    return false;
}

bool ReadConfig(const std::string& section, const std::string& name, std::string& value)
{
    std::string user;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        user = xdg;
    else if (const char* home = std::getenv("HOME"))
        user = std::string(home) + "/.config";
    if (!user.empty() && ReadIniValue(user + "/Quendrel/Merivane.ini", section, name, value))
        return true;
    return ReadIniValue("/etc/xdg/Quendrel/Merivane.ini", section, name, value);
}

} // namespace

namespace LinkSettings {

CString GetRemoteHost()
{
    return ::GetRemoteHost();
}

LONG GetRemotePort()
{
    return ::GetRemotePort();
}

CString GetInputTracePath()
{
    return ::GetInputTracePath();
}

CString GetOutputTracePath()
{
    return ::GetOutputTracePath();
}

bool GetPassPhrase(std::string& passPhrase)
{
    return ReadConfig("NQSocket", "PassPhrase", passPhrase);
}

CString GetDomain()
{
    std::string domain;
    return ReadConfig("NQSocket", "Domain", domain) ? CString::FromUtf8(domain) : CString();
}

} // namespace LinkSettings

// The DNS-SD browse of the workstations on the local network, through the Avahi client library:
// every "_workstation._tcp" service announced in the default domain, collected until the daemon
// says it has sent all it knows or a few seconds have passed.
#include "platform/sys/NetworkComputers.h"

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-common/error.h>
#include <avahi-common/simple-watch.h>

#include <algorithm>
#include <chrono>

namespace {

// The longest a browse may take: the network's slow answers are not waited for.
constexpr int kBrowseMilliseconds = 3000;

struct Browse {
    AvahiSimplePoll* poll = nullptr;
    std::vector<CString>* names = nullptr;
    bool failed = false;
    bool done = false;
};

// A workstation's service name is "<host> [<hardware address>]": the computer name is the host.
CString ComputerNameOf(const char* serviceName)
{
    std::string name = serviceName ? serviceName : "";
    const size_t bracket = name.rfind(" [");
    if (bracket != std::string::npos && !name.empty() && name.back() == ']')
        name.erase(bracket);
    return CString::FromUtf8(name);
}

void OnBrowse(AvahiServiceBrowser*, AvahiIfIndex, AvahiProtocol, AvahiBrowserEvent event, const char* name, const char*,
    const char*, AvahiLookupResultFlags, void* userdata)
{
    auto* browse = static_cast<Browse*>(userdata);
    switch (event) {
    case AVAHI_BROWSER_NEW: {
        // The same computer is announced once a network interface and protocol.
        CString computer = ComputerNameOf(name);
        if (!computer.IsEmpty()
            && std::find(browse->names->begin(), browse->names->end(), computer) == browse->names->end())
            browse->names->push_back(computer);
        break;
    }
    case AVAHI_BROWSER_FAILURE:
        browse->failed = true;
        [[fallthrough]];
    case AVAHI_BROWSER_ALL_FOR_NOW:
        browse->done = true;
        avahi_simple_poll_quit(browse->poll);
        break;
    default:
        break;
    }
}

void OnClient(AvahiClient*, AvahiClientState state, void* userdata)
{
    auto* browse = static_cast<Browse*>(userdata);
    if (state == AVAHI_CLIENT_FAILURE) {
        browse->failed = true;
        browse->done = true;
        avahi_simple_poll_quit(browse->poll);
    }
}

class CAvahiComputerLookup : public INetworkComputerLookup {
public:
    bool LookUpComputers(std::vector<CString>& names) override
    {
        names.clear();
        Browse browse;
        browse.names = &names;
        browse.poll = avahi_simple_poll_new();
        if (!browse.poll)
            return false;
        int error = 0;
        // No daemon: the client cannot be made, and the lookup fails.
        AvahiClient* client
            = avahi_client_new(avahi_simple_poll_get(browse.poll), AvahiClientFlags(0), OnClient, &browse, &error);
        AvahiServiceBrowser* browser = nullptr;
        if (client && !browse.failed)
            browser = avahi_service_browser_new(client, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, "_workstation._tcp",
                nullptr, AvahiLookupFlags(0), OnBrowse, &browse);
        if (!browser)
            browse.failed = true;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBrowseMilliseconds);
        while (browser && !browse.done) {
            const auto left
                = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                break;
            if (avahi_simple_poll_iterate(browse.poll, static_cast<int>(left.count())) != 0)
                break;
        }
        if (browser)
            avahi_service_browser_free(browser);
        if (client)
            avahi_client_free(client);
        avahi_simple_poll_free(browse.poll);
        return !browse.failed;
    }
};

INetworkComputerLookup* g_pLookup = nullptr;

} // namespace

INetworkComputerLookup& GetNetworkComputerLookup()
{
    static CAvahiComputerLookup avahi;
    return g_pLookup ? *g_pLookup : avahi;
}

INetworkComputerLookup* SetNetworkComputerLookup(INetworkComputerLookup* pLookup)
{
    INetworkComputerLookup* previous = g_pLookup;
    g_pLookup = pLookup;
    return previous;
}

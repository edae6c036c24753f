// The computers of the local network, for the list of computer names the program offers. The
// lookup sits behind an interface so that tests can give names or a failure; the one in force by
// default browses the workstations announced through DNS-SD (the Avahi daemon).
#pragma once

#include "platform/base/String.h"

#include <vector>

class INetworkComputerLookup {
public:
    virtual ~INetworkComputerLookup() = default;
    // Fills names with the computers found, in the order they were received, each once. False
    // when the lookup could not be done (no daemon answers, the browse failed).
    virtual bool LookUpComputers(std::vector<CString>& names) = 0;
};

// The lookup in force: the installed one, else the DNS-SD browse.
INetworkComputerLookup& GetNetworkComputerLookup();
// Installs a lookup (null: the DNS-SD browse again); returns the one installed before (null for
// the browse). Not owned.
INetworkComputerLookup* SetNetworkComputerLookup(INetworkComputerLookup* pLookup);

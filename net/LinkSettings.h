// The settings the server link reads: the server's host and port, the trace paths, the pass
// phrase and the identity's domain. One place, so that the link does not care where they live.
#pragma once

#include "platform/base/String.h"
#include "platform/base/Types.h"

#include <string>

namespace LinkSettings {

CString GetRemoteHost();
LONG GetRemotePort();
CString GetInputTracePath();
CString GetOutputTracePath();
// The pass phrase ([NQSocket] PassPhrase); false when it is not configured.
bool GetPassPhrase(std::string& passPhrase);
// The domain part of the identity ([NQSocket] Domain); empty when unset.
CString GetDomain();

} // namespace LinkSettings

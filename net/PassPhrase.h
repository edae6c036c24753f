// The server link's pass phrase: where it is configured and the rule it must follow (exactly 32
// printable ASCII characters, the same at both ends). It is never shown, logged or traced.
#pragma once

#include "platform/base/Types.h"

#include <string>

bool IsValidPassPhrase(const std::string& passPhrase);

// Reads [NQSocket] PassPhrase from the configuration store. 0 and the phrase when it is usable;
// otherwise the string-table id of the message that says what is wrong (phrase left empty).
UINT ReadLinkPassPhrase(std::string& passPhrase);

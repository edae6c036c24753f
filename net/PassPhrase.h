// The server link's pass phrase: where it is configured and the rule it must follow (exactly 32
// printable ASCII characters, the same at both ends). It is never shown, logged or traced.
#pragma once

#include "platform/base/String.h"
#include "platform/base/Types.h"

#include <string>

bool IsValidPassPhrase(const std::string& passPhrase);

// Reads [NQSocket] PassPhrase from the configuration store. 0 and the phrase when it is usable;
// otherwise the string-table id of the message that says what is wrong (phrase left empty) and,
// in pFile, the file to mend: the one that holds the unusable phrase, or else the first one read.
UINT ReadLinkPassPhrase(std::string& passPhrase, CString* pFile = nullptr);

// The message of a problem that ReadLinkPassPhrase found, naming the file to mend and the way to
// go on without the server.
CString PassPhraseProblemText(UINT nProblem, const CString& strFile);

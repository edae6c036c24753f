// The rule for the server link's pass phrase: exactly 32 printable ASCII characters.
#pragma once

#include <string>

bool IsValidPassPhrase(const std::string& passPhrase);

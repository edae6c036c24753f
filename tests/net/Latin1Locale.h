// A locale whose character set is ISO-8859-1, made once with localedef under the tests' work
// folder (the machine may have none installed).
#pragma once

#include <string>

namespace nettest {

// The folder to name in LOCPATH for "en_US.ISO-8859-1", or empty when none can be made.
std::string Latin1LocaleDir();

} // namespace nettest

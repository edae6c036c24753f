// The configuration file the application of a test reads: Merivane.ini in the test's folder,
// naming the test's database in [Settings] MainDatabase, followed by the lines given (more
// [Settings] values first, then other sections).
#pragma once

#include "platform/base/String.h"
#include "platform/sys/ConfigStore.h"
#include "tests/support/TestSupport.h"

#include <fstream>
#include <string>

namespace appui {

inline void WriteAppConfig(const testsupport::TempDir& dir, const CString& strConnect, const std::string& lines)
{
    const std::string path = dir.File("Merivane.ini");
    std::ofstream ini(path);
    ini << "[Settings]\nMainDatabase=" << strConnect.ToUtf8() << "\n" << lines;
    ini.close();
    CConfigStore::SetSearchPaths({ path });
}

} // namespace appui

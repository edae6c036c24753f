// libFuzzer target for the server link's receive path (see LinkFeed.h for the input's form).
// Built only with clang and MERIVANE_FUZZ=ON. With LINK_FUZZ_SEEDS set to a folder, it writes
// the sound seeds there and ends, so that a run can start from them.
#include "LinkFeed.h"
#include "platform/net/EventLoop.h"
#include "platform/sys/ConfigStore.h"

#include <cstdlib>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    CEventLoop::Ensure();
    // No user's configuration: the feeder sets the link's pass phrase itself.
    CConfigStore::SetSearchPaths({ "/nonexistent/Merivane.ini" });
    if (const char* folder = std::getenv("LINK_FUZZ_SEEDS")) {
        int n = 0;
        for (const std::string& seed : LinkFeedSeeds())
            std::ofstream(std::string(folder) + "/seed" + std::to_string(n++), std::ios::binary) << seed;
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FeedLink(data, size);
    return 0;
}

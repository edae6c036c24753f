#include "Latin1Locale.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace nettest {

std::string Latin1LocaleDir()
{
    static const std::string made = [] {
        namespace fs = std::filesystem;
        const std::string dir = std::string(TEST_WORK_DIR) + "/locales";
        const std::string name = dir + "/en_US.ISO-8859-1";
        if (fs::exists(name + "/LC_CTYPE"))
            return dir;
        // Made beside and renamed into place, so that test runs at the same time agree.
        std::error_code ec;
        fs::create_directories(dir, ec);
        const std::string scratch = dir + "/make-" + std::to_string(getpid());
        fs::create_directories(scratch, ec);
        const std::string command = "localedef -i en_US -f ISO-8859-1 " + scratch + "/en_US.ISO-8859-1 >/dev/null 2>&1";
        int rc = std::system(command.c_str());
        (void)rc; // localedef reports warnings through its exit code: the files decide
        if (fs::exists(scratch + "/en_US.ISO-8859-1/LC_CTYPE"))
            fs::rename(scratch + "/en_US.ISO-8859-1", name, ec);
        fs::remove_all(scratch, ec);
        return fs::exists(name + "/LC_CTYPE") ? dir : std::string();
    }();
    return made;
}

} // namespace nettest

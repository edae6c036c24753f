// The configuration file of a test: a temporary Merivane.ini that the link reads its pass
// phrase from, in place of the user's own, for the life of the object.
#pragma once

#include "tests/support/TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <string>

// A pass phrase for tests only: 32 printable ASCII characters, written into temporary files.
inline const std::string kTestPassPhrase = "Tq7!xR2#mW9$kL4%vN8&bH3*cJ6(dF1)";

class LinkConfig {
public:
    // body: the file's text, for example "[NQSocket]\nPassPhrase=...\n"; null: no file at all.
    explicit LinkConfig(const char* body)
    {
        const char* old = std::getenv("XDG_CONFIG_HOME");
        m_hadOld = old != nullptr;
        if (old)
            m_old = old;
        std::filesystem::create_directories(m_dir.Path() + "/Quendrel");
        if (body)
            testsupport::WriteFileBytes(m_dir.Path() + "/Quendrel/Merivane.ini", body);
        setenv("XDG_CONFIG_HOME", m_dir.Path().c_str(), 1);
    }
    static LinkConfig WithPassPhrase(const std::string& phrase = kTestPassPhrase)
    {
        return LinkConfig(("[NQSocket]\nPassPhrase=" + phrase + "\n").c_str());
    }
    ~LinkConfig()
    {
        if (m_hadOld)
            setenv("XDG_CONFIG_HOME", m_old.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }

private:
    testsupport::TempDir m_dir;
    std::string m_old;
    bool m_hadOld = false;
};

/*
 * Tests the configuration lookups of the store against ini files: a value is searched in a user
 * file, then a system file, then a built-in default. A file that cannot be read, or that is not a
 * regular file, is skipped without error. The fixture points CConfigStore at two files in a
 * temporary folder, and the helpers read the files again at every lookup, so a test can write a
 * file and see the change straight away. Further tests fix the ini syntax rules, the parsing of
 * numbers and booleans, the XDG path rules and AddTrailingBackslash.
 */
#include "store/Registry.h"
#include "platform/sys/ConfigStore.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Points the configuration store at a user and a system file in a scratch folder.
class Registry : public ::testing::Test {
protected:
    // TearDown clears the list so that this fixture's paths do not reach later tests.
    void SetUp() override { CConfigStore::SetSearchPaths({ User(), System() }); }
    void TearDown() override { CConfigStore::SetSearchPaths({}); }

    std::string User() const { return m_dir.File("user.ini"); }
    std::string System() const { return m_dir.File("system.ini"); }

    testsupport::TempDir m_dir;
};

// The user file wins over the system file, and the system file over the built-in default. CRLF
// line ends, and blanks inside the value, are handled as written.
TEST_F(Registry, ConnectStringFromTheUserFileThenTheSystemFileThenTheDefault)
{
    EXPECT_EQ(GetMainDatabaseConnect(), u"DSN=Halvorn_Merivane"); // neither file exists
    testsupport::WriteFileBytes(System(), "[Settings]\nMainDatabase=DSN=FromSystem\n");
    EXPECT_EQ(GetMainDatabaseConnect(), u"DSN=FromSystem");
    testsupport::WriteFileBytes(
        User(), "[Settings]\r\nOther=1\r\nMainDatabase=Driver=SQLite3;Database=/tmp/a b.db\r\n");
    EXPECT_EQ(GetMainDatabaseConnect(), u"Driver=SQLite3;Database=/tmp/a b.db");
}

TEST_F(Registry, AMissingOrUnreadableFileIsNoError)
{
    ::mkdir(User().c_str(), 0700); // a folder where the user's file should be: it cannot be read as a file
    testsupport::WriteFileBytes(System(), "[Settings]\nMainDatabase=DSN=Sys\n");
    EXPECT_EQ(GetMainDatabaseConnect(), u"DSN=Sys");
    CString untouched = u"kept";
    // A failed read returns FALSE and leaves the output value as it was.
    EXPECT_FALSE(ReadRegistryString(u"Settings", u"Missing", untouched));
    EXPECT_EQ(untouched, u"kept");
    ::rmdir(User().c_str());
}

// Something other than a regular file where a configuration file should be: it gives no values,
// the search goes on to the next file, and standard error names it once, never blocking on a FIFO
// or reading a device without end.
TEST_F(Registry, OnlyRegularFilesAreReadAndTheOthersAreNamedOnce)
{
    // The system file supplies the value that the lookup must fall back to after skipping each
    // kind of non-regular user file.
    testsupport::WriteFileBytes(System(), "[Settings]\nMainDatabase=DSN=Sys\n");
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        { "link to /dev/zero", [](const std::string& path) { ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0); } },
        { "FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); } },
        { "folder", [](const std::string& path) { ASSERT_EQ(::mkdir(path.c_str(), 0700), 0); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const std::string user = dir.File("Merivane.ini");
        c.make(user);
        CConfigStore::SetSearchPaths({ user, System() });
        // A reader that opened the FIFO waiting for a writer gets one that writes nothing;
        // the FIFO is opened once more afterwards so that the writer never waits for ever.
        std::thread writer;
        if (c.name == std::string("FIFO"))
            writer = std::thread([&user] {
                // Opening a FIFO for writing blocks until some reader opens it. Closing it at once
                // gives that reader end of file instead of data.
                const int fd = ::open(user.c_str(), O_WRONLY | O_CLOEXEC);
                if (fd >= 0)
                    ::close(fd);
            });
        testing::internal::CaptureStderr();
        const CString connect = GetMainDatabaseConnect();
        const std::string said = testing::internal::GetCapturedStderr();
        if (writer.joinable()) {
            // This nonblocking read open releases the writer in case the code under test never
            // opened the FIFO, so join cannot hang.
            const int fd = ::open(user.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            writer.join();
            if (fd >= 0)
                ::close(fd);
        }
        EXPECT_EQ(connect, u"DSN=Sys");
        ASSERT_EQ(said, "Merivane: the configuration file " + user + " is not read: it is not a regular file\n");
        // Read again at every look-up, it is not named again.
        testing::internal::CaptureStderr();
        EXPECT_EQ(GetMainDatabaseConnect(), u"DSN=Sys");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
}

TEST_F(Registry, FileRules)
{
    // One user file covers the syntax rules: comment lines starting with ; or #, a section name
    // matched with surrounding blanks and case ignored, keys trimmed and matched without case,
    // quotes that keep inner blanks, and an empty value that falls through to the system file. It
    // also covers the first of two equal keys winning, UTF-8 text coming back as the matching
    // UTF-16 characters, and an = inside a value.
    testsupport::WriteFileBytes(User(),
        "\xEF\xBB\xBF; a comment\n"
        "# another\n"
        "[Views]\n"
        "TAV=1\n"
        "[ settings ]\n"
        "  maindatabase  =  DSN=Spaced  \n"
        "Quoted=\"  two blanks  \"\n"
        "Empty=\n"
        "Twice=first\n"
        "Twice=second\n"
        "Umlaut=Gr\xC3\xBC\xC3\x9F"
        "e\n"
        "[NQSocket]\n"
        "PassPhrase=abc=def\n");
    testsupport::WriteFileBytes(System(), "[Settings]\nEmpty=fromSystem\nTAV=0\n");

    struct Case {
        const char16_t* section;
        const char16_t* name;
        bool bFound;
        const char16_t* value;
    };
    const Case cases[] = {
        { u"Settings", u"MainDatabase", true, u"DSN=Spaced" },
        { u"Settings", u"Quoted", true, u"  two blanks  " },
        { u"Settings", u"Empty", true, u"fromSystem" }, // empty counts as not set
        { u"Settings", u"Twice", true, u"first" },
        { u"Settings", u"Umlaut", true,
            u"Gr\x00fc\x00df"
            u"e" },
        { u"NQSocket", u"PassPhrase", true, u"abc=def" },
        { u"Views", u"TAV", true, u"1" },
        { u"Settings", u"TAV", true, u"0" }, // sections do not mix
        { u"Views", u"MainDatabase", false, u"" },
        { u"Nowhere", u"TAV", false, u"" },
    };
    for (const Case& c : cases) {
        CString value;
        SCOPED_TRACE(testing::Message() << CString(c.section) << "/" << CString(c.name));
        // ReadRegistryString returns a BOOL, so the expected flag is mapped to TRUE or FALSE. Each
        // case starts from a fresh CString, which is why a missing value is expected to be empty.
        EXPECT_EQ(ReadRegistryString(c.section, c.name, value), c.bFound ? TRUE : FALSE);
        EXPECT_EQ(value, c.value);
    }
}

// Values are unsigned 32-bit decimals with blanks trimmed: 4294967295 fits, while 4294967296 and
// -1 count as not found. A non-number in the user file (Word=abc) does not stop the search, which
// goes on to the system file's 77. ReadRegistryBool takes any nonzero number as true (Two=2) and
// leaves the output unchanged when nothing is found.
TEST_F(Registry, NumbersAndBooleansAreDecimalTexts)
{
    testsupport::WriteFileBytes(User(),
        "[Settings]\nPort= 905 \nBig=4294967295\nTooBig=4294967296\nWord=abc\nNeg=-1\n"
        "On=1\nOff=0\nTwo=2\n");
    testsupport::WriteFileBytes(System(), "[Settings]\nWord=77\n");
    struct Case {
        const char16_t* name;
        bool bFound;
        DWORD value;
    };
    const Case cases[] = {
        { u"Port", true, 905 },
        { u"Big", true, 4294967295u },
        { u"TooBig", false, 0 },
        { u"Word", true, 77 },
        { u"Neg", false, 0 },
        { u"Missing", false, 0 },
    };
    for (const Case& c : cases) {
        DWORD value = 0;
        EXPECT_EQ(ReadRegistryDword(u"Settings", c.name, value), c.bFound ? TRUE : FALSE) << CString(c.name);
        EXPECT_EQ(value, c.value) << CString(c.name);
    }
    bool b = false;
    EXPECT_TRUE(ReadRegistryBool(u"Settings", u"On", b));
    EXPECT_TRUE(b);
    EXPECT_TRUE(ReadRegistryBool(u"Settings", u"Off", b));
    EXPECT_FALSE(b);
    EXPECT_TRUE(ReadRegistryBool(u"Settings", u"Two", b));
    EXPECT_TRUE(b);
    b = true;
    EXPECT_FALSE(ReadRegistryBool(u"Settings", u"Missing", b));
    EXPECT_TRUE(b);
}

// With an absolute XDG_CONFIG_HOME the user file lies under it, and the system file sits under
// /etc/xdg. A relative value is ignored, and the user path falls back to HOME/.config. The
// variable is process-wide, so it is restored at the end.
TEST(ConfigStorePaths, FollowTheXdgVariables)
{
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    // The value is copied first because the pointer that getenv returned may no longer be valid
    // once setenv changes the variable.
    std::string saved = oldXdg ? oldXdg : "";
    ::setenv("XDG_CONFIG_HOME", "/srv/conf", 1);
    auto paths = CConfigStore::GetSearchPaths();
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0], "/srv/conf/Quendrel/Merivane.ini");
    EXPECT_EQ(paths[1], "/etc/xdg/Quendrel/Merivane.ini");
    ::setenv("XDG_CONFIG_HOME", "relative", 1); // not absolute: ignored
    paths = CConfigStore::GetSearchPaths();
    EXPECT_EQ(paths[0], std::string(std::getenv("HOME")) + "/.config/Quendrel/Merivane.ini");
    if (oldXdg)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

// A backslash is added only if the result stays within 259 characters: a 258-character path grows
// to 259, while a 259-character one comes back as it is. An empty text stays empty, and a path
// that already ends in a backslash is unchanged.
TEST(AddTrailingBackslash, AppendsOnlyWhereItFits)
{
    const CString long259(u'a', 259);
    const CString long258(u'a', 258);
    struct Case {
        CString in;
        CString out;
    };
    const Case cases[] = {
        { u"C:\\Temp", u"C:\\Temp\\" },
        { u"C:\\Temp\\", u"C:\\Temp\\" },
        { u"", u"" },
        { long259, long259 },
        { long258, long258 + u"\\" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(AddTrailingBackslash(c.in), c.out) << c.in;
}

} // namespace

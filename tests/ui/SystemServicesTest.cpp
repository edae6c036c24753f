// The layer's services from the program's own path: the version block, the help file's path,
// and starting another program.
#include "platform/sys/FileVersion.h"
#include "platform/sys/ModuleFileName.h"
#include "platform/sys/Process.h"
#include "platform/ui/WinApp.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A version block as the build embeds it: 92 bytes, key, signature, version 5.6.1.1.
std::string Block(DWORD signature = VS_FFI_SIGNATURE)
{
    // The block follows the VS_VERSIONINFO layout in little-endian order: a total length of 92 at
    // offset 0, a value length of 52 (the size of VS_FIXEDFILEINFO) at offset 2, and the UTF-16
    // key from offset 6, whose high bytes stay zero from the initial fill. The fixed info starts
    // at 40 with the signature, and 40 + 52 = 92.
    std::string b(92, '\0');
    auto put16 = [&](size_t at, unsigned v) { b[at] = char(v & 0xFF), b[at + 1] = char(v >> 8); };
    auto put32 = [&](size_t at, DWORD v) { put16(at, v & 0xFFFF), put16(at + 2, v >> 16); };
    put16(0, 92);
    put16(2, 52);
    const char* key = "VS_VERSION_INFO";
    for (size_t i = 0; i < std::strlen(key); ++i)
        b[6 + 2 * i] = key[i];
    put32(40, signature);
    // The file version's high word is 5 and its low word is 6, giving 5.6; the next word holds
    // 1.1.
    put32(48, (5u << 16) | 6u);
    put32(52, (1u << 16) | 1u);
    return b;
}

TEST(FileVersionTest, TheBlockIsFoundWhereverItLies)
{
    testsupport::TempDir dir;
    const struct {
        const char* name;
        std::string bytes;
        bool found;
    } cases[] = {
        { "at the start", Block() + std::string(100, 'x'), true },
        // A key without its header and signature first, as the reading code's own constant.
        { "after a stray key", std::string("V\0S\0_\0V\0E\0R\0", 12) + std::string(30, '\0') + Block(), true },
        { "across a read boundary", std::string((1 << 20) - 50, 'y') + Block(), true },
        { "bad signature", Block(0x12345678), false },
        { "cut short", Block().substr(0, 80), false },
        { "none", std::string(4000, 'z'), false },
    };
    for (const auto& c : cases) {
        const std::string path = dir.File("program");
        testsupport::WriteFileBytes(path, c.bytes);
        const CString file = CString::FromUtf8(path);
        // The handle is preset to 7 to show that the call writes 0 into it.
        DWORD handle = 7;
        const DWORD size = GetFileVersionInfoSize(file, &handle);
        EXPECT_EQ(handle, 0u);
        // The size reported is the block's own 92-byte length. "cut short" has only 80 of those
        // bytes, so it reports 0.
        EXPECT_EQ(size, c.found ? 92u : 0u) << c.name;
        if (!c.found)
            continue;
        std::vector<BYTE> data(size);
        ASSERT_TRUE(GetFileVersionInfo(file, 0, size, data.data()));
        LPVOID value = nullptr;
        UINT length = 0;
        // The root query "\\" yields the fixed info; the block carries no StringFileInfo, so that
        // query fails.
        ASSERT_TRUE(VerQueryValue(data.data(), u"\\", &value, &length));
        EXPECT_EQ(length, sizeof(VS_FIXEDFILEINFO));
        const auto* info = static_cast<const VS_FIXEDFILEINFO*>(value);
        EXPECT_EQ(info->dwFileVersionMS, (5u << 16) | 6u);
        EXPECT_EQ(info->dwFileVersionLS, (1u << 16) | 1u);
        EXPECT_FALSE(VerQueryValue(data.data(), u"\\StringFileInfo", &value, &length));
    }
    // A missing file gives 0, and a null handle pointer is accepted.
    EXPECT_EQ(GetFileVersionInfoSize(u"/nonexistent/program", nullptr), 0u);
}

TEST(ModuleFileNameTest, ThePathIsCutToTheBuffer)
{
    SetModuleFileNameOverride(u"/opt/merivane/merivane");
    TCHAR buffer[8];
    // A buffer of 8 holds 7 characters plus the terminator, so "/opt/me" is copied and 7 is
    // returned.
    EXPECT_EQ(GetModuleFileName(nullptr, buffer, 8), 7u);
    EXPECT_EQ(CString(buffer), CString(u"/opt/me"));
    // An empty CString clears the override, so the real path of the running test binary is
    // returned, ending in "test_ui".
    SetModuleFileNameOverride(CString());
    TCHAR full[260];
    EXPECT_GT(GetModuleFileName(nullptr, full, 260), 0u);
    EXPECT_EQ(CString(full).Find(u"test_ui"), CString(full).GetLength() - 7);
}

TEST(HelpFilePathTest, TheProgramsExtensionBecomesHlp)
{
    const struct {
        const char16_t* program;
        const char16_t* help;
    } cases[] = {
        { u"/opt/merivane/merivane", u"/opt/merivane/merivane.HLP" },
        { u"/opt/my.tools/merivane", u"/opt/my.tools/merivane.HLP" },
        { u"/opt/merivane/merivane.release.v5", u"/opt/merivane/merivane.release.HLP" },
        { u"/opt/merivane/merivane.exe", u"/opt/merivane/merivane.HLP" },
    };
    // Only the last path component's final extension becomes .HLP. A dot in a directory is ignored
    // and .HLP is appended, and "release.v5" loses only ".v5".
    for (const auto& c : cases)
        EXPECT_EQ(CWinApp::MakeHelpFilePath(c.program), CString(c.help));
}

TEST(ProcessTest, ProgramsStartWithoutAShell)
{
    // The arguments reach `true` as plain strings; through a shell, "; exit 1" would change the
    // exit status.
    EXPECT_TRUE(StartDetachedProcess(u"true", { u"; exit 1", u"$(false)" }));
    EXPECT_FALSE(StartDetachedProcess(u"no-such-program-of-merivane", {}));
}

} // namespace

/*
 * Tests the zip reader API, which opens an archive from a path, a descriptor or memory. The API
 * lists, finds and extracts entries to files, folders, descriptors or memory pieces, and reports
 * errors through result codes. Most archives come from this project's writer in memory. Others
 * come from Python's zipfile module and the zip program, or are the writer's output with header
 * bytes edited at the offsets the ZIP format defines. When a call returns no code, the result is
 * read back through ZipReaderFormatResult with ZIPRES_LAST. Later tests cover refused paths and
 * links, damaged and truncated archives, and seeded random damage that must never crash or hang.
 */
#include "utils/ZipReaderApi.h"

#include "platform/base/String.h"
#include "platform/sys/FileDescriptor.h"
#include "tests/utils/ZipTestHelpers.h"
#include "utils/ZipTime.h"
#include "utils/ZipWriterApi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// The API takes every location as an INT_PTR, so a UTF-16 path is passed as its pointer value.
INT_PTR Loc(const char16_t* text)
{
    return reinterpret_cast<INT_PTR>(text);
}

// Passes the address of the string's bytes; the string must outlive the call that reads them.
INT_PTR Loc(const std::string& bytes)
{
    return reinterpret_cast<INT_PTR>(bytes.data());
}

// UTF-8 to UTF-16 through CString, for paths and names given to the API.
std::u16string W(const std::string& utf8)
{
    return CString::FromUtf8(utf8).Str();
}

std::string Text(size_t n, unsigned seed = 1)
{
    std::mt19937 rng(seed);
    // Six words, one of them ending in a line break, picked by rng() % 6.
    static const char* words[] = { "one ", "two ", "three ", "four\n", "five ", "six " };
    std::string s;
    while (s.size() < n)
        s += words[rng() % 6];
    s.resize(n);
    return s;
}

std::string Random(size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (auto& c : s)
        c = static_cast<char>(rng());
    return s;
}

// Runs in a fresh current folder for the test's life: extraction writes relative to it.
class InFolder {
public:
    // Creates a "work" folder inside a fresh temporary folder and makes it current. The destructor
    // restores the earlier current folder.
    InFolder()
        : m_old(std::filesystem::current_path())
    {
        std::filesystem::create_directories(m_dir.Path() + "/work");
        std::filesystem::current_path(m_dir.Path() + "/work");
    }
    // Restoring runs before the members are destroyed, so the process has left the temporary
    // folder before TempDir removes it.
    ~InFolder() { std::filesystem::current_path(m_old); }
    std::string Work() const { return m_dir.Path() + "/work"; }
    std::string Outside() const { return m_dir.Path(); }

private:
    // Declared before m_old, so it exists before the constructor body uses its path and is
    // destroyed last.
    testsupport::TempDir m_dir;
    std::filesystem::path m_old;
};

// An archive made by this project's writer, in memory.
std::string WriterArchive(const std::vector<std::pair<std::u16string, std::string>>& entries)
{
    ZipHandle* h = ZipWriterCreate(0, 1024, ZIPLOC_MEMORY);
    EXPECT_NE(h, nullptr);
    for (const auto& [name, data] : entries) {
        // A name ending in '/' is added as a folder entry with no data.
        if (!name.empty() && name.back() == u'/')
            EXPECT_EQ(ZipWriterAdd(h, name.c_str(), 0, 0, ZIPLOC_FOLDER, 6), ZIPRES_SUCCESS);
        else
            EXPECT_EQ(ZipWriterAdd(h, name.c_str(), Loc(data), static_cast<DWORD>(data.size()), ZIPLOC_MEMORY, 6),
                ZIPRES_SUCCESS);
    }
    void* image = nullptr;
    DWORD length = 0;
    // The image belongs to the writer. It is copied into bytes before ZipWriterClose and not used
    // after it.
    EXPECT_EQ(ZipWriterGetMemory(h, &image, &length), ZIPRES_SUCCESS);
    std::string bytes(static_cast<const char*>(image), length);
    ZipWriterClose(h);
    return bytes;
}

// The whole entry through memory extraction in pieces of the given size.
DWORD ExtractAll(ZipHandle* h, LONG index, std::string& out, DWORD piece = 5000)
{
    // The block is allocated once, and each MORE result appends the whole block to out.
    out.clear();
    std::vector<char> block(piece);
    DWORD r;
    // Any result other than ZIPRES_MORE ends the loop and is returned, and no data is appended for
    // it. For 100,000 bytes in 777-byte pieces, 129 pieces give 100,233 bytes, which the caller
    // trims to 100,000.
    while ((r = ZipReaderExtract(h, index, reinterpret_cast<INT_PTR>(block.data()), piece, ZIPLOC_MEMORY))
        == ZIPRES_MORE) {
        // The count delivered is not returned; it is min(piece, left), so only the last piece is
        // short. Take the whole block and trim at the end by the entry's size.
        out.append(block.data(), piece);
    }
    return r;
}

std::string ReadEntry(ZipHandle* h, LONG index)
{
    ZipEntryInfoA info;
    EXPECT_EQ(ZipReaderGetEntryA(h, index, &info), ZIPRES_SUCCESS);
    std::string out;
    EXPECT_EQ(ExtractAll(h, index, out), ZIPRES_SUCCESS);
    // Trims the unused tail of the last piece, using the entry's uncompressed size.
    out.resize(static_cast<size_t>(info.uncompressedSize));
    return out;
}

bool RunPython(const std::string& script, const std::vector<std::string>& args)
{
    // python3 -c runs the script, and the extra arguments reach it as sys.argv[1] onwards. Only an
    // exit status of 0 counts as success.
    std::vector<std::string> all = { "-c", script };
    all.insert(all.end(), args.begin(), args.end());
    return testsupport::RunProgram("/usr/bin/python3", all) == 0;
}

TEST(ZipReader, ReadsBackWhatTheWriterWrote)
{
    testsupport::TempDir dir;
    const std::string text = Text(150000);
    const std::string bin = Random(70000, 3);
    testsupport::WriteFileBytes(dir.File("text.txt"), text);
    // Times in Unix seconds, set on the source file so that the reader can be checked for passing
    // them through.
    const LONGLONG write = 1600000000, access = 1650000000;
    const int fd = FdOpenRead(CString::FromUtf8(dir.File("text.txt")));
    // FdSetTimes takes the access time before the write time.
    ASSERT_TRUE(FdSetTimes(fd, access, write));
    FdClose(fd);

    const std::string path = dir.File("round.zip");
    ZipHandle* w = ZipWriterCreate(Loc(W(path).c_str()), 0, ZIPLOC_FILENAME);
    ASSERT_NE(w, nullptr);
    // The first entry is read from a file path at level 8, so its times come from that file.
    ASSERT_EQ(
        ZipWriterAdd(w, u"text.txt", Loc(W(dir.File("text.txt")).c_str()), 0, ZIPLOC_FILENAME, 8), ZIPRES_SUCCESS);
    ASSERT_EQ(ZipWriterAdd(w, u"data/random.bin", Loc(bin), static_cast<DWORD>(bin.size()), ZIPLOC_MEMORY, 1),
        ZIPRES_SUCCESS);
    ASSERT_EQ(ZipWriterAdd(w, u"data/copy.zip", Loc(text), static_cast<DWORD>(text.size()), ZIPLOC_MEMORY, 6),
        ZIPRES_SUCCESS);
    // A folder added as "empty" is listed back as "empty/".
    ASSERT_EQ(ZipWriterAdd(w, u"empty", 0, 0, ZIPLOC_FOLDER, 6), ZIPRES_SUCCESS);
    // Only the first 10 bytes of text, stored under a name with a non-ASCII letter that must come
    // back as the same UTF-16.
    ASSERT_EQ(ZipWriterAdd(w, u"caf\u00e9.txt", Loc(text), 10, ZIPLOC_MEMORY, 6), ZIPRES_SUCCESS);
    ASSERT_EQ(ZipWriterClose(w), ZIPRES_SUCCESS);

    ZipHandle* h = ZipReaderOpen(Loc(W(path).c_str()), 0, ZIPLOC_FILENAME);
    ASSERT_NE(h, nullptr);
    // A handle knows its kind: a reader handle is not taken for a writer handle.
    EXPECT_TRUE(ZipReaderIsHandle(h));
    EXPECT_FALSE(ZipWriterIsHandle(h));
    ZipEntryInfo whole;
    // Index -1 describes the whole archive: index holds the entry count, here 5, and the name is
    // empty.
    ASSERT_EQ(ZipReaderGetEntry(h, -1, &whole), ZIPRES_SUCCESS);
    EXPECT_EQ(whole.index, 5);
    EXPECT_EQ(whole.name[0], 0);

    ZipEntryInfo info;
    ASSERT_EQ(ZipReaderGetEntry(h, 0, &info), ZIPRES_SUCCESS);
    EXPECT_EQ(CString(info.name), u"text.txt");
    EXPECT_EQ(info.uncompressedSize, 150000);
    EXPECT_EQ(info.attributes, ZIPATTR_NORMAL);
    // Times from the local time block: write, access and creation.
    EXPECT_EQ(ZipFileTimeToUnix(info.writeTime), write);
    EXPECT_EQ(ZipFileTimeToUnix(info.accessTime), access);
    EXPECT_EQ(ReadEntry(h, 0), text);
    EXPECT_EQ(ReadEntry(h, 1), bin);
    EXPECT_EQ(ReadEntry(h, 2), text);
    ASSERT_EQ(ZipReaderGetEntry(h, 3, &info), ZIPRES_SUCCESS);
    EXPECT_EQ(CString(info.name), u"empty/");
    EXPECT_EQ(info.attributes, ZIPATTR_NORMAL | ZIPATTR_DIRECTORY);
    ASSERT_EQ(ZipReaderGetEntry(h, 4, &info), ZIPRES_SUCCESS);
    EXPECT_EQ(CString(info.name), u"caf\u00e9.txt");
    // An index equal to the count is past the end.
    EXPECT_EQ(ZipReaderGetEntry(h, 5, &info), ZIPRES_ARGUMENTS);
    EXPECT_EQ(ZipReaderClose(h), ZIPRES_SUCCESS);
}

TEST(ZipReader, ArchivesOfOtherToolsOpenListAndExtract)
{
    testsupport::TempDir dir;
    const std::string text = Text(40000, 2);
    testsupport::WriteFileBytes(dir.File("text.txt"), text);
    testsupport::WriteFileBytes(dir.File("small.txt"), "small\n");

    // The script builds four archives. The stored one holds a folder, the deflated one a nested
    // file, and one has an archive comment after its end record. The fourth is that commented
    // archive behind 1,002 bytes of other data.
    const char* script = R"(
import sys, zipfile
src, out = sys.argv[1], sys.argv[2]
data = open(src, 'rb').read()
with zipfile.ZipFile(out + '/stored.zip', 'w', zipfile.ZIP_STORED) as z:
    z.writestr('readme.txt', data)
    z.writestr('folder/', b'')
with zipfile.ZipFile(out + '/deflated.zip', 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('readme.txt', data)
    z.writestr('sub/inner.txt', b'inner')
with zipfile.ZipFile(out + '/commented.zip', 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('readme.txt', data)
    z.comment = b'an archive comment'
with open(out + '/prefixed.zip', 'wb') as f:
    f.write(b'MZ' + b'\0' * 1000)
    f.write(open(out + '/commented.zip', 'rb').read())
)";
    // Fails rather than skips if python3 is not installed at /usr/bin.
    ASSERT_TRUE(RunPython(script, { dir.File("text.txt"), dir.Path() }));
    // zip writing through data descriptors, and streaming to its standard output.
    ASSERT_EQ(
        testsupport::RunProgram("/usr/bin/zip",
            { "-q", "-j", "-fd", "-fz-", dir.File("descriptors.zip"), dir.File("text.txt"), dir.File("small.txt") }),
        0);

    struct Row {
        const char* file;
        const char* name;
        std::string data;
        LONG count;
    };
    // Each row names an archive, an entry to find in it, that entry's bytes and the archive's
    // entry count.
    const Row rows[] = {
        { "stored.zip", "readme.txt", text, 2 },
        { "deflated.zip", "readme.txt", text, 2 },
        { "deflated.zip", "sub/inner.txt", "inner", 2 },
        { "commented.zip", "readme.txt", text, 1 },
        { "prefixed.zip", "readme.txt", text, 1 },
        { "descriptors.zip", "text.txt", text, 2 },
        { "descriptors.zip", "small.txt", "small\n", 2 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.file) + " " + row.name);
        const std::string bytes = testsupport::ReadFileBytes(dir.File(row.file));
        // The same archive from a file, a descriptor and memory.
        const int fd = FdOpenRead(CString::FromUtf8(dir.File(row.file)));
        ASSERT_GE(fd, 0);
        ZipHandle* handles[] = {
            ZipReaderOpen(Loc(W(dir.File(row.file)).c_str()), 0, ZIPLOC_FILENAME),
            ZipReaderOpen(fd, 0, ZIPLOC_HANDLE),
            ZipReaderOpen(Loc(bytes), static_cast<DWORD>(bytes.size()), ZIPLOC_MEMORY),
        };
        FdClose(fd);
        for (ZipHandle* h : handles) {
            ASSERT_NE(h, nullptr);
            ZipEntryInfoA whole;
            ASSERT_EQ(ZipReaderGetEntryA(h, -1, &whole), ZIPRES_SUCCESS);
            EXPECT_EQ(whole.index, row.count);
            LONG index = -1;
            ZipEntryInfo info;
            // A case-sensitive find that gives both the index and the entry's information.
            ASSERT_EQ(ZipReaderFind(h, W(row.name).c_str(), false, &index, &info), ZIPRES_SUCCESS);
            EXPECT_EQ(info.uncompressedSize, static_cast<LONG>(row.data.size()));
            EXPECT_EQ(ReadEntry(h, index), row.data);
            EXPECT_EQ(ZipReaderClose(h), ZIPRES_SUCCESS);
        }
    }
}

TEST(ZipReader, ExtractsToFilesFoldersAndDescriptors)
{
    InFolder folder;
    const std::string text = Text(60000, 4);
    const std::string archive = WriterArchive({ { u"docs/", "" }, { u"docs/guide.txt", text }, { u"top.txt", "top" } });
    ZipHandle* h = ZipReaderOpen(Loc(archive), static_cast<DWORD>(archive.size()), ZIPLOC_MEMORY);
    ASSERT_NE(h, nullptr);
    // A folder entry is made under its own name, "docs"; the target given is not used.
    EXPECT_EQ(ZipReaderExtract(h, 0, Loc(u"ignored"), 0, ZIPLOC_FILENAME), ZIPRES_SUCCESS);
    EXPECT_TRUE(std::filesystem::is_directory("docs"));
    // The folder chain of the target is made.
    EXPECT_EQ(ZipReaderExtract(h, 1, Loc(u"out/deep\\guide.txt"), 0, ZIPLOC_FILENAME), ZIPRES_SUCCESS);
    EXPECT_EQ(testsupport::ReadFileBytes("out/deep/guide.txt"), text);
    // To an open descriptor, which stays open.
    const int fd = FdCreateWrite(u"by-descriptor.txt", false);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(ZipReaderExtract(h, 2, fd, 0, ZIPLOC_HANDLE), ZIPRES_SUCCESS);
    // A second extraction to the same descriptor appends, since the file ends up "toptop". The
    // descriptor remains valid after each call.
    EXPECT_EQ(ZipReaderExtract(h, 2, fd, 0, ZIPLOC_HANDLE), ZIPRES_SUCCESS);
    EXPECT_TRUE(FdIsValid(fd));
    FdClose(fd);
    EXPECT_EQ(testsupport::ReadFileBytes("by-descriptor.txt"), "toptop");
    // An invalid descriptor fails as a creation error, not an argument error.
    EXPECT_EQ(ZipReaderExtract(h, 2, -1, 0, ZIPLOC_HANDLE), ZIPRES_CREATE);
    EXPECT_EQ(ZipReaderClose(h), ZIPRES_SUCCESS);
}

TEST(ZipReader, MemoryExtractionInPieces)
{
    const std::string hundred = Text(100, 5);
    const std::string big = Text(100000, 6);
    const std::string archive = WriterArchive({ { u"hundred.txt", hundred }, { u"big.txt", big } });
    ZipHandle* h = ZipReaderOpen(Loc(archive), static_cast<DWORD>(archive.size()), ZIPLOC_MEMORY);
    ASSERT_NE(h, nullptr);

    std::string block(1000, '#');
    // A 100-byte entry in a 1000-byte block returns MORE after writing 100 bytes, leaving the
    // other 900 as they were. Only the next call reports SUCCESS.
    EXPECT_EQ(ZipReaderExtract(h, 0, Loc(block), 1000, ZIPLOC_MEMORY), ZIPRES_MORE);
    EXPECT_EQ(block.substr(0, 100), hundred);
    EXPECT_EQ(block.substr(100), std::string(900, '#'));
    char message[64];
    // ZIPRES_LAST formats the result of the most recent call, here the MORE above.
    ZipReaderFormatResult(ZIPRES_LAST, message, sizeof message);
    EXPECT_STREQ(message, "Still more data to unzip");
    EXPECT_EQ(ZipReaderExtract(h, 0, Loc(block), 1000, ZIPLOC_MEMORY), ZIPRES_SUCCESS);

    // Small pieces of a deflated entry join to the whole.
    std::string out;
    EXPECT_EQ(ExtractAll(h, 1, out, 777), ZIPRES_SUCCESS);
    out.resize(big.size());
    EXPECT_EQ(out, big);

    // Anything else in between abandons the entry; the next piece starts at its first byte.
    std::string piece(10, '\0');
    // Successive calls for the same entry continue where the last one stopped: the second piece is
    // bytes 10 to 19.
    EXPECT_EQ(ZipReaderExtract(h, 1, Loc(piece), 10, ZIPLOC_MEMORY), ZIPRES_MORE);
    EXPECT_EQ(ZipReaderExtract(h, 1, Loc(piece), 10, ZIPLOC_MEMORY), ZIPRES_MORE);
    EXPECT_EQ(piece, big.substr(10, 10));
    ZipEntryInfoA info;
    // Any other call in between resets the entry, so extraction starts again at byte 0.
    EXPECT_EQ(ZipReaderGetEntryA(h, 0, &info), ZIPRES_SUCCESS);
    EXPECT_EQ(ZipReaderExtract(h, 1, Loc(piece), 10, ZIPLOC_MEMORY), ZIPRES_MORE);
    EXPECT_EQ(piece, big.substr(0, 10));
    EXPECT_EQ(ZipReaderClose(h), ZIPRES_SUCCESS);
}

TEST(ZipReader, FindWithAndWithoutCase)
{
    const std::string archive
        = WriterArchive({ { u"first.txt", "1" }, { u"readme.txt", "read me" }, { u"last", "z" } });
    ZipHandle* h = ZipReaderOpen(Loc(archive), static_cast<DWORD>(archive.size()), ZIPLOC_MEMORY);
    ASSERT_NE(h, nullptr);
    LONG index = 99;
    ZipEntryInfoA info;
    // Case-insensitive find: "ReadMe.TXT" matches "readme.txt" at index 1, and the stored spelling
    // is what info returns.
    EXPECT_EQ(ZipReaderFindA(h, u"ReadMe.TXT", true, &index, &info), ZIPRES_SUCCESS);
    EXPECT_EQ(index, 1);
    EXPECT_STREQ(info.name, "readme.txt");
    EXPECT_EQ(info.uncompressedSize, 7);

    // Fills info with a pattern so that the not-found result can be seen to clear the index, the
    // name and the size.
    std::memset(static_cast<void*>(&info), 0x55, sizeof info);
    EXPECT_EQ(ZipReaderFindA(h, u"ReadMe.TXT", false, &index, &info), ZIPRES_NOT_FOUND);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(info.index, -1);
    EXPECT_EQ(info.name[0], 0);
    EXPECT_EQ(info.uncompressedSize, 0);

    ZipEntryInfo wide;
    // The index pointer may be null, but the information pointer may not.
    EXPECT_EQ(ZipReaderFind(h, u"last", false, nullptr, &wide), ZIPRES_SUCCESS);
    EXPECT_EQ(CString(wide.name), u"last");
    EXPECT_EQ(ZipReaderFind(h, u"last", false, &index, nullptr), ZIPRES_ARGUMENTS);
    EXPECT_EQ(ZipReaderFind(h, nullptr, false, &index, &wide), ZIPRES_ARGUMENTS);
    // A 256-character name is simply not found, rather than refused as an argument.
    const std::u16string longName(256, u'a');
    EXPECT_EQ(ZipReaderFind(h, longName.c_str(), false, &index, &wide), ZIPRES_NOT_FOUND);
    EXPECT_EQ(ZipReaderClose(h), ZIPRES_SUCCESS);
}

TEST(ZipReader, PathsThatWouldLeaveTheFolderAreRefused)
{
    InFolder folder;
    // Placeholder names are chosen so that each hostile name below has the same length. Editing
    // the bytes then leaves every length field in the headers valid. "C:x/" needs no edit.
    std::string archive = WriterArchive({ { u"a.txt", "payload" }, { u"xx/x/", "" }, { u"xxxxx/", "" }, { u"ok/", "" },
        { u"C:x/", "" }, { u"xx\\x/", "" } });
    // Rename the folder entries to hostile names of the same length, in both headers.
    auto rename = [&](const std::string& from, const std::string& to) {
        // Replaces every occurrence, so the name changes in both the local and the central header.
        // The search resumes after each replacement.
        for (size_t p = 0; (p = archive.find(from, p)) != std::string::npos; p += to.size())
            archive.replace(p, from.size(), to);
    };
    rename("xx/x/", "../x/");
    rename("xxxxx/", "/tmpx/");
    rename("xx\\x/", "\\abs/");
    ZipHandle* h = ZipReaderOpen(Loc(archive), static_cast<DWORD>(archive.size()), ZIPLOC_MEMORY);
    ASSERT_NE(h, nullptr);
    struct Row {
        const char16_t* target;
        DWORD result;
    };
    // Parent steps, absolute paths in either separator, a drive prefix and an empty path are all
    // refused. Two dots inside a file name are allowed.
    const Row targets[] = {
        { u"../x/evil.txt", ZIPRES_ARGUMENTS },
        { u"..\\x\\evil.txt", ZIPRES_ARGUMENTS },
        { u"sub/../../evil.txt", ZIPRES_ARGUMENTS },
        { u"..", ZIPRES_ARGUMENTS },
        { u"/tmp/evil.txt", ZIPRES_ARGUMENTS },
        { u"\\evil.txt", ZIPRES_ARGUMENTS },
        { u"C:evil.txt", ZIPRES_ARGUMENTS },
        { u"", ZIPRES_ARGUMENTS },
        { u"fine/..name.txt", ZIPRES_SUCCESS },
    };
    for (const Row& row : targets)
        EXPECT_EQ(ZipReaderExtract(h, 0, Loc(row.target), 0, ZIPLOC_FILENAME), row.result) << CString(row.target);
    EXPECT_EQ(testsupport::ReadFileBytes("fine/..name.txt"), "payload");
    // The folder entries with hostile names, ../x/, /tmpx/, C:x/ and \abs/, fail as creation
    // errors. The folder entry ok/ is made.
    for (LONG folderEntry : { 1, 2, 4, 5 })
        EXPECT_EQ(ZipReaderExtract(h, folderEntry, Loc(u"x"), 0, ZIPLOC_FILENAME), ZIPRES_CREATE) << folderEntry;
    EXPECT_EQ(ZipReaderExtract(h, 3, Loc(u"x"), 0, ZIPLOC_FILENAME), ZIPRES_SUCCESS);
    EXPECT_EQ(ZipReaderClose(h), ZIPRES_SUCCESS);

    // Nothing appeared outside the work folder, and inside only what was allowed.
    std::vector<std::string> outside;
    for (const auto& e : std::filesystem::directory_iterator(folder.Outside()))
        outside.push_back(e.path().filename().string());
    // The outside folder holds only "work", so no parent step escaped.
    EXPECT_EQ(outside, std::vector<std::string> { "work" });
    EXPECT_FALSE(std::filesystem::exists("/tmpx"));
    std::vector<std::string> inside;
    for (const auto& e : std::filesystem::directory_iterator(folder.Work()))
        inside.push_back(e.path().filename().string());
    // Directory iteration order is unspecified, so the names are sorted before comparing.
    std::sort(inside.begin(), inside.end());
    EXPECT_EQ(inside, (std::vector<std::string> { "fine", "ok" }));
}

TEST(ZipReader, ALinkAtTheTargetIsNotFollowed)
{
    InFolder folder;
    const std::string victim = folder.Outside() + "/victim.txt";
    testsupport::WriteFileBytes(victim, "keep me");
    // A link in the work folder pointing at a file outside it.
    std::filesystem::create_symlink(victim, "link.txt");
    const std::string archive = WriterArchive({ { u"a.txt", "overwritten?" } });
    ZipHandle* h = ZipReaderOpen(Loc(archive), static_cast<DWORD>(archive.size()), ZIPLOC_MEMORY);
    ASSERT_NE(h, nullptr);
    // Extraction onto the link fails as a creation error, and the file behind it is not touched.
    EXPECT_EQ(ZipReaderExtract(h, 0, Loc(u"link.txt"), 0, ZIPLOC_FILENAME), ZIPRES_CREATE);
    EXPECT_EQ(testsupport::ReadFileBytes(victim), "keep me");
    EXPECT_EQ(ZipReaderClose(h), ZIPRES_SUCCESS);
}

TEST(ZipReader, NoLinkIsFollowedAtAnyLevelOfThePath)
{
    InFolder folder;
    const std::string outside = folder.Outside() + "/outside";
    std::filesystem::create_directories(outside);
    std::filesystem::create_directories("real/inner");
    std::filesystem::create_directories("kept");
    // Both links lead to the same outside folder, one from the work folder and one from two levels
    // down. Link targets are relative to the folder holding the link.
    std::filesystem::create_directory_symlink("../outside", "link");
    std::filesystem::create_directory_symlink("../../outside", "real/deep");
    // A link that stays inside is no real folder of the path either.
    std::filesystem::create_directory_symlink("kept", "alias");
    const std::string archive = WriterArchive(
        { { u"payload.txt", "escaped?" }, { u"link/made/", "" }, { u"real/deep/made/", "" }, { u"alias/made/", "" } });
    ZipHandle* h = ZipReaderOpen(Loc(archive), static_cast<DWORD>(archive.size()), ZIPLOC_MEMORY);
    ASSERT_NE(h, nullptr);
    // Each target passes through a link somewhere in its path, including after a parent step that
    // stays inside. Any result but success is accepted.
    for (const char16_t* target : { u"link/evil.txt", u"link/new/evil.txt", u"real/deep/evil.txt",
             u"real/deep/new/evil.txt", u"alias/evil.txt", u"real/../link/evil.txt" })
        EXPECT_NE(ZipReaderExtract(h, 0, Loc(target), 0, ZIPLOC_FILENAME), ZIPRES_SUCCESS) << CString(target);
    // Folder entries whose path runs through a link are refused as creation errors.
    for (LONG folderEntry : { 1, 2, 3 })
        EXPECT_EQ(ZipReaderExtract(h, folderEntry, Loc(u"x"), 0, ZIPLOC_FILENAME), ZIPRES_CREATE) << folderEntry;
    // Real folders still take their files.
    EXPECT_EQ(ZipReaderExtract(h, 0, Loc(u"real/inner/fine.txt"), 0, ZIPLOC_FILENAME), ZIPRES_SUCCESS);
    EXPECT_EQ(testsupport::ReadFileBytes("real/inner/fine.txt"), "escaped?");
    EXPECT_EQ(ZipReaderClose(h), ZIPRES_SUCCESS);

    // Nothing was written through any link, inside or outside.
    EXPECT_TRUE(std::filesystem::is_empty(outside));
    EXPECT_TRUE(std::filesystem::is_empty("kept"));
}

TEST(ZipReader, EntriesWithoutAUnixModeShowAsReadOnlyAndAreCreatedWritable)
{
    InFolder folder;
    std::string archive = WriterArchive({ { u"plain.txt", "text" } });
    ziptest::RawArchive raw = ziptest::ParseArchive(archive);
    ASSERT_TRUE(raw.ok);
    // External attributes 0x00000020 (archive bit, no Unix mode) in the central record.
    const size_t central = raw.directoryOffset;
    // Offset 38 of a central record is the 32-bit external attributes. With 0x20 in the low byte
    // and zero in the upper 16 bits, no Unix mode is present.
    archive[central + 38] = 0x20;
    archive[central + 39] = archive[central + 40] = archive[central + 41] = 0;
    ZipHandle* h = ZipReaderOpen(Loc(archive), static_cast<DWORD>(archive.size()), ZIPLOC_MEMORY);
    ASSERT_NE(h, nullptr);
    ZipEntryInfoA info;
    ASSERT_EQ(ZipReaderGetEntryA(h, 0, &info), ZIPRES_SUCCESS);
    // With no Unix mode the reader reports read-only together with the archive bit.
    EXPECT_EQ(info.attributes, ZIPATTR_NORMAL | ZIPATTR_ARCHIVE | ZIPATTR_READONLY);
    ASSERT_EQ(ZipReaderExtract(h, 0, Loc(u"plain.txt"), 0, ZIPLOC_FILENAME), ZIPRES_SUCCESS);
    struct stat st;
    ASSERT_EQ(stat("plain.txt", &st), 0);
    // The extracted file is still writable by its owner despite the read-only attribute.
    EXPECT_NE(st.st_mode & S_IWUSR, 0u);
    EXPECT_EQ(ZipReaderClose(h), ZIPRES_SUCCESS);
}

TEST(ZipReader, ArchiveBehindADescriptorPositionedPastOtherData)
{
    testsupport::TempDir dir;
    const std::string path = dir.File("late.bin");
    const std::string prefix = Random(3000, 8);
    const int out = FdCreateWrite(CString::FromUtf8(path), false);
    // 3000 bytes are written first, so the archive starts at offset 3000 of the file.
    ASSERT_EQ(FdWrite(out, prefix.data(), prefix.size()), 3000);
    ZipHandle* w = ZipWriterCreate(out, 0, ZIPLOC_HANDLE);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(ZipWriterAdd(w, u"inside.txt", Loc(std::string("inside")), 6, ZIPLOC_MEMORY, 6), ZIPRES_SUCCESS);
    ASSERT_EQ(ZipWriterClose(w), ZIPRES_SUCCESS);
    FdClose(out);

    // The archive is found both from position 0 and from the start of the archive itself.
    for (LONGLONG position : { 0, 3000 }) {
        const int fd = FdOpenRead(CString::FromUtf8(path));
        ASSERT_EQ(FdSeek(fd, position), position);
        ZipHandle* h = ZipReaderOpen(fd, 0, ZIPLOC_HANDLE);
        ASSERT_NE(h, nullptr) << position;
        // Reading leaves the caller's position alone.
        EXPECT_EQ(ReadEntry(h, 0), "inside");
        EXPECT_EQ(FdTell(fd), position);
        EXPECT_EQ(ZipReaderClose(h), ZIPRES_SUCCESS);
        FdClose(fd);
    }
}

TEST(ZipReader, OpenRefusals)
{
    // An end record alone: its 4-byte signature and 18 zero bytes, 22 bytes in all.
    const std::string endOnly = std::string("PK\x05\x06", 4) + std::string(18, '\0');
    EXPECT_EQ(ZipReaderOpen(Loc(endOnly), 22, ZIPLOC_MEMORY), nullptr);
    char message[64];
    ZipReaderFormatResult(ZIPRES_LAST, message, sizeof message);
    EXPECT_STREQ(message, "Zipfile is corrupt or not a zipfile");
    // The same end record after other data is an empty archive.
    const std::string prefixed = "x" + endOnly;
    ZipHandle* h = ZipReaderOpen(Loc(prefixed), static_cast<DWORD>(prefixed.size()), ZIPLOC_MEMORY);
    ASSERT_NE(h, nullptr);
    ZipEntryInfoA info;
    EXPECT_EQ(ZipReaderGetEntryA(h, -1, &info), ZIPRES_SUCCESS);
    EXPECT_EQ(info.index, 0);
    // An empty archive has no entry 0, so extracting it is an argument error.
    EXPECT_EQ(ZipReaderExtract(h, 0, Loc(message), 10, ZIPLOC_MEMORY), ZIPRES_ARGUMENTS);
    EXPECT_EQ(ZipReaderClose(h), ZIPRES_SUCCESS);

    struct Row {
        const char* what;
        INT_PTR location;
        DWORD length;
        DWORD kind;
        DWORD result;
    };
    // A pipe cannot seek, so opening its read end fails with ZIPRES_SEEK.
    int readEnd, writeEnd;
    ASSERT_TRUE(FdMakePipe(readEnd, writeEnd));
    const std::string text = "not an archive at all, just some words that go on for a while";
    // Each row must fail to open, with the given result.
    const Row rows[] = {
        { "null memory", 0, 10, ZIPLOC_MEMORY, ZIPRES_ARGUMENTS },
        { "no archive", Loc(text), static_cast<DWORD>(text.size()), ZIPLOC_MEMORY, ZIPRES_CORRUPT },
        { "empty memory", Loc(text), 0, ZIPLOC_MEMORY, ZIPRES_CORRUPT },
        { "null path", 0, 0, ZIPLOC_FILENAME, ZIPRES_ARGUMENTS },
        { "missing file", Loc(u"/nonexistent.zip"), 0, ZIPLOC_FILENAME, ZIPRES_CREATE },
        { "a pipe", readEnd, 0, ZIPLOC_HANDLE, ZIPRES_SEEK },
        { "invalid descriptor", -1, 0, ZIPLOC_HANDLE, ZIPRES_ARGUMENTS },
        { "folder kind", Loc(text), 10, ZIPLOC_FOLDER, ZIPRES_ARGUMENTS },
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ZipReaderOpen(row.location, row.length, row.kind), nullptr) << row.what;
        // A failed open returns no code, so the message of the last result is compared with the
        // message of the expected code.
        EXPECT_EQ(ZipReaderFormatResult(ZIPRES_LAST, nullptr, 0), ZipReaderFormatResult(row.result, nullptr, 0))
            << row.what;
    }
    FdClose(readEnd);
    FdClose(writeEnd);
}

TEST(ZipReader, HandleAndArgumentChecks)
{
    const std::string archive = WriterArchive({ { u"a", "abc" } });
    ZipHandle* h = ZipReaderOpen(Loc(archive), static_cast<DWORD>(archive.size()), ZIPLOC_MEMORY);
    ASSERT_NE(h, nullptr);
    // A handle tagged as a writer with no data behind it. Every reader call must refuse it with
    // ZIPRES_MIXED.
    ZipHandle writing { ZIPHANDLE_WRITER, nullptr };
    ZipEntryInfoA info;
    char block[10];
    struct Row {
        const char* what;
        DWORD result;
        DWORD expected;
    };
    // Each call runs while the array is initialised, in row order. The results are checked
    // afterwards.
    const Row rows[] = {
        { "null handle", ZipReaderGetEntryA(nullptr, 0, &info), ZIPRES_ARGUMENTS },
        { "writing handle", ZipReaderGetEntryA(&writing, 0, &info), ZIPRES_MIXED },
        { "null info", ZipReaderGetEntryA(h, 0, nullptr), ZIPRES_ARGUMENTS },
        { "index -2", ZipReaderGetEntryA(h, -2, &info), ZIPRES_ARGUMENTS },
        { "index past the end", ZipReaderGetEntryA(h, 1, &info), ZIPRES_ARGUMENTS },
        { "extract -1", ZipReaderExtract(h, -1, Loc(block), 10, ZIPLOC_MEMORY), ZIPRES_ARGUMENTS },
        { "extract -5", ZipReaderExtract(h, -5, Loc(block), 10, ZIPLOC_MEMORY), ZIPRES_ARGUMENTS },
        { "extract null block", ZipReaderExtract(h, 0, 0, 10, ZIPLOC_MEMORY), ZIPRES_ARGUMENTS },
        { "extract empty block", ZipReaderExtract(h, 0, Loc(block), 0, ZIPLOC_MEMORY), ZIPRES_ARGUMENTS },
        { "extract null path", ZipReaderExtract(h, 0, 0, 0, ZIPLOC_FILENAME), ZIPRES_ARGUMENTS },
        { "extract kind 4", ZipReaderExtract(h, 0, Loc(block), 10, ZIPLOC_FOLDER), ZIPRES_ARGUMENTS },
        { "find on writing handle", ZipReaderFindA(&writing, u"a", false, nullptr, nullptr), ZIPRES_MIXED },
        { "close writing handle", ZipReaderClose(&writing), ZIPRES_MIXED },
        { "close null", ZipReaderClose(nullptr), ZIPRES_ARGUMENTS },
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.result, row.expected) << row.what;
    EXPECT_TRUE(ZipReaderIsHandle(nullptr));
    EXPECT_FALSE(ZipReaderIsHandle(&writing));
    EXPECT_EQ(ZipReaderClose(h), ZIPRES_SUCCESS);
}

// --- damaged archives -----------------------------------------------------------------------

struct Damaged {
    // archive is one writer entry, and the offsets are its local header, the first byte of its
    // data and its central record.
    std::string archive;
    size_t local;
    size_t dataStart;
    size_t central;
};

Damaged OneEntry(const std::string& name, const std::string& data)
{
    Damaged d;
    d.archive = WriterArchive({ { W(name), data } });
    const ziptest::RawArchive raw = ziptest::ParseArchive(d.archive);
    EXPECT_TRUE(raw.ok);
    // Offsets come from the test helpers' own parse of the writer's output, not from the reader
    // under test.
    d.local = raw.entries.at(0).offset;
    d.dataStart = raw.entries.at(0).dataStart;
    d.central = raw.directoryOffset;
    return d;
}

// Writes v little-endian over the four bytes at at, the byte order of all ZIP header fields.
void Put32(std::string& s, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        s[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}

// Extraction to a file and to memory of entry 0.
std::pair<DWORD, DWORD> ExtractBothWays(const std::string& archive)
{
    // Extraction to a file goes into a fresh current folder, which is removed when the function
    // returns.
    InFolder folder;
    ZipHandle* h = ZipReaderOpen(Loc(archive), static_cast<DWORD>(archive.size()), ZIPLOC_MEMORY);
    // When the open fails, the first value is the open's result and the second is 0.
    if (!h)
        return { ZipReaderFormatResult(ZIPRES_LAST, nullptr, 0), 0 };
    const DWORD toFile = ZipReaderExtract(h, 0, Loc(u"out.bin"), 0, ZIPLOC_FILENAME);
    std::string out;
    // The file extraction ran first, so the memory extraction starts from the entry's first byte.
    const DWORD toMemory = ExtractAll(h, 0, out, 4096);
    ZipReaderClose(h);
    return { toFile, toMemory };
}

TEST(ZipReader, BadCrcsAndSizesAreReportedAsCorrupt)
{
    const std::string text = Text(20000, 9);
    struct Row {
        const char* what;
        std::string name;
        std::function<void(Damaged&)> damage;
    };
    // Rows damage the data itself, the CRC in both headers (central offset 16, local 14) or the
    // uncompressed size (central 24, local 22). The remaining rows set the compressed and
    // uncompressed sizes of both headers past the archive's end.
    const Row rows[] = {
        { "stored byte changed", "s.zip", [](Damaged& d) { d.archive[d.dataStart + 100] ^= 1; } },
        { "deflated CRC changed", "d.txt",
            [](Damaged& d) {
                d.archive[d.central + 16] ^= 1;
                d.archive[d.local + 14] ^= 1; // the local header's CRC as well
            } },
        { "stored size larger in both headers", "s.zip",
            [](Damaged& d) {
                Put32(d.archive, d.central + 24, 30000);
                Put32(d.archive, d.local + 22, 30000);
            } },
        { "deflated size larger in both headers", "d.txt",
            [](Damaged& d) {
                Put32(d.archive, d.central + 24, 30000);
                Put32(d.archive, d.local + 22, 30000);
            } },
        { "stored sizes past the end of the archive", "s.zip",
            [](Damaged& d) {
                for (size_t at : { d.central + 20, d.central + 24, d.local + 18, d.local + 22 })
                    Put32(d.archive, at, 0x7FFFFFFF);
            } },
        { "deflated data damaged", "d.txt", [](Damaged& d) { d.archive.replace(d.dataStart + 10, 40, 40, '\xff'); } },
    };
    for (const Row& row : rows) {
        Damaged d = OneEntry(row.name, text);
        row.damage(d);
        // Each kind of damage must be caught by both ways of extracting, not just one.
        const auto [toFile, toMemory] = ExtractBothWays(d.archive);
        EXPECT_EQ(toFile, ZIPRES_CORRUPT) << row.what;
        EXPECT_EQ(toMemory, ZIPRES_CORRUPT) << row.what;
    }
}

TEST(ZipReader, HeadersThatDisagreeAreCorrupt)
{
    const std::string text = Text(2000, 10);
    struct Row {
        const char* what;
        size_t (*at)(const Damaged&);
        char value;
    };
    // Each row changes one byte of the local header or the central method field. These are the
    // signature, the method, the low byte of the compressed size and the name length.
    const Row rows[] = {
        { "local signature", [](const Damaged& d) { return d.local; }, 'X' },
        { "local method", [](const Damaged& d) { return d.local + 8; }, 0 },
        { "local size", [](const Damaged& d) { return d.local + 18; }, 1 },
        { "local name length", [](const Damaged& d) { return d.local + 26; }, 4 },
        { "central method 9", [](const Damaged& d) { return d.central + 10; }, 9 },
    };
    for (const Row& row : rows) {
        Damaged d = OneEntry("entry.txt", text);
        d.archive[row.at(d)] = row.value;
        ZipHandle* h = ZipReaderOpen(Loc(d.archive), static_cast<DWORD>(d.archive.size()), ZIPLOC_MEMORY);
        // The open still succeeds because the central directory is intact; the damage shows only
        // when the entry is used.
        ASSERT_NE(h, nullptr) << row.what;
        ZipEntryInfoA info;
        // Looking up the entry already finds the mismatch, before any extraction.
        EXPECT_EQ(ZipReaderGetEntryA(h, 0, &info), ZIPRES_CORRUPT) << row.what;
        char block[100];
        EXPECT_EQ(ZipReaderExtract(h, 0, Loc(block), 100, ZIPLOC_MEMORY), ZIPRES_CORRUPT) << row.what;
        ZipReaderClose(h);
    }
    // A central directory signature that is wrong makes the open fail.
    Damaged d = OneEntry("entry.txt", text);
    d.archive[d.central] = 'X';
    EXPECT_EQ(ZipReaderOpen(Loc(d.archive), static_cast<DWORD>(d.archive.size()), ZIPLOC_MEMORY), nullptr);
}

TEST(ZipReader, TruncatedArchivesNeverCrash)
{
    const std::string archive = WriterArchive({ { u"a.txt", Text(5000, 11) }, { u"b.bin", Random(3000, 12) } });
    // Cuts at every seventh length from 0 up to one byte short of the whole archive.
    for (size_t cut = 0; cut < archive.size(); cut += 7) {
        const std::string part = archive.substr(0, cut);
        ZipHandle* h = ZipReaderOpen(Loc(part), static_cast<DWORD>(part.size()), ZIPLOC_MEMORY);
        // Without its end record no prefix is an archive.
        EXPECT_EQ(h, nullptr) << cut;
        if (h)
            ZipReaderClose(h);
    }
    // An intact directory over data cut short: the entries open, their data fail.
    const ziptest::RawArchive raw = ziptest::ParseArchive(archive);
    std::string hollow = archive;
    // Zeroes 1,000 bytes at the start of entry 1's data, leaving its headers and entry 0 intact.
    hollow.replace(raw.entries[1].dataStart, 1000, 1000, '\0');
    ZipHandle* h = ZipReaderOpen(Loc(hollow), static_cast<DWORD>(hollow.size()), ZIPLOC_MEMORY);
    ASSERT_NE(h, nullptr);
    std::string out;
    EXPECT_EQ(ExtractAll(h, 1, out), ZIPRES_CORRUPT);
    // The damage is confined to entry 1: entry 0 still reads back whole.
    EXPECT_EQ(ReadEntry(h, 0), Text(5000, 11));
    ZipReaderClose(h);
}

// Seeded random damage to sound archives: opening, listing and extracting must never crash or
// hang, whatever the result. Runs for a bounded number of rounds.
TEST(ZipReader, RandomlyDamagedArchivesAreHandled)
{
    InFolder folder;
    const std::vector<std::string> seeds = {
        WriterArchive({ { u"a.txt", Text(3000, 13) }, { u"d/", "" }, { u"b.zip", Random(500, 14) }, { u"c", "c" } }),
        WriterArchive({ { u"only.txt", Text(40000, 15) } }),
    };
    // A fixed seed makes every round reproducible.
    std::mt19937 rng(20261216);
    unsigned opened = 0;
    for (int round = 0; round < 1500; round++) {
        std::string a = seeds[round % seeds.size()];
        // Each round applies one to eight edits chosen at random: overwrite, bit flip, delete,
        // insert or set to 0xff.
        const int edits = 1 + static_cast<int>(rng() % 8);
        for (int e = 0; e < edits; e++) {
            const size_t at = rng() % a.size();
            switch (rng() % 5) {
            case 0:
                a[at] = static_cast<char>(rng());
                break;
            case 1:
                a[at] ^= static_cast<char>(1 << (rng() % 8));
                break;
            case 2:
                a.erase(at, 1 + rng() % 16);
                break;
            case 3:
                a.insert(at, std::string(1 + rng() % 16, static_cast<char>(rng())));
                break;
            default:
                a[at] = static_cast<char>(0xff);
                break;
            }
            // A deletion can empty the string, and the next rng() % a.size() would then divide by
            // zero.
            if (a.empty())
                a = "x";
        }
        // Archives that fail to open count as handled; only opened ones are exercised further.
        ZipHandle* h = ZipReaderOpen(Loc(a), static_cast<DWORD>(a.size()), ZIPLOC_MEMORY);
        if (!h)
            continue;
        opened++;
        ZipEntryInfoA whole;
        ASSERT_EQ(ZipReaderGetEntryA(h, -1, &whole), ZIPRES_SUCCESS);
        std::vector<char> block(3000);
        // At most eight entries per archive, however many the damaged directory claims.
        for (LONG i = 0; i < whole.index && i < 8; i++) {
            ZipEntryInfoA info;
            // The result is ignored: only a crash, a hang or a failed ASSERT counts.
            ZipReaderGetEntryA(h, i, &info);
            int pieces = 0;
            // The cap of 100,000 pieces turns an endless MORE into a failure instead of a hang.
            while (ZipReaderExtract(h, i, reinterpret_cast<INT_PTR>(block.data()), 3000, ZIPLOC_MEMORY) == ZIPRES_MORE)
                ASSERT_LT(++pieces, 100000) << "memory extraction does not end";
            ZipReaderExtract(h, i, Loc(u"fuzz.out"), 0, ZIPLOC_FILENAME);
            ZipReaderFindA(h, u"A.TXT", true, nullptr, nullptr);
        }
        EXPECT_EQ(ZipReaderClose(h), ZIPRES_SUCCESS);
    }
    // More than 100 of the 1,500 rounds must open. Otherwise the test would barely reach listing
    // and extraction.
    EXPECT_GT(opened, 100u);
}

} // namespace

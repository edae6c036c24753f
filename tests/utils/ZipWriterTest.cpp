/*
 * Tests the archive writer's C-style API through GoogleTest. Each test creates a writer over a
 * memory block, a file path or a descriptor, adds entries from memory, files, descriptors or
 * folder trees, and then closes it. ParseArchive then decodes the raw bytes so the headers,
 * offsets, flags, times and attributes can be checked field by field, and the PythonAccepts and
 * UnzipAccepts helpers must accept the result too. The calls follow a fixed order: Create, Add as
 * often as needed, then optionally GetMemory, then Close. GetMemory finishes the archive, so any
 * Add after it is refused.
 */
#include "utils/ZipWriterApi.h"

#include "platform/base/String.h"
#include "platform/sys/FileDescriptor.h"
#include "tests/utils/ZipTestHelpers.h"
#include "utils/ZipReaderApi.h"
#include "utils/ZipTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <thread>

using ziptest::Le16;
using ziptest::Le32;
using ziptest::ParseArchive;

namespace {

// Turns a UTF-16 path into the INT_PTR that the API's source and target parameters take; the kind
// argument passed with it decides whether the value is read as a path, a memory block or a
// descriptor.
INT_PTR Loc(const char16_t* path)
{
    return reinterpret_cast<INT_PTR>(path);
}

// Gives the address of the string's bytes; the string must outlive the call that uses it, which a
// temporary argument does because it lives to the end of the full expression.
INT_PTR Loc(const std::string& bytes)
{
    return reinterpret_cast<INT_PTR>(bytes.data());
}

// Converts UTF-8 test names and paths into the UTF-16 the API expects, through CString.
std::u16string W(const std::string& utf8)
{
    return CString::FromUtf8(utf8).Str();
}

// Builds n bytes of word text from a generator with a fixed seed, so each call with the same n
// gives the same repetitive, well-compressing content; resize cuts the last word when it
// overshoots.
std::string Text(size_t n)
{
    std::string s;
    std::mt19937 rng(5);
    static const char* words[] = { "alpha ", "beta ", "gamma ", "delta\n", "epsilon " };
    while (s.size() < n)
        s += words[rng() % 5];
    s.resize(n);
    return s;
}

// A memory archive's bytes, fetched before the handle is closed.
std::string MemoryImage(ZipHandle* h)
{
    void* image = nullptr;
    DWORD length = 0;
    // GetMemory ends further additions, and the bytes are copied into a std::string before Close,
    // so no check reads the writer's block afterwards.
    EXPECT_EQ(ZipWriterGetMemory(h, &image, &length), ZIPRES_SUCCESS);
    std::string bytes(static_cast<const char*>(image), length);
    EXPECT_EQ(ZipWriterClose(h), ZIPRES_SUCCESS);
    return bytes;
}

TEST(ZipWriter, EmptyArchiveIsTheEndRecordAlone)
{
    // Source 0 with a size asks the writer for its own growable block of that starting size; a
    // later test shows that a size of 0 is refused.
    ZipHandle* h = ZipWriterCreate(0, 100, ZIPLOC_MEMORY);
    ASSERT_NE(h, nullptr);
    const std::string bytes = MemoryImage(h);
    // With no entries the image is only the 22-byte end-of-central-directory record: its signature
    // followed by zero counts, sizes, offset and comment length.
    EXPECT_EQ(bytes, std::string("PK\x05\x06", 4) + std::string(18, '\0'));
}

TEST(ZipWriter, NamesMethodsAndFlagsInAFileArchive)
{
    testsupport::TempDir dir;
    const std::string path = dir.File("names.zip");
    // A file archive: the UTF-16 path is passed by address with size 0 and ZIPLOC_FILENAME, and
    // its output is seekable.
    ZipHandle* h = ZipWriterCreate(Loc(W(path).c_str()), 0, ZIPLOC_FILENAME);
    ASSERT_NE(h, nullptr);
    const std::string text = Text(30000);
    struct Row {
        const char16_t* name;
        DWORD kind;
        LONG level;
        const char* stored;
        DWORD method;
        DWORD flags;
    };
    // Backslashes become slashes, and a folder gets one trailing slash whether given or not, so
    // "sub" and "sub/" both yield "sub/" and both are kept. Names ending in .ZIP, .TGZ or .Z in
    // any case are stored, method 0, but "archive.zip.txt" is deflated because only the last
    // extension counts. Deflate level 1 sets flag 4, level 8 sets flag 2, and levels 3 and 6 set
    // none.
    const Row rows[] = {
        { u"docs\\readme.txt", ZIPLOC_MEMORY, 6, "docs/readme.txt", 8, 0 },
        { u"sub", ZIPLOC_FOLDER, 6, "sub/", 0, 0 },
        { u"sub/", ZIPLOC_FOLDER, 6, "sub/", 0, 0 },
        { u"DATA.ZIP", ZIPLOC_MEMORY, 6, "DATA.ZIP", 0, 0 },
        { u"backup.TGZ", ZIPLOC_MEMORY, 6, "backup.TGZ", 0, 0 },
        { u"old.Z", ZIPLOC_MEMORY, 6, "old.Z", 0, 0 },
        { u"archive.zip.txt", ZIPLOC_MEMORY, 6, "archive.zip.txt", 8, 0 },
        { u"nodot", ZIPLOC_MEMORY, 1, "nodot", 8, 4 },
        { u"best", ZIPLOC_MEMORY, 8, "best", 8, 2 },
        { u"middle", ZIPLOC_MEMORY, 3, "middle", 8, 0 },
    };
    // Folder rows also pass the text's size, yet folder entries come out with size 0.
    for (const Row& row : rows)
        ASSERT_EQ(
            ZipWriterAdd(h, row.name, Loc(text), static_cast<DWORD>(text.size()), row.kind, row.level), ZIPRES_SUCCESS)
            << CString(row.name);
    ASSERT_EQ(ZipWriterClose(h), ZIPRES_SUCCESS);

    const std::string bytes = testsupport::ReadFileBytes(path);
    const ziptest::RawArchive a = ParseArchive(bytes);
    ASSERT_TRUE(a.ok);
    ASSERT_EQ(a.entries.size(), std::size(rows));
    // On a seekable output the entries sit back to back: each local header starts where the
    // previous entry's data ended, beginning at 0, and the central directory follows the last
    // data.
    size_t expectedOffset = 0;
    for (size_t i = 0; i < std::size(rows); i++) {
        const ziptest::RawEntry& e = a.entries[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(e.name, rows[i].stored);
        EXPECT_EQ(e.method, rows[i].method);
        EXPECT_EQ(e.flags, rows[i].flags);
        // A seekable output gets the real values in the local header and no descriptor.
        EXPECT_EQ(e.localFlags, e.flags);
        EXPECT_EQ(e.localCrc, e.crc);
        EXPECT_EQ(e.localCompressed, e.compressed);
        EXPECT_EQ(e.localUncompressed, e.uncompressed);
        // madeBy and needed are the same for every entry; needed 20 is the version 2.0 minimum.
        EXPECT_EQ(e.madeBy, 0x0B17u);
        EXPECT_EQ(e.needed, 20u);
        EXPECT_EQ(e.offset, expectedOffset);
        expectedOffset = e.dataStart + e.compressed;
        // The local extended-timestamp field is tag "UT", data size 13, flag byte 7 and three
        // 32-bit times, 17 bytes in all; the central copy has data size 5 and carries only the
        // first time, which must equal the local one.
        EXPECT_EQ(e.localExtra.size(), 17u);
        EXPECT_EQ(e.localExtra.substr(0, 5), std::string("UT\x0d\x00\x07", 5));
        EXPECT_EQ(e.centralExtra, std::string("UT\x05\x00\x07", 5) + e.localExtra.substr(5, 4));
        const bool folder = rows[i].kind == ZIPLOC_FOLDER;
        EXPECT_EQ(e.uncompressed, folder ? 0u : text.size());
        // Folders and memory sources get fixed attribute words that differ from each other.
        EXPECT_EQ(e.external, folder ? 0x41C00010u : 0x80000000u);
    }
    EXPECT_EQ(a.directoryOffset, expectedOffset);
    // The archive must also pass the helpers that hand it to Python and to unzip.
    EXPECT_TRUE(ziptest::PythonAccepts(path));
    EXPECT_TRUE(ziptest::UnzipAccepts(path));
}

TEST(ZipWriter, FileSourcesCarryTheirAttributesAndRoundTripThroughPython)
{
    testsupport::TempDir dir;
    const std::string text = Text(100000);
    testsupport::WriteFileBytes(dir.File("plain.txt"), text);
    testsupport::WriteFileBytes(dir.File("readonly.txt"), "do not touch\n");
    // The file modes decide the attribute words checked below; this mode is restored at the end of
    // the test.
    chmod(dir.File("readonly.txt").c_str(), 0444);
    // A Windows program: MZ, the new-header offset at 60 pointing to "PE\0\0".
    std::string exe(256, '\0');
    exe[0] = 'M';
    exe[1] = 'Z';
    // Offset 60 holds the low byte of the little-endian new-header offset, 0x80, where the
    // "PE\0\0" signature is placed. The file gets ordinary 0644 permissions, so any difference
    // between its attribute word and plain.txt's comes from its content.
    exe[60] = static_cast<char>(0x80);
    std::memcpy(&exe[0x80], "PE\0\0", 4);
    testsupport::WriteFileBytes(dir.File("program.exe"), exe);
    chmod(dir.File("program.exe").c_str(), 0644);
    testsupport::WriteFileBytes(dir.File("empty.txt"), "");

    const std::string path = dir.File("files.zip");
    ZipHandle* h = ZipWriterCreate(Loc(W(path).c_str()), 0, ZIPLOC_FILENAME);
    ASSERT_NE(h, nullptr);
    // For file sources the length argument is 0; size, times and attributes come from the file
    // itself.
    for (const char* name : { "plain.txt", "readonly.txt", "program.exe", "empty.txt" })
        ASSERT_EQ(
            ZipWriterAdd(h, W(name).c_str(), Loc(W(dir.File(name)).c_str()), 0, ZIPLOC_FILENAME, 6), ZIPRES_SUCCESS);
    ASSERT_EQ(ZipWriterClose(h), ZIPRES_SUCCESS);

    const ziptest::RawArchive a = ParseArchive(testsupport::ReadFileBytes(path));
    ASSERT_TRUE(a.ok);
    ASSERT_EQ(a.entries.size(), 4u);
    // The plain file, the read-only file and the program each get a different expected attribute
    // word.
    EXPECT_EQ(a.entries[0].external, 0x81800000u);
    EXPECT_EQ(a.entries[1].external, 0x81000001u);
    EXPECT_EQ(a.entries[2].external, 0x81C00000u);
    // An empty file still yields an entry, with size 0.
    EXPECT_EQ(a.entries[3].uncompressed, 0u);

    const std::string out = dir.File("out");
    // Extracting through the Python helper into out checks the bytes, not only the structure.
    ASSERT_TRUE(ziptest::PythonAccepts(path, nullptr, out));
    EXPECT_EQ(testsupport::ReadFileBytes(out + "/plain.txt"), text);
    EXPECT_EQ(testsupport::ReadFileBytes(out + "/program.exe"), exe);
    EXPECT_TRUE(ziptest::UnzipAccepts(path));
    chmod(dir.File("readonly.txt").c_str(), 0644);
}

TEST(ZipWriter, TimesComeFromTheFileWithTheLocalOffsetOfThatMoment)
{
    // A zone with summer time, so that winter and summer moments have different offsets.
    const char* oldTz = std::getenv("TZ");
    // The old value is copied before setenv because the pointer getenv returned may not stay valid
    // once the environment changes.
    const std::string saved = oldTz ? oldTz : "";
    // The POSIX TZ rule is one hour east of UTC, with summer time from the last Sunday of March to
    // the last Sunday of October at 03:00.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);

    testsupport::TempDir dir;
    testsupport::WriteFileBytes(dir.File("winter.txt"), "w");
    testsupport::WriteFileBytes(dir.File("summer.txt"), "s");
    const LONGLONG winter = 1705320000; // 2024-01-15 12:00:00 UTC
    const LONGLONG summer = 1721044800; // 2024-07-15 12:00:00 UTC
    const LONGLONG access = 1700000000;
    // Both files get the same access time and different write times, set through their
    // descriptors.
    for (auto [name, t] : { std::pair { "winter.txt", winter }, std::pair { "summer.txt", summer } }) {
        const int fd = FdOpenRead(CString::FromUtf8(dir.File(name)));
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(FdSetTimes(fd, access, t));
        FdClose(fd);
    }
    // A memory archive is used because only the entries' headers are needed.
    ZipHandle* h = ZipWriterCreate(0, 1000, ZIPLOC_MEMORY);
    ASSERT_NE(h, nullptr);
    for (const char* name : { "winter.txt", "summer.txt" })
        ASSERT_EQ(
            ZipWriterAdd(h, W(name).c_str(), Loc(W(dir.File(name)).c_str()), 0, ZIPLOC_FILENAME, 6), ZIPRES_SUCCESS);
    const ziptest::RawArchive a = ParseArchive(MemoryImage(h));
    // TZ is put back right after the image is taken, ahead of the checks below that can end the
    // test early.
    if (oldTz)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    ASSERT_TRUE(a.ok);
    ASSERT_EQ(a.entries.size(), 2u);
    // Unix times straight from the file, write time first, then access.
    EXPECT_EQ(Le32(a.entries[0].localExtra, 5), static_cast<uint32_t>(winter));
    EXPECT_EQ(Le32(a.entries[0].localExtra, 9), static_cast<uint32_t>(access));
    EXPECT_EQ(Le32(a.entries[1].localExtra, 5), static_cast<uint32_t>(summer));
    // DOS times: 13:00 in winter (UTC+1), 14:00 in summer (UTC+2).
    const DWORD winterDos = (44u << 9 | 1u << 5 | 15u) << 16 | 13u << 11;
    const DWORD summerDos = (44u << 9 | 7u << 5 | 15u) << 16 | 14u << 11;
    EXPECT_EQ(a.entries[0].dosTime, winterDos);
    EXPECT_EQ(a.entries[1].dosTime, summerDos);
}

TEST(ZipWriter, UnixTimesAreHeldInsideTheirRange)
{
    struct Row {
        LONGLONG in;
        LONG out;
    };
    // In-range values pass unchanged. A negative time keeps its time of day but moves to day 0, so
    // -86400*400 + 3723 becomes 3723. A time past the range becomes 2145830400 plus its seconds
    // within the day, 3600 here.
    const Row rows[] = {
        { 0, 0 }, { 1700000000, 1700000000 }, { -86400 * 400 + 3723, 3723 }, // 1968: 1 January 1970, same time of day
        { 4102444800LL + 3600, 2145830400 + 3600 }, // 2100-01-01 01:00 becomes 2037-12-31 01:00
    };
    for (const Row& row : rows)
        EXPECT_EQ(ZipUnixTime32(row.in), row.out) << row.in;
}

TEST(ZipWriter, PipeOutputUsesDataDescriptors)
{
    int readEnd, writeEnd;
    // A pipe output is not seekable, so the writer cannot go back to fill in local headers.
    ASSERT_TRUE(FdMakePipe(readEnd, writeEnd));
    std::string received;
    // The reader thread drains the pipe while the writer runs, because writes would block once the
    // pipe's buffer is full; it stops at end of file.
    std::thread reader([&] {
        char buf[4096];
        LONGLONG n;
        while ((n = FdRead(readEnd, buf, sizeof buf)) > 0)
            received.append(buf, static_cast<size_t>(n));
    });
    ZipHandle* h = ZipWriterCreate(writeEnd, 0, ZIPLOC_HANDLE);
    FdClose(writeEnd); // the writer holds its own duplicate
    ASSERT_NE(h, nullptr);
    const std::string text = Text(50000);
    EXPECT_EQ(ZipWriterAdd(h, u"a.txt", Loc(text), static_cast<DWORD>(text.size()), ZIPLOC_MEMORY, 8), ZIPRES_SUCCESS);
    // The .zip name makes this entry stored and the folder has no data, so a deflated, a stored
    // and an empty entry all go to the pipe.
    EXPECT_EQ(ZipWriterAdd(h, u"b.zip", Loc(text), static_cast<DWORD>(text.size()), ZIPLOC_MEMORY, 8), ZIPRES_SUCCESS);
    EXPECT_EQ(ZipWriterAdd(h, u"dir", 0, 0, ZIPLOC_FOLDER, 8), ZIPRES_SUCCESS);
    EXPECT_EQ(ZipWriterClose(h), ZIPRES_SUCCESS);
    // The join comes only after Close, because the reader sees end of file only once the writer's
    // duplicate of the write end is closed.
    reader.join();
    FdClose(readEnd);

    const ziptest::RawArchive a = ParseArchive(received);
    ASSERT_TRUE(a.ok);
    ASSERT_EQ(a.entries.size(), 3u);
    // Every entry, whether stored, deflated or a folder, sets flag 8 in both headers and leaves
    // the local CRC at 0. Right after its data comes a descriptor: signature, CRC, compressed size
    // and uncompressed size, each 32 bits.
    for (const ziptest::RawEntry& e : a.entries) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(e.flags, 8u);
        EXPECT_EQ(e.localFlags, 8u);
        EXPECT_EQ(e.localCrc, 0u);
        const size_t d = e.dataStart + e.compressed;
        EXPECT_EQ(Le32(received, d), 0x08074B50u);
        EXPECT_EQ(Le32(received, d + 4), e.crc);
        EXPECT_EQ(Le32(received, d + 8), e.compressed);
        EXPECT_EQ(Le32(received, d + 12), e.uncompressed);
    }
    // The deflated entry's local header has no compressed size; the stored one has the expected one.
    EXPECT_EQ(a.entries[0].localCompressed, 0u);
    EXPECT_EQ(a.entries[1].localCompressed, text.size());
    testsupport::TempDir dir;
    // The received bytes go to a file so the external helpers can read them.
    testsupport::WriteFileBytes(dir.File("pipe.zip"), received);
    EXPECT_TRUE(ziptest::PythonAccepts(dir.File("pipe.zip")));
    EXPECT_TRUE(ziptest::UnzipAccepts(dir.File("pipe.zip")));
}

TEST(ZipWriter, StoredEntryFromAPipeThatGivesAnotherSizeFailsOnAPipeOutput)
{
    int outRead, outWrite, inRead, inWrite;
    ASSERT_TRUE(FdMakePipe(outRead, outWrite));
    ASSERT_TRUE(FdMakePipe(inRead, inWrite));
    // Drains the output pipe so writes never block; its content is not checked.
    std::thread drain([&] {
        char buf[4096];
        while (FdRead(outRead, buf, sizeof buf) > 0) { }
    });
    ZipHandle* h = ZipWriterCreate(outWrite, 0, ZIPLOC_HANDLE);
    FdClose(outWrite);
    ASSERT_NE(h, nullptr);
    // Only 5 bytes go into the input pipe, and closing its write end makes the reader see end of
    // file after them.
    ASSERT_EQ(FdWrite(inWrite, "12345", 5), 5);
    FdClose(inWrite);
    // 10 bytes announced, 5 delivered.
    EXPECT_EQ(ZipWriterAdd(h, u"x.zip", inRead, 10, ZIPLOC_HANDLE, 6), ZIPRES_NO_CHANGE);
    FdClose(inRead);
    // The failed entry is not kept as an error, so Close still succeeds.
    EXPECT_EQ(ZipWriterClose(h), ZIPRES_SUCCESS);
    drain.join();
    FdClose(outRead);
}

TEST(ZipWriter, MemoryImageGrowsAndEndsTheAdditions)
{
    // A starting size of 16 is far below what 200000 bytes of text need, so the block has to grow.
    ZipHandle* h = ZipWriterCreate(0, 16, ZIPLOC_MEMORY);
    ASSERT_NE(h, nullptr);
    const std::string text = Text(200000);
    ASSERT_EQ(
        ZipWriterAdd(h, u"big.txt", Loc(text), static_cast<DWORD>(text.size()), ZIPLOC_MEMORY, 6), ZIPRES_SUCCESS);
    void* image1 = nullptr;
    DWORD length1 = 0;
    // Two GetMemory calls return the same block and length: the first finishes the archive and the
    // second only reports it.
    ASSERT_EQ(ZipWriterGetMemory(h, &image1, &length1), ZIPRES_SUCCESS);
    void* image2 = nullptr;
    DWORD length2 = 0;
    ASSERT_EQ(ZipWriterGetMemory(h, &image2, &length2), ZIPRES_SUCCESS);
    EXPECT_EQ(image1, image2);
    EXPECT_EQ(length1, length2);
    const std::string bytes(static_cast<const char*>(image1), length1);
    const ziptest::RawArchive a = ParseArchive(bytes);
    ASSERT_TRUE(a.ok);
    // The end record's 22 bytes are the last bytes of the image, with nothing after them.
    EXPECT_EQ(a.endPosition + 22, bytes.size());
    // Once the image has been taken, further additions give ZIPRES_ENDED.
    EXPECT_EQ(ZipWriterAdd(h, u"late.txt", Loc(text), 10, ZIPLOC_MEMORY, 6), ZIPRES_ENDED);
    EXPECT_EQ(ZipWriterClose(h), ZIPRES_SUCCESS);

    // A block grown to exactly the bytes written so far still takes the header's rewrite.
    ZipHandle* tiny = ZipWriterCreate(0, 1, ZIPLOC_MEMORY);
    ASSERT_NE(tiny, nullptr);
    // The 100 bytes under a .zip name are stored, starting from a one-byte block.
    EXPECT_EQ(ZipWriterAdd(tiny, u"a.zip", Loc(text), 100, ZIPLOC_MEMORY, 6), ZIPRES_SUCCESS);
    EXPECT_EQ(ParseArchive(MemoryImage(tiny)).entries.size(), 1u);

    testsupport::TempDir dir;
    // bytes was copied from image1 before Close, so it stays usable here.
    testsupport::WriteFileBytes(dir.File("memory.zip"), bytes);
    EXPECT_TRUE(ziptest::PythonAccepts(dir.File("memory.zip"), nullptr, dir.File("out")));
    EXPECT_EQ(testsupport::ReadFileBytes(dir.File("out/big.txt")), text);
}

TEST(ZipWriter, CallersBlockIsUsedAndLeftAlone)
{
    std::string block(4096, '\0');
    // The caller's 4096-byte block is passed by address as the target; the std::string owns it and
    // frees it after the writer is closed.
    ZipHandle* h = ZipWriterCreate(reinterpret_cast<INT_PTR>(block.data()), 4096, ZIPLOC_MEMORY);
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(ZipWriterAdd(h, u"a", Loc(std::string("hello")), 5, ZIPLOC_MEMORY, 6), ZIPRES_SUCCESS);
    void* image = nullptr;
    DWORD length = 0;
    ASSERT_EQ(ZipWriterGetMemory(h, &image, &length), ZIPRES_SUCCESS);
    // GetMemory returns the caller's own block, with the archive in its first length bytes.
    EXPECT_EQ(image, block.data());
    EXPECT_TRUE(ParseArchive(block.substr(0, length)).ok);
    EXPECT_EQ(ZipWriterClose(h), ZIPRES_SUCCESS);
}

TEST(ZipWriter, ADescriptorThatHoldsDataShiftsEveryOffset)
{
    testsupport::TempDir dir;
    const std::string path = dir.File("prefixed.zip");
    // These bytes stay ahead of the archive in the file.
    const std::string prefix = "#!/bin/sh\necho this is not part of the archive\nexit 0\n";
    testsupport::WriteFileBytes(path, prefix);
    const int fd = FdOpenRead(CString::FromUtf8(path));
    ASSERT_GE(fd, 0);
    FdClose(fd);
    // The writer receives this descriptor with its position at the end of the prefix written
    // through it, and it starts there instead of at 0.
    const int out = FdCreateWrite(CString::FromUtf8(path), false);
    ASSERT_EQ(FdWrite(out, prefix.data(), prefix.size()), static_cast<LONGLONG>(prefix.size()));
    ZipHandle* h = ZipWriterCreate(out, 0, ZIPLOC_HANDLE);
    ASSERT_NE(h, nullptr);
    const std::string text = Text(5000);
    ASSERT_EQ(
        ZipWriterAdd(h, u"one.txt", Loc(text), static_cast<DWORD>(text.size()), ZIPLOC_MEMORY, 6), ZIPRES_SUCCESS);
    ASSERT_EQ(
        ZipWriterAdd(h, u"two.txt", Loc(text), static_cast<DWORD>(text.size()), ZIPLOC_MEMORY, 6), ZIPRES_SUCCESS);
    ASSERT_EQ(ZipWriterClose(h), ZIPRES_SUCCESS);
    FdClose(out);
    const std::string bytes = testsupport::ReadFileBytes(path);
    EXPECT_EQ(bytes.substr(0, prefix.size()), prefix);
    const ziptest::RawArchive a = ParseArchive(bytes);
    ASSERT_TRUE(a.ok);
    // Every offset, from the first local header to the directory, counts from the start of the
    // file, so the first entry sits at the prefix's size. Flags 0 shows that this seekable
    // descriptor still needs no data descriptors.
    EXPECT_EQ(a.entries[0].offset, prefix.size());
    EXPECT_EQ(a.entries[0].flags, 0u);
    EXPECT_GT(a.directoryOffset, prefix.size());
    EXPECT_TRUE(ziptest::PythonAccepts(path));
}

TEST(ZipWriter, AnAppendingDescriptorGetsDataDescriptorsAndASoundArchive)
{
    // A shell's ">>": every write lands at the end, whatever the position says.
    const std::string text = Text(40000);
    for (const std::string& prefix : { std::string(), std::string("#!/bin/sh\nexit 0\n") }) {
        SCOPED_TRACE(prefix.size());
        testsupport::TempDir dir;
        const std::string path = dir.File("appended.zip");
        testsupport::WriteFileBytes(path, prefix);
        // With O_APPEND each write goes to the end of the file whatever the position, so headers
        // written earlier cannot be rewritten in place.
        const int out = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        ASSERT_GE(out, 0);
        ZipHandle* h = ZipWriterCreate(out, 0, ZIPLOC_HANDLE);
        ASSERT_NE(h, nullptr);
        // The writer keeps its own duplicate, so the test's descriptor can be closed at once.
        FdClose(out);
        ASSERT_EQ(ZipWriterAdd(h, u"deflated.txt", Loc(text), static_cast<DWORD>(text.size()), ZIPLOC_MEMORY, 6),
            ZIPRES_SUCCESS);
        ASSERT_EQ(ZipWriterAdd(h, u"stored.zip", Loc(text), static_cast<DWORD>(text.size()), ZIPLOC_MEMORY, 6),
            ZIPRES_SUCCESS);
        ASSERT_EQ(ZipWriterAdd(h, u"folder", 0, 0, ZIPLOC_FOLDER, 6), ZIPRES_SUCCESS);
        ASSERT_EQ(ZipWriterClose(h), ZIPRES_SUCCESS);

        const std::string bytes = testsupport::ReadFileBytes(path);
        EXPECT_EQ(bytes.substr(0, prefix.size()), prefix);
        const ziptest::RawArchive a = ParseArchive(bytes);
        ASSERT_TRUE(a.ok);
        ASSERT_EQ(a.entries.size(), 3u);
        // The first local header follows the prefix both when the prefix is empty and when it is
        // not.
        EXPECT_EQ(a.entries[0].offset, prefix.size());
        for (const ziptest::RawEntry& e : a.entries) {
            SCOPED_TRACE(e.name);
            EXPECT_EQ(e.flags, 8u);
            EXPECT_EQ(e.localFlags, 8u);
            EXPECT_EQ(Le32(bytes, e.dataStart + e.compressed), 0x08074B50u);
        }
        EXPECT_TRUE(ziptest::PythonAccepts(path));
        EXPECT_TRUE(ziptest::UnzipAccepts(path));
        // Reads the archive back through this library's own reader and extracts the deflated and
        // the stored entry.
        ZipHandle* r = ZipReaderOpen(Loc(W(path).c_str()), 0, ZIPLOC_FILENAME);
        ASSERT_NE(r, nullptr);
        for (LONG i = 0; i < 2; i++) {
            std::string block(text.size() + 1, '\0');
            // The block is one byte larger than the text: the first call is expected to give
            // ZIPRES_MORE with the full text in place, and a repeated call ZIPRES_SUCCESS.
            EXPECT_EQ(ZipReaderExtract(r, i, Loc(block), static_cast<DWORD>(block.size()), ZIPLOC_MEMORY), ZIPRES_MORE);
            EXPECT_EQ(block.substr(0, text.size()), text) << i;
            EXPECT_EQ(
                ZipReaderExtract(r, i, Loc(block), static_cast<DWORD>(block.size()), ZIPLOC_MEMORY), ZIPRES_SUCCESS)
                << i;
        }
        EXPECT_EQ(ZipReaderClose(r), ZIPRES_SUCCESS);
    }
}

TEST(ZipWriter, RefusalsBeforeAnythingIsWritten)
{
    ZipHandle* h = ZipWriterCreate(0, 1000, ZIPLOC_MEMORY);
    ASSERT_NE(h, nullptr);
    const std::string data = "some data";
    // A 260-unit name is refused and a 259-unit one is accepted below, so 259 is the longest name
    // allowed.
    const std::u16string longName(260, u'n');
    const std::u16string maxName(259, u'n');
    // A high surrogate followed by a plain letter is not valid UTF-16.
    const char16_t loneSurrogate[] = { u'a', 0xD800, u'b', 0 };
    struct Row {
        const char* what;
        const char16_t* name;
        INT_PTR source;
        DWORD length;
        DWORD kind;
        LONG level;
        DWORD result;
    };
    // Each row must fail before any byte is written. Missing and empty paths fail on opening and
    // give ZIPRES_CREATE, while a null path, like a null or zero-length memory source, is a faulty
    // argument. Kinds 0 and 5 are not ones Add takes, descriptor 1000 is taken as not open, and
    // levels -1 and 10 are refused.
    const Row rows[] = {
        { "null name", nullptr, Loc(data), 9, ZIPLOC_MEMORY, 6, ZIPRES_ARGUMENTS },
        { "empty name", u"", Loc(data), 9, ZIPLOC_MEMORY, 6, ZIPRES_ARGUMENTS },
        { "bad kind", u"a", Loc(data), 9, 5, 6, ZIPRES_ARGUMENTS },
        { "kind 0", u"a", Loc(data), 9, 0, 6, ZIPRES_ARGUMENTS },
        { "null memory", u"a", 0, 9, ZIPLOC_MEMORY, 6, ZIPRES_ARGUMENTS },
        { "empty memory", u"a", Loc(data), 0, ZIPLOC_MEMORY, 6, ZIPRES_ARGUMENTS },
        { "invalid descriptor", u"a", -1, 0, ZIPLOC_HANDLE, 6, ZIPRES_ARGUMENTS },
        { "closed descriptor", u"a", 1000, 0, ZIPLOC_HANDLE, 6, ZIPRES_ARGUMENTS },
        { "missing file", u"a", Loc(u"/nonexistent/file.txt"), 0, ZIPLOC_FILENAME, 6, ZIPRES_CREATE },
        { "null path", u"a", 0, 0, ZIPLOC_FILENAME, 6, ZIPRES_ARGUMENTS },
        { "empty path", u"a", Loc(u""), 0, ZIPLOC_FILENAME, 6, ZIPRES_CREATE },
        { "level -1", u"a", Loc(data), 9, ZIPLOC_MEMORY, -1, ZIPRES_ARGUMENTS },
        { "level 10", u"a", Loc(data), 9, ZIPLOC_MEMORY, 10, ZIPRES_ARGUMENTS },
        { "name of 260 bytes", longName.c_str(), Loc(data), 9, ZIPLOC_MEMORY, 6, ZIPRES_ARGUMENTS },
        { "not UTF-16", loneSurrogate, Loc(data), 9, ZIPLOC_MEMORY, 6, ZIPRES_ARGUMENTS },
    };
    void* image = nullptr;
    for (const Row& row : rows) {
        EXPECT_EQ(ZipWriterAdd(h, row.name, row.source, row.length, row.kind, row.level), row.result) << row.what;
        char message[100];
        // ZIPRES_LAST formats the most recently recorded result, here the refusal just made.
        ZipWriterFormatResult(ZIPRES_LAST, message, sizeof message);
        EXPECT_STREQ(
            message, row.result == ZIPRES_ARGUMENTS ? "Caller: faulty arguments" : "Couldn't create/open file");
    }
    // None of them left a byte behind, and the archive is still usable.
    EXPECT_EQ(ZipWriterAdd(h, maxName.c_str(), Loc(data), 9, ZIPLOC_MEMORY, 6), ZIPRES_SUCCESS);
    // A stored entry does not use the level.
    EXPECT_EQ(ZipWriterAdd(h, u"x.zip", Loc(data), 9, ZIPLOC_MEMORY, 42), ZIPRES_SUCCESS);
    DWORD length = 0;
    ASSERT_EQ(ZipWriterGetMemory(h, &image, &length), ZIPRES_SUCCESS);
    const ziptest::RawArchive a = ParseArchive(std::string(static_cast<const char*>(image), length));
    ASSERT_TRUE(a.ok);
    ASSERT_EQ(a.entries.size(), 2u);
    // The first accepted entry starts at 0, which shows that none of the refused calls wrote
    // anything.
    EXPECT_EQ(a.entries[0].offset, 0u);
    EXPECT_EQ(ZipWriterClose(h), ZIPRES_SUCCESS);
}

TEST(ZipWriter, LevelNineIsCompressedButReportedAsFailed)
{
    ZipHandle* h = ZipWriterCreate(0, 1000, ZIPLOC_MEMORY);
    ASSERT_NE(h, nullptr);
    const std::string text = Text(3000);
    // Levels 9 and 0 both return ZIPRES_WRITE, and neither entry appears in the archive.
    EXPECT_EQ(ZipWriterAdd(h, u"nine.txt", Loc(text), 3000, ZIPLOC_MEMORY, 9), ZIPRES_WRITE);
    EXPECT_EQ(ZipWriterAdd(h, u"zero.txt", Loc(text), 3000, ZIPLOC_MEMORY, 0), ZIPRES_WRITE);
    // No error was recorded: the archive takes further entries, without the failed ones.
    EXPECT_EQ(ZipWriterAdd(h, u"six.txt", Loc(text), 3000, ZIPLOC_MEMORY, 6), ZIPRES_SUCCESS);
    const ziptest::RawArchive a = ParseArchive(MemoryImage(h));
    ASSERT_TRUE(a.ok);
    ASSERT_EQ(a.entries.size(), 1u);
    EXPECT_EQ(a.entries[0].name, "six.txt");
}

TEST(ZipWriter, TheEntryAfterTheLastOneTheFormatCountsIsRefused)
{
    // 1 << 20 gives a 1 MiB starting block for the folder entries.
    ZipHandle* h = ZipWriterCreate(0, 1 << 20, ZIPLOC_MEMORY);
    ASSERT_NE(h, nullptr);
    // 65535 is the largest count the 16-bit entry-count fields hold; every entry is a folder, for
    // which level 0 is accepted.
    for (int i = 0; i < 65535; i++) {
        const std::u16string name = W("d" + std::to_string(i));
        ASSERT_EQ(ZipWriterAdd(h, name.c_str(), 0, 0, ZIPLOC_FOLDER, 0), ZIPRES_SUCCESS) << i;
    }
    // The 65536th entry is refused as an argument error, and the archive stays readable with 65535
    // entries.
    EXPECT_EQ(ZipWriterAdd(h, u"one too many", 0, 0, ZIPLOC_FOLDER, 0), ZIPRES_ARGUMENTS);
    const std::string bytes = MemoryImage(h);
    const ziptest::RawArchive a = ParseArchive(bytes);
    EXPECT_TRUE(a.ok);
    EXPECT_EQ(a.count, 65535u);
}

TEST(ZipWriter, AFileOfFourGibibytesIsRefused)
{
    testsupport::TempDir dir;
    const std::string big = dir.File("big.bin");
    std::error_code ec;
    {
        testsupport::WriteFileBytes(big, "");
    }
    // 0x100000000 is 2^32 bytes, one more than a 32-bit size field holds; the file is made by
    // extending an empty file, and the test is skipped where that fails.
    std::filesystem::resize_file(big, 0x100000000ull, ec);
    if (ec)
        GTEST_SKIP() << "no sparse file here: " << ec.message();
    ZipHandle* h = ZipWriterCreate(0, 1000, ZIPLOC_MEMORY);
    ASSERT_NE(h, nullptr);
    // The file is refused as an argument before anything is written, so the archive ends up with
    // no entries.
    EXPECT_EQ(ZipWriterAdd(h, u"big.bin", Loc(W(big).c_str()), 0, ZIPLOC_FILENAME, 1), ZIPRES_ARGUMENTS);
    const ziptest::RawArchive a = ParseArchive(MemoryImage(h));
    EXPECT_TRUE(a.ok);
    EXPECT_EQ(a.count, 0u);
}

TEST(ZipWriter, AFailedWriteIsReportedAndSticks)
{
    // Probes whether /dev/full exists by opening it for reading.
    const int full = FdOpenRead(u"/dev/full");
    if (full < 0)
        GTEST_SKIP() << "no /dev/full";
    FdClose(full);
    // /dev/full opened for writing refuses every byte.
    const int fd = FdCreateWrite(u"/dev/full", false);
    ASSERT_GE(fd, 0);
    ZipHandle* h = ZipWriterCreate(fd, 0, ZIPLOC_HANDLE);
    FdClose(fd);
    ASSERT_NE(h, nullptr);
    const std::string data = "data";
    // The first failed write returns ZIPRES_WRITE and is kept, so each later Add gives
    // ZIPRES_PREVIOUS.
    EXPECT_EQ(ZipWriterAdd(h, u"a.txt", Loc(data), 4, ZIPLOC_MEMORY, 6), ZIPRES_WRITE);
    EXPECT_EQ(ZipWriterAdd(h, u"b.txt", Loc(data), 4, ZIPLOC_MEMORY, 6), ZIPRES_PREVIOUS);
    // Even the end record of the empty directory cannot be written.
    EXPECT_EQ(ZipWriterClose(h), ZIPRES_WRITE);
}

TEST(ZipWriter, ASourceThatCannotBeReadIsReported)
{
    testsupport::TempDir dir;
    const std::string path = dir.File("writeonly.txt");
    testsupport::WriteFileBytes(path, "content that cannot be read back through this descriptor");
    // The source file is reopened for writing only, so reads from it fail; 10 bytes are written to
    // it first.
    const int source = FdCreateWrite(CString::FromUtf8(path), false);
    ASSERT_GE(source, 0);
    ASSERT_EQ(FdWrite(source, "0123456789", 10), 10);
    ZipHandle* h = ZipWriterCreate(0, 1000, ZIPLOC_MEMORY);
    ASSERT_NE(h, nullptr);
    // Both the deflated .txt path and the stored .zip path report ZIPRES_READ. Neither error is
    // kept: the next Add succeeds, and only that entry is counted.
    EXPECT_EQ(ZipWriterAdd(h, u"w.txt", source, 0, ZIPLOC_HANDLE, 6), ZIPRES_READ);
    EXPECT_EQ(ZipWriterAdd(h, u"w.zip", source, 0, ZIPLOC_HANDLE, 6), ZIPRES_READ);
    FdClose(source);
    const std::string data = "fine";
    EXPECT_EQ(ZipWriterAdd(h, u"ok.txt", Loc(data), 4, ZIPLOC_MEMORY, 6), ZIPRES_SUCCESS);
    const ziptest::RawArchive a = ParseArchive(MemoryImage(h));
    ASSERT_TRUE(a.ok);
    EXPECT_EQ(a.count, 1u);
}

TEST(ZipWriter, HandleChecksAndMemoryOfAFileArchive)
{
    // A null handle is an argument error, while a reader's handle given to writer functions gives
    // ZIPRES_MIXED.
    EXPECT_EQ(ZipWriterAdd(nullptr, u"a", 0, 0, ZIPLOC_FOLDER, 6), ZIPRES_ARGUMENTS);
    ZipHandle reading { ZIPHANDLE_READER, nullptr };
    EXPECT_EQ(ZipWriterAdd(&reading, u"a", 0, 0, ZIPLOC_FOLDER, 6), ZIPRES_MIXED);
    EXPECT_EQ(ZipWriterClose(&reading), ZIPRES_MIXED);
    EXPECT_EQ(ZipWriterClose(nullptr), ZIPRES_ARGUMENTS);
    EXPECT_FALSE(ZipWriterAddFolderTree(nullptr, u"/tmp", nullptr));
    EXPECT_FALSE(ZipWriterAddFolderTree(&reading, u"/tmp", nullptr));
    // A null pointer passes ZipWriterIsHandle, but a reader handle does not.
    EXPECT_TRUE(ZipWriterIsHandle(nullptr));
    EXPECT_FALSE(ZipWriterIsHandle(&reading));
    // Non-zero values are planted so the checks can see GetMemory clear both outputs even when it
    // fails.
    void* image = reinterpret_cast<void*>(1);
    DWORD length = 5;
    EXPECT_EQ(ZipWriterGetMemory(nullptr, &image, &length), ZIPRES_ARGUMENTS);
    EXPECT_EQ(image, nullptr);
    EXPECT_EQ(length, 0u);

    // A memory archive with neither a block nor a starting size is refused; the next line measures
    // the length of the message recorded for it.
    EXPECT_EQ(ZipWriterCreate(0, 0, ZIPLOC_MEMORY), nullptr);
    EXPECT_EQ(ZipWriterFormatResult(ZIPRES_LAST, nullptr, 0), 53u); // "Caller: not enough space..."
    // FOLDER is not a kind Create takes, and -1 is not a descriptor it can duplicate.
    EXPECT_EQ(ZipWriterCreate(0, 10, ZIPLOC_FOLDER), nullptr);
    EXPECT_EQ(ZipWriterCreate(-1, 0, ZIPLOC_HANDLE), nullptr);
    char message[64];
    ZipWriterFormatResult(ZIPRES_LAST, message, sizeof message);
    EXPECT_STREQ(message, "Culdn't duplicate handle");
    EXPECT_EQ(ZipWriterCreate(Loc(u"/nonexistent/folder/x.zip"), 0, ZIPLOC_FILENAME), nullptr);
    ZipWriterFormatResult(ZIPRES_LAST, message, sizeof message);
    EXPECT_STREQ(message, "Couldn't create/open file");

    testsupport::TempDir dir;
    const std::u16string path = W(dir.File("file.zip"));
    ZipHandle* h = ZipWriterCreate(Loc(path.c_str()), 0, ZIPLOC_FILENAME);
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(ZipWriterIsHandle(h));
    // On a file archive GetMemory returns ZIPRES_NOT_MEMORY with a null image but a length of 22,
    // the end record's size. The next Add then gives ZIPRES_ENDED, so the call still finished the
    // archive.
    EXPECT_EQ(ZipWriterGetMemory(h, &image, &length), ZIPRES_NOT_MEMORY);
    EXPECT_EQ(image, nullptr);
    EXPECT_EQ(length, 22u);
    EXPECT_EQ(ZipWriterAdd(h, u"a", 0, 0, ZIPLOC_FOLDER, 6), ZIPRES_ENDED);
    EXPECT_EQ(ZipWriterClose(h), ZIPRES_SUCCESS);
}

TEST(ZipWriter, FormatCopiesWhatFitsAndGivesTheFullLength)
{
    char buf[5] = { 'x', 'x', 'x', 'x', 'x' };
    // A 5-byte buffer receives 4 characters and a terminating NUL, and the full message length,
    // 21, is returned so a caller can size a second call.
    EXPECT_EQ(ZipWriterFormatResult(ZIPRES_WRITE, buf, 5), 21u);
    EXPECT_STREQ(buf, "Erro");
    struct Row {
        DWORD code;
        const char* text;
    };
    // 0x12345 matches no known code and gets the fallback text.
    const Row rows[] = {
        { 0x0, "Success" },
        { 0x100, "Culdn't duplicate handle" },
        { 0x500, "File not found in the zipfile" },
        { 0x600, "Still more data to unzip" },
        { 0x700, "Zipfile is corrupt or not a zipfile" },
        { 0x20000, "Caller: can only get memory of a memory zipfile" },
        { 0x60000, "Zip-bug: the anticipated size turned out wrong" },
        { 0x70000, "Caller: the file had already been partially unzipped" },
        { 0x1000000, "Zip-bug: internal initialisation not completed" },
        { 0x4000000, "Zip-bug: tried to change mind, but not allowed" },
        { 0x5000000, "Zip-bug: an internal error during flation" },
        { 0x12345, "unknown zip result code" },
    };
    for (const Row& row : rows) {
        char text[100];
        EXPECT_EQ(ZipWriterFormatResult(row.code, text, sizeof text), std::strlen(row.text));
        EXPECT_STREQ(text, row.text);
    }
}

TEST(ZipWriter, FolderTreeAddsFoldersBeforeTheirContentAndSkipsWhatIsNoFile)
{
    testsupport::TempDir dir;
    const std::string root = dir.File("root");
    // The tree holds an empty folder, nested files, a symlink to a folder outside the root, a
    // symlink to a file and a FIFO.
    std::filesystem::create_directories(root + "/sub/deeper");
    std::filesystem::create_directories(root + "/empty");
    std::filesystem::create_directories(dir.File("outside"));
    testsupport::WriteFileBytes(root + "/top.txt", Text(1000));
    testsupport::WriteFileBytes(root + "/sub/inner.txt", Text(2000));
    testsupport::WriteFileBytes(root + "/sub/deeper/last.bin", std::string(300, '\x01'));
    testsupport::WriteFileBytes(dir.File("outside/secret.txt"), "not below the root");
    std::filesystem::create_directory_symlink(dir.File("outside"), root + "/linked-folder");
    std::filesystem::create_symlink(root + "/top.txt", root + "/linked-file.txt");
    ASSERT_EQ(mkfifo((root + "/fifo").c_str(), 0600), 0);

    const std::string path = dir.File("tree.zip");
    ZipHandle* h = ZipWriterCreate(Loc(W(path).c_str()), 0, ZIPLOC_FILENAME);
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(ZipWriterAddFolderTree(h, W(root).c_str(), nullptr));
    // A missing root returns false and adds nothing, and the archive still closes normally.
    EXPECT_FALSE(ZipWriterAddFolderTree(h, W(dir.File("missing")).c_str(), nullptr));
    ASSERT_EQ(ZipWriterClose(h), ZIPRES_SUCCESS);

    const ziptest::RawArchive a = ParseArchive(testsupport::ReadFileBytes(path));
    ASSERT_TRUE(a.ok);
    std::vector<std::string> names;
    for (const auto& e : a.entries) {
        names.push_back(e.name);
        // Folder entries end in '/'; every other entry must carry flag 2.
        if (e.name.back() == '/')
            EXPECT_EQ(e.external, 0x41C00010u) << e.name;
        else
            EXPECT_EQ(e.flags, 2u) << e.name; // level 8
    }
    auto index = [&](const std::string& n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    // The linked folder and the FIFO are left out, the file symlink is stored under its own name,
    // and nothing from outside the root appears.
    EXPECT_EQ(sorted,
        (std::vector<std::string> {
            "empty/", "linked-file.txt", "sub/", "sub/deeper/", "sub/deeper/last.bin", "sub/inner.txt", "top.txt" }));
    // Folders come before their contents, but the order among siblings is not fixed, so only these
    // pairs are checked.
    EXPECT_LT(index("sub/"), index("sub/inner.txt"));
    EXPECT_LT(index("sub/"), index("sub/deeper/"));
    EXPECT_LT(index("sub/deeper/"), index("sub/deeper/last.bin"));
    EXPECT_TRUE(ziptest::PythonAccepts(path));
    EXPECT_TRUE(ziptest::UnzipAccepts(path));
}

} // namespace

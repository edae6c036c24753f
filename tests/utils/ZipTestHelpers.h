// Helpers of the archive tests: a reader of the raw records of an archive, independent of the
// code under test, and checks through other programs.
#pragma once

#include "tests/support/TestSupport.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ziptest {

inline uint32_t Le16(const std::string& s, size_t at)
{
    return static_cast<uint8_t>(s.at(at)) | static_cast<uint8_t>(s.at(at + 1)) << 8;
}

inline uint32_t Le32(const std::string& s, size_t at)
{
    return Le16(s, at) | Le16(s, at + 2) << 16;
}

struct RawEntry {
    // central record
    uint32_t madeBy, needed, flags, method, dosTime, crc, compressed, uncompressed, external, offset;
    std::string name, centralExtra;
    // local header
    uint32_t localFlags, localCrc, localCompressed, localUncompressed;
    std::string localExtra;
    size_t dataStart;
};

struct RawArchive {
    bool ok = false;
    uint32_t count = 0, directorySize = 0, directoryOffset = 0;
    size_t endPosition = 0;
    std::vector<RawEntry> entries;
};

// Reads the end record (the archive has no comment), the central records and the local headers.
// base is the position the stored offsets count from.
inline RawArchive ParseArchive(const std::string& s, size_t base = 0)
{
    RawArchive a;
    if (s.size() < 22 || Le32(s, s.size() - 22) != 0x06054B50)
        return a;
    a.endPosition = s.size() - 22;
    a.count = Le16(s, a.endPosition + 10);
    a.directorySize = Le32(s, a.endPosition + 12);
    a.directoryOffset = Le32(s, a.endPosition + 16);
    size_t p = a.directoryOffset - base;
    for (uint32_t i = 0; i < a.count; i++) {
        if (Le32(s, p) != 0x02014B50)
            return a;
        RawEntry e {};
        e.madeBy = Le16(s, p + 4);
        e.needed = Le16(s, p + 6);
        e.flags = Le16(s, p + 8);
        e.method = Le16(s, p + 10);
        e.dosTime = Le32(s, p + 12);
        e.crc = Le32(s, p + 16);
        e.compressed = Le32(s, p + 20);
        e.uncompressed = Le32(s, p + 24);
        const uint32_t n = Le16(s, p + 28), m = Le16(s, p + 30), k = Le16(s, p + 32);
        e.external = Le32(s, p + 38);
        e.offset = Le32(s, p + 42);
        e.name = s.substr(p + 46, n);
        e.centralExtra = s.substr(p + 46 + n, m);
        p += 46 + n + m + k;
        const size_t l = e.offset - base;
        if (Le32(s, l) != 0x04034B50)
            return a;
        e.localFlags = Le16(s, l + 6);
        e.localCrc = Le32(s, l + 14);
        e.localCompressed = Le32(s, l + 18);
        e.localUncompressed = Le32(s, l + 22);
        const uint32_t ln = Le16(s, l + 26), lm = Le16(s, l + 28);
        e.localExtra = s.substr(l + 30 + ln, lm);
        e.dataStart = l + 30 + ln + lm;
        a.entries.push_back(e);
    }
    a.ok = p == a.endPosition;
    return a;
}

inline std::string FixtureDir()
{
    return TEST_FIXTURE_DIR;
}

// Python's zipfile reads every entry back with its CRC; the listing gets one line an entry.
inline bool PythonAccepts(
    const std::string& archive, std::vector<std::string>* lines = nullptr, const std::string& extractTo = std::string())
{
    testsupport::TempDir dir;
    const std::string listing = dir.File("listing.txt");
    std::vector<std::string> args = { FixtureDir() + "/zipcheck.py", archive, listing };
    if (!extractTo.empty())
        args.push_back(extractTo);
    if (testsupport::RunProgram("/usr/bin/python3", args) != 0)
        return false;
    if (lines) {
        lines->clear();
        const std::string text = testsupport::ReadFileBytes(listing);
        size_t start = 0;
        while (start < text.size()) {
            const size_t end = text.find('\n', start);
            lines->push_back(text.substr(start, end - start));
            start = end + 1;
        }
    }
    return true;
}

inline bool UnzipAccepts(const std::string& archive)
{
    return testsupport::RunProgram("/usr/bin/unzip", { "-tq", archive }) == 0;
}

} // namespace ziptest

/*
 * Checks the CRC-32 code against the standard check value and zlib's crc32. It covers the class
 * that builds its table at run time, the static class, the fast kernels, the archive writer's
 * running update, and the mapping of errno values to system error numbers. kCalculators puts the
 * four out-parameter operations of both classes behind one set of function pointers, so each case
 * runs through both classes. Those operations return a system error number and write the CRC
 * through a reference, which reads 0 after each failure tested here. KernelScope switches the
 * active kernel for one test and restores it afterwards.
 */
#include "platform/base/String.h"
#include "platform/sys/SystemError.h"
#include "utils/Crc32Dynamic.h"
#include "utils/Crc32Fast.h"
#include "utils/Crc32Static.h"
#include "utils/ZipCrc.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr DWORD kCheck = 0xCBF43926u; // the CRC-32 of "123456789"

CString Wide(const std::string& path)
{
    return CString::FromUtf8(path);
}

// The same size and seed give the same bytes on every run; each byte is the low 8 bits of one
// Mersenne Twister draw.
std::string RandomBytes(size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (auto& b : bytes)
        b = static_cast<char>(random() & 0xFF);
    return bytes;
}

DWORD ZlibCrc(const std::string& bytes)
{
    return static_cast<DWORD>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// The two classes behind one face, so every case runs through both.
struct Calculator {
    const char* name;
    DWORD (*buffer)(const void*, size_t, DWORD&);
    DWORD (*text)(const char16_t*, DWORD&);
    DWORD (*reading)(const char16_t*, DWORD&);
    DWORD (*mapping)(const char16_t*, DWORD&);
};

// One instance is shared by all tests, with its table built on first use. The test that frees a
// table uses an instance of its own, so this one keeps its table.
CCrc32Dynamic& BuiltDynamic()
{
    static CCrc32Dynamic crc;
    if (!crc.HasTable())
        crc.BuildTable();
    return crc;
}

// Each entry forwards to one class; the dynamic entry goes through BuiltDynamic so that its table
// exists before any sum.
const Calculator kCalculators[] = {
    { "dynamic", [](const void* b, size_t n, DWORD& c) { return BuiltDynamic().BufferCrc(b, n, c); },
        [](const char16_t* s, DWORD& c) { return BuiltDynamic().WideStringCrc(s, c); },
        [](const char16_t* p, DWORD& c) { return BuiltDynamic().FileCrcByReading(p, c); },
        [](const char16_t* p, DWORD& c) { return BuiltDynamic().FileCrcByMapping(p, c); } },
    { "static", [](const void* b, size_t n, DWORD& c) { return CCrc32Static::BufferCrc(b, n, c); },
        CCrc32Static::WideStringCrc, CCrc32Static::FileCrcByReading, CCrc32Static::FileCrcByMapping },
};

TEST(CCrc32Test, CheckValueThroughEveryOperation)
{
    testsupport::TempDir dir;
    const std::string file = dir.File("check.txt");
    testsupport::WriteFileBytes(file, "123456789");
    EXPECT_EQ(BuiltDynamic().BufferCrc("123456789", 9), kCheck);
    EXPECT_EQ(CCrc32Static::BufferCrc("123456789", 9), kCheck);
    for (const auto& calc : kCalculators) {
        // Each result starts at 0 again, so a value left by the previous operation cannot pass for
        // the next one.
        DWORD crc = 0;
        EXPECT_EQ(calc.buffer("123456789", 9, crc), ERROR_SUCCESS) << calc.name;
        EXPECT_EQ(crc, kCheck) << calc.name;
        crc = 0;
        EXPECT_EQ(calc.text(u"123456789", crc), ERROR_SUCCESS) << calc.name;
        EXPECT_EQ(crc, kCheck) << calc.name;
        crc = 0;
        EXPECT_EQ(calc.reading(Wide(file), crc), ERROR_SUCCESS) << calc.name;
        EXPECT_EQ(crc, kCheck) << calc.name;
        crc = 0;
        EXPECT_EQ(calc.mapping(Wide(file), crc), ERROR_SUCCESS) << calc.name;
        EXPECT_EQ(crc, kCheck) << calc.name;
    }
}

TEST(CCrc32Test, AgreesWithZlibOnRandomBuffers)
{
    // Sizes around 255 and 4096 plus a 64 KiB buffer, each filled from a seed equal to its size.
    for (size_t size : { 1u, 3u, 255u, 4096u, 4097u, 65536u }) {
        const std::string bytes = RandomBytes(size, static_cast<unsigned>(size));
        EXPECT_EQ(CCrc32Static::BufferCrc(bytes.data(), bytes.size()), ZlibCrc(bytes)) << size;
        EXPECT_EQ(BuiltDynamic().BufferCrc(bytes.data(), bytes.size()), ZlibCrc(bytes)) << size;
    }
    // Zero bytes sum to 0, whatever the pointer holds.
    EXPECT_EQ(CCrc32Static::BufferCrc("x", 0), 0u);
}

TEST(CCrc32Test, WideStringTakesOnlyTheLowByte)
{
    for (const auto& calc : kCalculators) {
        // Distinct starting values show that each call really wrote its result.
        DWORD plain = 1, high = 2, empty = 3;
        calc.text(u"123456789", plain);
        // Each character here has a low byte from 0x31 to 0x39, the same as the digits '1' to '9',
        // so only the high bytes differ from the plain text.
        calc.text(u"\u0131\u3232\uFF33\u0134\u0135\u0136\u0137\u0138\u0139", high);
        EXPECT_EQ(high, plain) << calc.name;
        EXPECT_EQ(calc.text(u"", empty), ERROR_SUCCESS) << calc.name;
        // An empty string gives 0, the CRC of no bytes.
        EXPECT_EQ(empty, 0u) << calc.name;
    }
}

TEST(CCrc32Test, FilesOfEverySize)
{
    testsupport::TempDir dir;
    const std::string empty = dir.File("empty.bin");
    testsupport::WriteFileBytes(empty, "");
    // 25 MiB: three views, the last one partial, and many read blocks.
    const std::string big = dir.File("big.bin");
    const std::string bytes = RandomBytes(25u * 1024 * 1024 + 123, 25);
    testsupport::WriteFileBytes(big, bytes);
    const DWORD expected = ZlibCrc(bytes);
    for (const auto& calc : kCalculators) {
        // Set to 1 first, so an untouched result would show.
        DWORD crc = 1;
        EXPECT_EQ(calc.reading(Wide(empty), crc), ERROR_SUCCESS) << calc.name;
        EXPECT_EQ(crc, 0u) << calc.name;
        crc = 1;
        EXPECT_EQ(calc.mapping(Wide(empty), crc), ERROR_SUCCESS) << calc.name;
        EXPECT_EQ(crc, 0u) << calc.name;
        EXPECT_EQ(calc.reading(Wide(big), crc), ERROR_SUCCESS) << calc.name;
        EXPECT_EQ(crc, expected) << calc.name;
        EXPECT_EQ(calc.mapping(Wide(big), crc), ERROR_SUCCESS) << calc.name;
        EXPECT_EQ(crc, expected) << calc.name;
    }
}

TEST(CCrc32Test, FileErrorsGiveTheSystemNumberAndNoCrc)
{
    testsupport::TempDir dir;
    const std::string plain = dir.File("plain.txt");
    testsupport::WriteFileBytes(plain, "abc");
    // A FIFO without a writer would block the open, and a device would read for ever.
    const std::string fifo = dir.File("fifo");
    // Made in the temporary folder with no writer ever attached; ASSERT stops the test if it
    // cannot be made.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        DWORD reading;
        DWORD mapping;
    };
    // A missing folder still gives file-not-found, while a path through a regular file gives
    // path-not-found. A folder gives access-denied. FIFOs and devices are refused as not
    // supported, and an empty path counts as not found.
    const Case cases[] = {
        { dir.File("missing.txt"), ERROR_FILE_NOT_FOUND, ERROR_FILE_NOT_FOUND },
        { dir.File("no/such/folder.txt"), ERROR_FILE_NOT_FOUND, ERROR_FILE_NOT_FOUND },
        { plain + "/below", ERROR_PATH_NOT_FOUND, ERROR_PATH_NOT_FOUND },
        { dir.Path(), ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED },
        { fifo, ERROR_NOT_SUPPORTED, ERROR_NOT_SUPPORTED },
        { "/dev/zero", ERROR_NOT_SUPPORTED, ERROR_NOT_SUPPORTED },
        { "/dev/null", ERROR_NOT_SUPPORTED, ERROR_NOT_SUPPORTED },
        { "", ERROR_FILE_NOT_FOUND, ERROR_FILE_NOT_FOUND },
        // Opens, but its first read fails; its size reads 0, so the mapping has nothing to map.
        { "/proc/self/mem", ERROR_IO_DEVICE, ERROR_SUCCESS },
    };
    for (const auto& c : cases) {
        for (const auto& calc : kCalculators) {
            // Each failure here must leave the result at 0, whatever it held before.
            DWORD crc = 1;
            EXPECT_EQ(calc.reading(Wide(c.path), crc), c.reading) << calc.name << " " << c.path;
            EXPECT_EQ(crc, 0u) << calc.name << " " << c.path;
            crc = 1;
            EXPECT_EQ(calc.mapping(Wide(c.path), crc), c.mapping) << calc.name << " " << c.path;
            EXPECT_EQ(crc, 0u) << calc.name << " " << c.path;
        }
    }
}

TEST(CCrc32Test, DynamicWithoutTableFailsWithItsCode)
{
    testsupport::TempDir dir;
    const std::string file = dir.File("check.txt");
    testsupport::WriteFileBytes(file, "123456789");
    // A fresh instance with no table: each operation fails with ERROR_CRC and clears the result,
    // and the two-argument form returns 0.
    CCrc32Dynamic crc32;
    // Two rounds, so the state after FreeTable is checked the same way as a table that was never
    // built.
    for (int round = 0; round < 2; ++round) {
        DWORD crc = 1;
        EXPECT_EQ(crc32.BufferCrc("123456789", 9), 0u);
        EXPECT_EQ(crc32.BufferCrc("123456789", 9, crc), ERROR_CRC);
        EXPECT_EQ(crc, 0u);
        crc = 1;
        EXPECT_EQ(crc32.WideStringCrc(u"123456789", crc), ERROR_CRC);
        EXPECT_EQ(crc, 0u);
        crc = 1;
        EXPECT_EQ(crc32.FileCrcByReading(Wide(file), crc), ERROR_CRC);
        EXPECT_EQ(crc, 0u);
        crc = 1;
        EXPECT_EQ(crc32.FileCrcByMapping(Wide(file), crc), ERROR_CRC);
        EXPECT_EQ(crc, 0u);
        // Built, it works; freed, it fails again.
        crc32.BuildTable();
        // Building twice in a row is allowed.
        crc32.BuildTable();
        EXPECT_EQ(crc32.BufferCrc("123456789", 9), kCheck);
        crc32.FreeTable();
    }
}

// The kernels this processor can run.
std::vector<Crc32Kernel> Kernels()
{
    // Slicing runs anywhere; folding is added only where Crc32CanFold reports support.
    std::vector<Crc32Kernel> kernels { Crc32Kernel::Slicing16 };
    if (Crc32CanFold())
        kernels.push_back(Crc32Kernel::Folding);
    return kernels;
}

const char* KernelName(Crc32Kernel kernel)
{
    return kernel == Crc32Kernel::Folding ? "folding" : "slicing";
}

// Puts the kernel chosen at start-up back when the test ends.
class KernelScope {
public:
    // Saves the active kernel, then selects the requested one and expects it to take effect.
    explicit KernelScope(Crc32Kernel kernel)
        : m_before(Crc32ActiveKernel())
    {
        EXPECT_EQ(Crc32SelectKernel(kernel), kernel);
    }
    ~KernelScope() { Crc32SelectKernel(m_before); }

private:
    Crc32Kernel m_before;
};

TEST(Crc32FastTest, FoldingIsChosenWhereTheProcessorHasCarryLessMultiplication)
{
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    bool pclmul = false, sse41 = false;
    while (std::getline(cpuinfo, line)) {
        // rfind at position 0 is a prefix test: only the first line that starts with 'flags' is
        // read.
        if (line.rfind("flags", 0) != 0)
            continue;
        // The leading space makes the search match a flag name at its start, not a longer name
        // that merely ends in it.
        pclmul = line.find(" pclmulqdq") != std::string::npos;
        sse41 = line.find(" sse4_1") != std::string::npos;
        break;
    }
    EXPECT_EQ(Crc32CanFold(), pclmul && sse41);
    EXPECT_EQ(Crc32ActiveKernel(), Crc32CanFold() ? Crc32Kernel::Folding : Crc32Kernel::Slicing16);
    // Folding cannot be forced onto a processor without it; slicing always can.
    KernelScope scope(Crc32Kernel::Slicing16);
    // Crc32SelectKernel returns the kernel it actually chose, so asking for folding yields slicing
    // where the processor cannot fold.
    EXPECT_EQ(Crc32SelectKernel(Crc32Kernel::Folding), Crc32CanFold() ? Crc32Kernel::Folding : Crc32Kernel::Slicing16);
}

TEST(Crc32FastTest, KernelsAgreeWithZlibAcrossLengthsAlignmentsAndRegisters)
{
    const std::string bytes = RandomBytes(70000, 7);
    const auto* base = reinterpret_cast<const BYTE*>(bytes.data());
    std::vector<size_t> lengths;
    for (size_t n = 0; n <= 300; ++n)
        lengths.push_back(n);
    // Lengths near 512, 1024 and 4096, and up to 69983, which with the largest offset of 15 still
    // ends inside the 70000 bytes.
    for (size_t n : { 511u, 512u, 513u, 1023u, 4096u, 4111u, 65536u, 69983u })
        lengths.push_back(n);
    for (Crc32Kernel kernel : Kernels()) {
        const auto update = kernel == Crc32Kernel::Folding ? Crc32UpdateFolding : Crc32UpdateSlicing16;
        // Offsets 0 to 15 start the data at every position within 16 bytes.
        for (size_t offset = 0; offset < 16; ++offset) {
            for (size_t n : lengths) {
                // A zero start and a non-zero one check that a sum continues correctly from an
                // earlier value.
                for (DWORD before : { 0u, 0x9E3779B9u }) {
                    const DWORD expected = static_cast<DWORD>(crc32(before, base + offset, static_cast<uInt>(n)));
                    // The kernels work on the inverted register, so the start is inverted going in
                    // and the result coming out, to match crc32(before, ...); ASSERT stops at the
                    // first mismatch.
                    ASSERT_EQ(~update(~before, base + offset, n), expected)
                        << KernelName(kernel) << " offset " << offset << " length " << n << " after " << before;
                }
            }
        }
    }
}

TEST(Crc32FastTest, ClassesAndTheArchiveWriterGiveTheSameResultsUnderEitherKernel)
{
    testsupport::TempDir dir;
    const std::string bytes = RandomBytes(3u * 1024 * 1024 + 17, 31);
    const std::string file = dir.File("random.bin");
    testsupport::WriteFileBytes(file, bytes);
    const DWORD expected = ZlibCrc(bytes);
    const auto* data = reinterpret_cast<const BYTE*>(bytes.data());
    for (Crc32Kernel kernel : Kernels()) {
        KernelScope scope(kernel);
        SCOPED_TRACE(KernelName(kernel));
        for (const auto& calc : kCalculators) {
            DWORD crc = 0;
            // Starting one byte in checks the classes on data that does not begin at the buffer's
            // start.
            EXPECT_EQ(calc.buffer(bytes.data() + 1, bytes.size() - 1, crc), ERROR_SUCCESS) << calc.name;
            EXPECT_EQ(crc, ZlibCrc(bytes.substr(1))) << calc.name;
            EXPECT_EQ(calc.reading(Wide(file), crc), ERROR_SUCCESS) << calc.name;
            EXPECT_EQ(crc, expected) << calc.name;
            EXPECT_EQ(calc.mapping(Wide(file), crc), ERROR_SUCCESS) << calc.name;
            EXPECT_EQ(crc, expected) << calc.name;
        }
        // The writer sums its source in pieces of any size.
        std::mt19937 random(3);
        DWORD zip = 0;
        for (size_t done = 0; done < bytes.size();) {
            const size_t piece = std::min<size_t>(random() % 20000, bytes.size() - done);
            // ZipCrc32Update takes and returns the finished CRC, not the inverted register, so zip
            // starts at 0 and is compared unchanged.
            zip = ZipCrc32Update(zip, data + done, piece);
            done += piece;
        }
        EXPECT_EQ(zip, expected);
    }
}

TEST(SystemErrorTest, ErrnoValuesNeverLeakAsTheirOwnNumbers)
{
    struct Case {
        int err;
        DWORD expected;
    };
    // ENFILE and EMFILE are 23 and 24 on Linux, the numbers of the CRC's own codes.
    const Case cases[] = {
        { 0, ERROR_SUCCESS },
        { ENOENT, ERROR_FILE_NOT_FOUND },
        { ENOTDIR, ERROR_PATH_NOT_FOUND },
        { ENFILE, ERROR_TOO_MANY_OPEN_FILES },
        { EMFILE, ERROR_TOO_MANY_OPEN_FILES },
        { EACCES, ERROR_ACCESS_DENIED },
        { EISDIR, ERROR_ACCESS_DENIED },
        { EIO, ERROR_IO_DEVICE },
        { ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE },
        { EDOM, ERROR_GEN_FAILURE },
    };
    // Several errno values share one code, so the code alone does not tell which errno caused it.
    // EISDIR, like EACCES, gives access-denied, which is what reading a folder reported above.
    for (const auto& c : cases)
        EXPECT_EQ(SystemErrorFromErrno(c.err), c.expected) << c.err;
}

} // namespace

// CRC-32 throughput of both calculators beside zlib's crc32 on the same 256 MiB buffer.
#include "utils/Crc32Dynamic.h"
#include "utils/Crc32Static.h"

#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <algorithm>
#include <functional>
#include <random>
#include <vector>

namespace {

constexpr size_t kSize = 256u * 1024 * 1024;

void Measure(const char* name, const std::function<unsigned long()>& run)
{
    const auto start = std::chrono::steady_clock::now();
    const unsigned long crc = run();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-22s crc %08lx  %8.3f s  %9.1f MiB/s\n", name, crc, seconds, (kSize / 1048576.0) / seconds);
}

} // namespace

int main()
{
    std::vector<unsigned char> buffer(kSize);
    std::mt19937 random(256);
    for (auto& b : buffer)
        b = static_cast<unsigned char>(random());

    CCrc32Dynamic dynamicCrc;
    dynamicCrc.BuildTable();
    std::printf("buffer: %zu MiB\n", kSize / 1048576);
    Measure("CCrc32Dynamic", [&] { return static_cast<unsigned long>(dynamicCrc.BufferCrc(buffer.data(), kSize)); });
    Measure("CCrc32Static", [&] { return static_cast<unsigned long>(CCrc32Static::BufferCrc(buffer.data(), kSize)); });
    Measure("zlib crc32", [&] {
        unsigned long crc = crc32(0, nullptr, 0);
        // zlib takes a 32-bit length; feed it in chunks.
        for (size_t done = 0; done < kSize; done += 1u << 30)
            crc = crc32(crc, buffer.data() + done, static_cast<uInt>(std::min<size_t>(kSize - done, 1u << 30)));
        return crc;
    });
    return 0;
}

// CRC-32 throughput of both calculators and the archive writer's sum beside zlib's crc32 on the
// same 256 MiB buffer, with the kernel chosen at start-up and with the slicing fallback forced.
#include "utils/Crc32Dynamic.h"
#include "utils/Crc32Fast.h"
#include "utils/Crc32Static.h"
#include "utils/ZipCrc.h"

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

namespace {

constexpr size_t kSize = 256u * 1024 * 1024;

// The best of three runs, so that the first touch of the pages does not count.
void Measure(const char* name, const std::function<unsigned long()>& run)
{
    double best = 0;
    unsigned long crc = 0;
    for (int round = 0; round < 3; ++round) {
        const auto start = std::chrono::steady_clock::now();
        crc = run();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        best = round == 0 ? seconds : std::min(best, seconds);
    }
    std::printf("%-34s crc %08lx  %8.3f s  %9.1f MiB/s\n", name, crc, best, (kSize / 1048576.0) / best);
}

const char* KernelName(Crc32Kernel kernel)
{
    return kernel == Crc32Kernel::Folding ? "folding" : "slicing by 16";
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
    const Crc32Kernel chosen = Crc32ActiveKernel();
    std::vector<Crc32Kernel> kernels { chosen };
    if (chosen != Crc32Kernel::Slicing16)
        kernels.push_back(Crc32Kernel::Slicing16);
    for (Crc32Kernel kernel : kernels) {
        Crc32SelectKernel(kernel);
        std::printf("-- kernel: %s%s\n", KernelName(kernel), kernel == chosen ? " (chosen at start-up)" : "");
        Measure("CCrc32Dynamic::BufferCrc",
            [&] { return static_cast<unsigned long>(dynamicCrc.BufferCrc(buffer.data(), kSize)); });
        Measure("CCrc32Static::BufferCrc",
            [&] { return static_cast<unsigned long>(CCrc32Static::BufferCrc(buffer.data(), kSize)); });
        Measure("archive writer (16 KiB pieces)", [&] {
            DWORD crc = 0;
            for (size_t done = 0; done < kSize; done += 16384)
                crc = ZipCrc32Update(crc, buffer.data() + done, 16384);
            return static_cast<unsigned long>(crc);
        });
    }
    Crc32SelectKernel(chosen);
    std::printf("-- peer\n");
    Measure("zlib crc32", [&] {
        unsigned long crc = crc32(0, nullptr, 0);
        // zlib takes a 32-bit length; feed it in chunks.
        for (size_t done = 0; done < kSize; done += 1u << 30)
            crc = crc32(crc, buffer.data() + done, static_cast<uInt>(std::min<size_t>(kSize - done, 1u << 30)));
        return crc;
    });
    return 0;
}

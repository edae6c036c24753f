// The fast core of the standard CRC-32 (reflected polynomial 0xEDB88320), shared by the CRC
// classes and the ZIP writer. Two kernels give the same results: folding with carry-less
// multiplication, taken where the processor has it (asked once, at the first use), and
// slicing by 16 with sixteen 256-entry tables everywhere else.
#pragma once

#include "platform/base/Types.h"

#include <cstddef>

enum class Crc32Kernel {
    Slicing16,
    Folding,
};

// Continues the register (preset and final complement are the caller's) over the bytes with
// the kernel in use. Safe to call from any thread.
DWORD Crc32FastUpdate(DWORD reg, const BYTE* data, size_t length);

// Whether the processor can run the folding kernel.
bool Crc32CanFold();
// The kernel Crc32FastUpdate uses now.
Crc32Kernel Crc32ActiveKernel();
// Makes Crc32FastUpdate use the kernel (tests and benchmarks compare them); folding is taken
// only where the processor can run it. Returns the kernel in use afterwards.
Crc32Kernel Crc32SelectKernel(Crc32Kernel wanted);

// The kernels themselves. Crc32UpdateFolding must only be called where Crc32CanFold() is true.
DWORD Crc32UpdateSlicing16(DWORD reg, const BYTE* data, size_t length);
DWORD Crc32UpdateFolding(DWORD reg, const BYTE* data, size_t length);

// libFuzzer target for the archive reader: opens the input as a memory archive, lists it and
// extracts every entry to memory. Built only with clang and MERIVANE_FUZZ=ON.
#include "utils/ZipReaderApi.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0xFFFFFFFFu)
        return 0;
    ZipHandle* h = ZipReaderOpen(reinterpret_cast<INT_PTR>(data), static_cast<DWORD>(size), ZIPLOC_MEMORY);
    if (!h)
        return 0;
    ZipEntryInfoA whole;
    if (ZipReaderGetEntryA(h, -1, &whole) == ZIPRES_SUCCESS) {
        std::vector<char> block(4096);
        for (LONG i = 0; i < whole.index && i < 64; i++) {
            ZipEntryInfo info;
            ZipReaderGetEntry(h, i, &info);
            int pieces = 0;
            while (ZipReaderExtract(h, i, reinterpret_cast<INT_PTR>(block.data()), 4096, ZIPLOC_MEMORY) == ZIPRES_MORE
                && ++pieces < 4096) { }
        }
        ZipReaderFindA(h, u"readme.txt", true, nullptr, nullptr);
    }
    ZipReaderClose(h);
    return 0;
}

#include "utils/ZipCrc.h"

#include <array>

namespace {

// Eight tables, so that eight bytes are summed per step.
struct CrcTables {
    std::array<std::array<DWORD, 256>, 8> t {};
    CrcTables()
    {
        for (DWORD n = 0; n < 256; n++) {
            DWORD c = n;
            for (int k = 0; k < 8; k++)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[0][n] = c;
        }
        for (DWORD n = 0; n < 256; n++)
            for (int k = 1; k < 8; k++)
                t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xff];
    }
};

const CrcTables& Tables()
{
    static const CrcTables tables;
    return tables;
}

} // namespace

DWORD ZipCrc32Update(DWORD crc, const BYTE* data, size_t length)
{
    const auto& t = Tables().t;
    DWORD c = crc ^ 0xFFFFFFFFu;
    while (length >= 8) {
        const DWORD lo = c
            ^ (static_cast<DWORD>(data[0]) | static_cast<DWORD>(data[1]) << 8 | static_cast<DWORD>(data[2]) << 16
                | static_cast<DWORD>(data[3]) << 24);
        c = t[7][lo & 0xff] ^ t[6][(lo >> 8) & 0xff] ^ t[5][(lo >> 16) & 0xff] ^ t[4][lo >> 24] ^ t[3][data[4]]
            ^ t[2][data[5]] ^ t[1][data[6]] ^ t[0][data[7]];
        data += 8;
        length -= 8;
    }
    while (length-- > 0)
        c = t[0][(c ^ *data++) & 0xff] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

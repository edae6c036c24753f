#include "platform/sys/FileVersion.h"

#include "platform/base/String.h"

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The record's layout: length, value length, type (3 WORDs), the key with its terminator, a
// padding WORD to the next 32-bit boundary, then the fixed information.
constexpr size_t kKeyOffset = 6;
constexpr size_t kKeyBytes = 32; // 16 UTF-16 units
constexpr size_t kValueOffset = 40;
constexpr size_t kBlockSize = kValueOffset + sizeof(VS_FIXEDFILEINFO);

WORD ReadWord(const unsigned char* p)
{
    return static_cast<WORD>(p[0] | (p[1] << 8));
}

DWORD ReadDword(const unsigned char* p)
{
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16)
        | (static_cast<DWORD>(p[3]) << 24);
}

// The key as it stands in the file, built at run time so that the search finds the block and
// not this function's own constant.
std::string KeyBytes()
{
    std::string key;
    for (char c : std::string("VS_VERSION_INFO")) {
        key += c;
        key += '\0';
    }
    key += std::string(2, '\0');
    return key;
}

bool IsBlockAt(const std::string& data, size_t keyPos)
{
    if (keyPos < kKeyOffset || keyPos - kKeyOffset + kBlockSize > data.size())
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(data.data()) + keyPos - kKeyOffset;
    return ReadWord(p) >= kBlockSize && ReadWord(p + 2) == sizeof(VS_FIXEDFILEINFO) && ReadWord(p + 4) == 0
        && ReadDword(p + kValueOffset) == VS_FFI_SIGNATURE;
}

// The version block of the file: its bytes, empty when there is none.
std::string FindBlock(LPCTSTR lptstrFilename)
{
    if (!lptstrFilename)
        return {};
    std::ifstream in(CString(lptstrFilename).ToUtf8(), std::ios::binary);
    if (!in)
        return {};
    const std::string key = KeyBytes();
    // Read in pieces that overlap by a block, so that a block across a boundary is found.
    std::string window;
    std::vector<char> chunk(1 << 20);
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        window.append(chunk.data(), static_cast<size_t>(in.gcount()));
        for (size_t pos = window.find(key); pos != std::string::npos; pos = window.find(key, pos + 1))
            if (IsBlockAt(window, pos))
                return window.substr(pos - kKeyOffset, kBlockSize);
        if (window.size() > kBlockSize * 2)
            window.erase(0, window.size() - kBlockSize * 2);
    }
    return {};
}

} // namespace

DWORD GetFileVersionInfoSize(LPCTSTR lptstrFilename, DWORD* lpdwHandle)
{
    if (lpdwHandle)
        *lpdwHandle = 0;
    return static_cast<DWORD>(FindBlock(lptstrFilename).size());
}

BOOL GetFileVersionInfo(LPCTSTR lptstrFilename, DWORD, DWORD dwLen, LPVOID lpData)
{
    if (!lpData)
        return FALSE;
    const std::string block = FindBlock(lptstrFilename);
    if (block.empty())
        return FALSE;
    std::memcpy(lpData, block.data(), std::min<size_t>(dwLen, block.size()));
    return dwLen >= kBlockSize ? TRUE : FALSE;
}

BOOL VerQueryValue(LPCVOID pBlock, LPCTSTR lpSubBlock, LPVOID* lplpBuffer, UINT* puLen)
{
    if (!pBlock || !lpSubBlock || !lplpBuffer || !puLen || CString(lpSubBlock) != u"\\")
        return FALSE;
    const auto* p = static_cast<const unsigned char*>(pBlock);
    if (ReadWord(p + 2) != sizeof(VS_FIXEDFILEINFO) || ReadDword(p + kValueOffset) != VS_FFI_SIGNATURE)
        return FALSE;
    *lplpBuffer = const_cast<unsigned char*>(p + kValueOffset);
    *puLen = sizeof(VS_FIXEDFILEINFO);
    return TRUE;
}

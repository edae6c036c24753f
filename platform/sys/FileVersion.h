// Version information of a program file: the version block that the build embeds into the
// program (res/Version.txt), found in the file at a path and read back as the original
// platform's version functions do. The block is a VS_VERSIONINFO record: its length, the length
// of its value, its type, the key "VS_VERSION_INFO" and the fixed file information.
#pragma once

#include "platform/base/Types.h"

struct VS_FIXEDFILEINFO {
    DWORD dwSignature; // 0xFEEF04BD
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS;
    DWORD dwFileVersionLS;
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
    DWORD dwFileFlagsMask;
    DWORD dwFileFlags;
    DWORD dwFileOS;
    DWORD dwFileType;
    DWORD dwFileSubtype;
    DWORD dwFileDateMS;
    DWORD dwFileDateLS;
};
constexpr DWORD VS_FFI_SIGNATURE = 0xFEEF04BD;
constexpr DWORD VS_FFI_STRUCVERSION = 0x00010000;

// The size of the file's version block; 0 when the file cannot be read or holds none.
// *lpdwHandle (when given) is set to 0.
DWORD GetFileVersionInfoSize(LPCTSTR lptstrFilename, DWORD* lpdwHandle);
// Copies the file's version block (at most dwLen bytes) to lpData; FALSE when there is none.
BOOL GetFileVersionInfo(LPCTSTR lptstrFilename, DWORD dwHandle, DWORD dwLen, LPVOID lpData);
// In a block read by GetFileVersionInfo: the root "\" gives the fixed file information
// (*lplpBuffer points into the block, *puLen its size). FALSE for any other query or a block
// without valid fixed information.
BOOL VerQueryValue(LPCVOID pBlock, LPCTSTR lpSubBlock, LPVOID* lplpBuffer, UINT* puLen);

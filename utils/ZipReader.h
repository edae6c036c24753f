// The state behind a reading archive handle: the open archive, the entry being read into memory
// piece by piece, the last entry description made, and the folder that extraction builds below.
#pragma once

#include "platform/base/String.h"
#include "utils/ZipArchive.h"
#include "utils/ZipEntryInfo.h"

#include <string>

class ZipReader {
public:
    ZipReader();
    ~ZipReader() = default;
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // Opens the archive in a disk file behind a descriptor (kind 1, duplicated), a file named by
    // a const char16_t* path (kind 2) or a block of length bytes (kind 3). Result code.
    DWORD Open(INT_PTR location, DWORD length, DWORD kind);
    // The description of entry index, or of the archive as a whole for -1. Result code.
    DWORD GetEntry(LONG index, ZipEntryInfoA& info);
    // Finds the entry of the name (8-bit), with or without regard to case (a to z only); it
    // becomes the current entry. index is -1 and the result ZIPRES_NOT_FOUND when there is none.
    DWORD Find(const std::string& name, bool ignoreCase, LONG& index, ZipEntryInfoA* info);
    // Extracts entry index to a descriptor (kind 1, left open), to the file at the relative path
    // target (kind 2) or into the block target of length bytes (kind 3: ZIPRES_MORE while bytes
    // were delivered, ZIPRES_SUCCESS once none are left). Result code.
    DWORD Extract(LONG index, INT_PTR target, DWORD length, DWORD kind);
    DWORD Close();

    static constexpr DWORD PIECE = 16384;

private:
    void AbandonOpenEntry();
    DWORD ExtractToMemory(LONG index, BYTE* block, DWORD length);
    // Makes the folders of the path below the base folder; false when one of them is not a real
    // folder there (a file, or a link).
    bool MakeFolderChain(const CString& path);
    void FillTimes(const std::string& localExtra, ZipEntryInfoA& info);

    CZipArchive m_archive;
    LONG m_openEntry = -1;
    ZipEntryInfoA m_cached {};
    LONG m_cachedIndex = -1;
    CString m_baseFolder;
};

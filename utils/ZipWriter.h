// The state behind a writing archive handle: the output (a new file, a duplicated descriptor or a
// memory image), the entries written so far, and the entry being added.
#pragma once

#include "platform/base/Types.h"
#include "utils/ZipTypes.h"

#include <string>
#include <vector>

class ZipWriter {
public:
    ZipWriter() = default;
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Opens the output: kind 1 duplicates the descriptor in location, kind 2 creates the file
    // named by the path in location, kind 3 writes into the caller's block (location, length
    // bytes) or, with a null location, into a block of length bytes made here. Result code.
    // Only a regular file that is not opened for appending is seekable; every other descriptor
    // gets data descriptors after the entries.
    DWORD Create(INT_PTR location, DWORD length, DWORD kind);
    // Adds one entry named name (8-bit text) from a descriptor, a file, memory or as a folder;
    // level applies to deflated entries. Result code; a failure leaves the entry out of the
    // directory.
    DWORD Add(const std::string& name, INT_PTR source, DWORD length, DWORD kind, LONG level);
    // Ends the additions (writes the directory when not yet done) and gives the image and the
    // archive's length; ZIPRES_NOT_MEMORY with a null image for an output that is not memory.
    DWORD GetMemory(void** image, DWORD* length);
    // Ends the additions and releases the output. Result of the directory write.
    DWORD Close();

    static constexpr DWORD BUFFER_SIZE = 16384;
    static constexpr size_t MAX_NAME = 259;
    static constexpr size_t MAX_ENTRIES = 65535;

private:
    struct Entry {
        WORD versionMadeBy = 0;
        WORD versionNeeded = 0;
        WORD flags = 0;
        WORD localFlags = 0;
        WORD method = 0;
        DWORD dosTime = 0;
        DWORD crc = 0;
        DWORD compressedSize = 0;
        DWORD uncompressedSize = 0;
        DWORD externalAttributes = 0;
        std::string name;
        BYTE localExtra[17] = {};
        BYTE centralExtra[9] = {};
        DWORD offset = 0;
    };

    struct Source {
        DWORD externalAttributes = 0;
        LONG accessTime = 0;
        LONG writeTime = 0;
        LONG creationTime = 0;
        DWORD dosTime = 0;
        bool seekable = false;
        DWORD anticipatedSize = 0;
        ULONGLONG bytesRead = 0;
        DWORD crc = 0;
        int fd = -1;
        bool closeFd = false;
        const BYTE* memory = nullptr;
        DWORD memoryLength = 0;
        DWORD memoryPosition = 0;
        bool readError = false;
        bool tooLarge = false;
    };

    DWORD OpenSource(INT_PTR source, DWORD length, DWORD kind);
    DWORD OpenHandleSource(int fd, DWORD length);
    void SetTimesFromNow();
    bool IsExecutable(int fd, ULONGLONG size);
    void CloseSource();
    DWORD ReadSource(BYTE* buffer, DWORD count);

    // The low-level output; failures are recorded in m_recordedError.
    DWORD Write(const void* data, DWORD count);
    bool Seek(DWORD offset);
    bool GrowMemory(DWORD needed);

    std::vector<BYTE> LocalHeader(const Entry& entry) const;
    DWORD WriteDirectory();
    void ReleaseOutput();

    int m_output = -1;
    bool m_ownsMemory = false;
    DWORD m_startOffset = 0;
    DWORD m_recordedError = 0;
    ULONGLONG m_bytesWritten = 0;
    bool m_seekable = false;
    BYTE* m_memory = nullptr;
    DWORD m_memoryPosition = 0;
    DWORD m_memorySize = 0;
    bool m_directoryWritten = false;
    DWORD m_directoryResult = 0;
    std::vector<Entry> m_entries;
    Source m_source;
    BYTE m_buffer[BUFFER_SIZE] = {};
};

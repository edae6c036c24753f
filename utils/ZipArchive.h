// The inner layer of the archive reader: the source (a file descriptor or a memory block), the end
// record and central directory, the current entry, and the reading of one entry's data (stored
// data copied, deflated data inflated, CRC-32 summed on the way).
#pragma once

#include "platform/base/Types.h"

#include <memory>
#include <string>

struct z_stream_s;

class CZipArchive {
public:
    // The central directory record of one entry.
    struct CentralRecord {
        DWORD versionMadeBy = 0;
        DWORD versionNeeded = 0;
        DWORD flags = 0;
        DWORD method = 0;
        DWORD dosTime = 0;
        DWORD crc = 0;
        DWORD compressedSize = 0;
        DWORD uncompressedSize = 0;
        DWORD nameLength = 0;
        DWORD extraLength = 0;
        DWORD commentLength = 0;
        DWORD diskStart = 0;
        DWORD internalAttributes = 0;
        DWORD externalAttributes = 0;
        DWORD localHeaderOffset = 0;
        std::string name;
    };

    CZipArchive();
    ~CZipArchive();
    CZipArchive(const CZipArchive&) = delete;
    CZipArchive& operator=(const CZipArchive&) = delete;

    // Takes ownership of the descriptor; start is where the search for the archive begins.
    void SetSource(int fd, LONGLONG start, bool seekable);
    // The block stays the caller's and must outlive the archive.
    void SetSource(const BYTE* memory, DWORD length);
    // Finds and checks the end record and goes to the first entry. Result code (ZIPRES_CORRUPT
    // for anything that is not an archive).
    DWORD Open();
    void Close();

    LONG EntryCount() const { return m_entryCount; }
    // The archive's comment as stored (empty when the end record has none or it cannot be read).
    std::string Comment();

    // Moves the current entry. Result code: ZIPRES_CORRUPT when an entry on the way cannot be read.
    DWORD GoToFirst();
    DWORD GoToNext();
    DWORD GoTo(LONG index);
    LONG CurrentIndex() const { return m_currentValid ? m_currentIndex : -1; }
    const CentralRecord& Current() const { return m_current; }

    // Checks the current entry's local header against its central record; gives where its data
    // begin and, when asked, its local extra field. ZIPRES_CORRUPT on a mismatch, ZIPRES_READ when
    // the extra field cannot be read.
    DWORD CheckLocalHeader(ULONGLONG& dataStart, std::string* localExtra);

    // Starts reading the current entry's data. Result code.
    DWORD OpenEntry();
    // Delivers up to count bytes of the entry; 0 at its end (also when the data end early or are
    // damaged: CloseEntry then finds the entry incomplete), -1 when the source cannot be read.
    LONGLONG ReadEntry(BYTE* buffer, DWORD count);
    bool EntryAtEnd() const { return m_uncompressedLeft == 0; }
    ULONGLONG EntryBytesDelivered() const { return m_delivered; }
    // Ends the reading. complete: every uncompressed byte was delivered; crcMatches: and their CRC
    // is the one the directory gives.
    void CloseEntry(bool& complete, bool& crcMatches);
    bool EntryOpen() const { return m_entryOpen; }

private:
    // Reads count bytes at the absolute position; the count read or -1.
    LONGLONG ReadAt(ULONGLONG position, void* buffer, DWORD count);
    ULONGLONG SourceSize();
    DWORD ReadCentral(ULONGLONG position);

    int m_fd = -1;
    bool m_seekable = false;
    LONGLONG m_start = 0;
    const BYTE* m_memory = nullptr;
    DWORD m_memoryLength = 0;

    LONG m_entryCount = 0;
    ULONGLONG m_dataOffset = 0;
    ULONGLONG m_endPosition = 0;
    DWORD m_commentLength = 0;
    ULONGLONG m_directoryOffset = 0;
    ULONGLONG m_directorySize = 0;

    LONG m_currentIndex = 0;
    ULONGLONG m_currentPosition = 0;
    bool m_currentValid = false;
    CentralRecord m_current;

    bool m_entryOpen = false;
    std::unique_ptr<BYTE[]> m_readBuffer;
    std::unique_ptr<z_stream_s> m_stream;
    bool m_streamInitialised = false;
    bool m_streamEnded = false;
    bool m_damaged = false;
    ULONGLONG m_nextCompressed = 0;
    ULONGLONG m_compressedLeft = 0;
    ULONGLONG m_uncompressedLeft = 0;
    ULONGLONG m_delivered = 0;
    DWORD m_crc = 0;
    DWORD m_expectedCrc = 0;
    DWORD m_entryMethod = 0;
    DWORD m_pendingIn = 0; // stored data: bytes of the read buffer not yet delivered
    DWORD m_pendingAt = 0;
};

// The archive writer's own Deflate compressor: one entry's bytes in, a raw Deflate stream out
// (no zlib or gzip wrapper), with hash chains, fast and lazy matching and a per-block choice of
// stored, fixed-code or dynamic-code blocks.
#pragma once

#include "platform/base/Types.h"

#include <functional>

// Fills the buffer with up to the given count of input bytes; 0 (or 0xFFFFFFFF) means the end.
using ZipDeflateRead = std::function<DWORD(BYTE* buffer, DWORD count)>;
// Writes the bytes to the archive and gives the count written; 0 means nothing was taken.
using ZipDeflateFlush = std::function<DWORD(const BYTE* data, DWORD count)>;

struct ZipDeflateResult {
    ULONGLONG compressedSize = 0; // bytes of Deflate data produced
    bool failed = false; // a consistency check failed (level outside 1 to 8 included)
};

// Compresses everything that read delivers at the given level (1 to 8 accepted; 0 and 9 run with
// their rows but are reported as failed; callers keep other levels away). Output goes through the
// caller's buffer of outSize bytes (at least 2), flushed whenever it fills and at the end. Sets the
// speed bits in flags: 0x0004 for levels 1 and 2, 0x0002 for level 8.
ZipDeflateResult ZipDeflate(
    int level, const ZipDeflateRead& read, const ZipDeflateFlush& flush, BYTE* outBuffer, DWORD outSize, WORD& flags);

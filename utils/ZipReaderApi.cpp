/*
 * Exposes ZipReader through ZipHandle values. Each entry point checks the handle with ReaderOf,
 * calls the matching ZipReader method and passes the result through Store. Store records it in one
 * variable shared by every reader handle, which ZipReaderFormatResult reads back for ZIPRES_LAST.
 * The UTF-16 variants build an 8-bit description and convert it with ToWide. Incoming names are
 * converted to 8-bit before Find.
 */
#include "utils/ZipReaderApi.h"

#include "utils/ZipReader.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

namespace {

// Each stored result overwrites the one from the previous call, whichever handle it came from.
DWORD g_readerLastResult = ZIPRES_SUCCESS;

DWORD Store(DWORD result)
{
    g_readerLastResult = result;
    return result;
}

// A null handle is an argument error. A handle of another kind, or one with no object, is reported
// as ZIPRES_MIXED.
ZipReader* ReaderOf(ZipHandle* handle, DWORD& result)
{
    if (!handle) {
        result = ZIPRES_ARGUMENTS;
        return nullptr;
    }
    if (handle->kind != ZIPHANDLE_READER || !handle->object) {
        result = ZIPRES_MIXED;
        return nullptr;
    }
    result = ZIPRES_SUCCESS;
    return static_cast<ZipReader*>(handle->object);
}

// The name is cut to ZIP_MAX_NAME - 1 units so the terminating zero always fits.
void ToWide(const ZipEntryInfoA& a, ZipEntryInfo& w)
{
    w.index = a.index;
    const std::u16string name = ZipNameToWide(a.name);
    const size_t n = std::min<size_t>(name.size(), ZIP_MAX_NAME - 1);
    std::memcpy(w.name, name.data(), n * sizeof(char16_t));
    w.name[n] = 0;
    w.attributes = a.attributes;
    w.accessTime = a.accessTime;
    w.creationTime = a.creationTime;
    w.writeTime = a.writeTime;
    w.compressedSize = a.compressedSize;
    w.uncompressedSize = a.uncompressedSize;
}

} // namespace

ZipHandle* ZipReaderOpen(INT_PTR location, DWORD length, DWORD kind)
{
    ZipReader* reader = new (std::nothrow) ZipReader();
    if (!reader) {
        Store(ZIPRES_ALLOCATE);
        return nullptr;
    }
    const DWORD result = reader->Open(location, length, kind);
    // A failed open frees the reader, so only a successful open leaves anything to close.
    if (result != ZIPRES_SUCCESS) {
        delete reader;
        Store(result);
        return nullptr;
    }
    // The handle records the reader kind so ReaderOf can refuse handles of other kinds.
    ZipHandle* handle = new (std::nothrow) ZipHandle { ZIPHANDLE_READER, reader };
    if (!handle) {
        delete reader;
        Store(ZIPRES_ALLOCATE);
        return nullptr;
    }
    Store(ZIPRES_SUCCESS);
    return handle;
}

DWORD ZipReaderFindA(ZipHandle* handle, const char16_t* name, bool ignoreCase, LONG* index, ZipEntryInfoA* info)
{
    // The outputs are reset before any check, so a failure leaves index at -1 and info zeroed with
    // index -1.
    if (index)
        *index = -1;
    if (info) {
        *info = ZipEntryInfoA {};
        info->index = -1;
    }
    DWORD result;
    ZipReader* reader = ReaderOf(handle, result);
    if (!reader)
        return Store(result);
    if (!name)
        return Store(ZIPRES_ARGUMENTS);
    // Names of 256 units or more are reported as not found, matching the limit in ZipReader::Find.
    if (std::char_traits<char16_t>::length(name) >= 256)
        return Store(ZIPRES_NOT_FOUND);
    std::string ansi;
    // A name that cannot be converted to the 8-bit form is an argument error.
    if (!ZipNameFromWide(name, ansi))
        return Store(ZIPRES_ARGUMENTS);
    LONG found = -1;
    result = reader->Find(ansi, ignoreCase, found, info);
    if (index)
        *index = found;
    return Store(result);
}

DWORD ZipReaderFind(ZipHandle* handle, const char16_t* name, bool ignoreCase, LONG* index, ZipEntryInfo* info)
{
    if (index)
        *index = -1;
    // Without info, the handle is still checked, so a bad handle reports its own error rather than
    // ZIPRES_ARGUMENTS.
    if (!info) {
        DWORD result;
        ReaderOf(handle, result);
        return Store(result != ZIPRES_SUCCESS ? result : ZIPRES_ARGUMENTS);
    }
    ZipEntryInfoA made;
    // ZipReaderFindA has already stored the result, so it is returned as it is.
    const DWORD result = ZipReaderFindA(handle, name, ignoreCase, index, &made);
    if (result == ZIPRES_SUCCESS)
        ToWide(made, *info);
    return result;
}

DWORD ZipReaderGetEntryA(ZipHandle* handle, LONG index, ZipEntryInfoA* info)
{
    DWORD result;
    ZipReader* reader = ReaderOf(handle, result);
    if (!reader)
        return Store(result);
    if (!info)
        return Store(ZIPRES_ARGUMENTS);
    return Store(reader->GetEntry(index, *info));
}

DWORD ZipReaderGetEntry(ZipHandle* handle, LONG index, ZipEntryInfo* info)
{
    DWORD result;
    ZipReader* reader = ReaderOf(handle, result);
    if (!reader)
        return Store(result);
    if (!info)
        return Store(ZIPRES_ARGUMENTS);
    ZipEntryInfoA made;
    // The wide description is filled only on success; on failure it is left untouched.
    result = reader->GetEntry(index, made);
    if (result == ZIPRES_SUCCESS)
        ToWide(made, *info);
    return Store(result);
}

DWORD ZipReaderExtract(ZipHandle* handle, LONG index, INT_PTR target, DWORD length, DWORD kind)
{
    DWORD result;
    ZipReader* reader = ReaderOf(handle, result);
    if (!reader)
        return Store(result);
    return Store(reader->Extract(index, target, length, kind));
}

DWORD ZipReaderClose(ZipHandle* handle)
{
    DWORD result;
    ZipReader* reader = ReaderOf(handle, result);
    // The reader and the handle are freed only when ReaderOf accepts the handle.
    if (!reader)
        return Store(result);
    result = reader->Close();
    delete reader;
    delete handle;
    return Store(result);
}

DWORD ZipReaderFormatResult(DWORD code, char* buffer, DWORD size)
{
    // Formatting reads the last result but does not store a new one.
    return ZipCopyResultMessage(code == ZIPRES_LAST ? g_readerLastResult : code, buffer, size);
}

bool ZipReaderIsHandle(const ZipHandle* handle)
{
    // A null handle also counts as a reading handle.
    return !handle || handle->kind == ZIPHANDLE_READER;
}

/*
 * Wraps a ZipWriter behind a ZipHandle for callers. Each function checks that the handle is a
 * writer handle, passes the call on, and stores the result in one variable shared by all writer
 * handles; ZipWriterFormatResult reads that variable for ZIPRES_LAST. ZipWriterCreate makes the
 * handle, Add and AddFolderTree fill it, GetMemory ends the additions, and ZipWriterClose ends
 * them and frees both the writer and the handle.
 */
#include "utils/ZipWriterApi.h"

#include "platform/base/String.h"
#include "platform/sys/FolderSearch.h"
#include "utils/ZipWriter.h"

#include <new>
#include <string>

namespace {

// The result of the most recent stored call on any writer handle, not one per handle.
DWORD g_writerLastResult = ZIPRES_SUCCESS;

DWORD Store(DWORD result)
{
    g_writerLastResult = result;
    return result;
}

// The writer behind a handle, or the result that refuses it.
ZipWriter* WriterOf(ZipHandle* handle, DWORD& result)
{
    // A null handle is an argument error; a reader handle, or one with no object, is refused as
    // mixing the two sides.
    if (!handle) {
        result = ZIPRES_ARGUMENTS;
        return nullptr;
    }
    if (handle->kind != ZIPHANDLE_WRITER || !handle->object) {
        result = ZIPRES_MIXED;
        return nullptr;
    }
    result = ZIPRES_SUCCESS;
    return static_cast<ZipWriter*>(handle->object);
}

} // namespace

ZipHandle* ZipWriterCreate(INT_PTR location, DWORD length, DWORD kind)
{
    ZipWriter* writer = new (std::nothrow) ZipWriter();
    if (!writer) {
        Store(ZIPRES_ALLOCATE);
        return nullptr;
    }
    const DWORD result = writer->Create(location, length, kind);
    if (result != ZIPRES_SUCCESS) {
        delete writer;
        Store(result);
        return nullptr;
    }
    ZipHandle* handle = new (std::nothrow) ZipHandle { ZIPHANDLE_WRITER, writer };
    if (!handle) {
        delete writer;
        Store(ZIPRES_ALLOCATE);
        return nullptr;
    }
    Store(ZIPRES_SUCCESS);
    return handle;
}

DWORD ZipWriterAdd(ZipHandle* handle, const char16_t* name, INT_PTR source, DWORD length, DWORD kind, LONG level)
{
    DWORD result;
    ZipWriter* writer = WriterOf(handle, result);
    if (!writer)
        return Store(result);
    std::string ansi;
    // Names with unpaired surrogates are refused before the writer sees them.
    if (!name || !ZipNameFromWide(name, ansi))
        return Store(ZIPRES_ARGUMENTS);
    return Store(writer->Add(ansi, source, length, kind, level));
}

bool ZipWriterAddFolderTree(ZipHandle* handle, const char16_t* root, const char16_t* relative)
{
    DWORD result;
    if (!WriterOf(handle, result)) {
        Store(result);
        return false;
    }
    if (!root)
        return false;
    CString folder(root);
    CString prefix;
    // A non-empty relative path is first added as a folder entry, without its result being looked
    // at. Names below it are then prefixed with it, e.g. "docs/a.txt".
    if (relative && *relative) {
        ZipWriterAdd(handle, relative, 0, 0, ZIPLOC_FOLDER, 0);
        folder += u'/';
        folder += relative;
        prefix = CString(relative) + u'/';
    }
    CFolderSearch search;
    if (!search.Open(folder))
        return false;
    CString name;
    FolderEntryKind kind;
    while (search.Next(name, kind)) {
        if (name == u"." || name == u"..")
            continue;
        const CString entryName = prefix + name;
        if (kind == FolderEntryKind::File) {
            const CString path = CString(root) + u'/' + entryName;
            // Files are added by their path under root with level 8, and the first failed add
            // stops the whole walk.
            if (ZipWriterAdd(handle, entryName, reinterpret_cast<INT_PTR>(path.GetString()), 0, ZIPLOC_FILENAME, 8)
                != ZIPRES_SUCCESS)
                return false;
        } else if (kind == FolderEntryKind::Folder) {
            // Subfolders recurse with the same root and a longer relative path, so entry names
            // stay relative to root.
            if (!ZipWriterAddFolderTree(handle, root, entryName))
                return false;
        }
        // Anything else (FIFOs, devices, links to folders) is left out.
    }
    return !search.Failed();
}

DWORD ZipWriterGetMemory(ZipHandle* handle, void** image, DWORD* length)
{
    // For a null handle the outputs are cleared, so the caller does not read stale values.
    if (!handle) {
        if (image)
            *image = nullptr;
        if (length)
            *length = 0;
        return Store(ZIPRES_ARGUMENTS);
    }
    DWORD result;
    ZipWriter* writer = WriterOf(handle, result);
    if (!writer)
        return Store(result);
    if (!image || !length)
        return Store(ZIPRES_ARGUMENTS);
    return Store(writer->GetMemory(image, length));
}

DWORD ZipWriterClose(ZipHandle* handle)
{
    DWORD result;
    ZipWriter* writer = WriterOf(handle, result);
    if (!writer)
        return Store(result);
    result = writer->Close();
    delete writer;
    // Both objects are freed, so the handle must not be used after this call, whatever the result.
    delete handle;
    return Store(result);
}

DWORD ZipWriterFormatResult(DWORD code, char* buffer, DWORD size)
{
    return ZipCopyResultMessage(code == ZIPRES_LAST ? g_writerLastResult : code, buffer, size);
}

bool ZipWriterIsHandle(const ZipHandle* handle)
{
    // A null handle also counts as a writer handle here.
    return !handle || handle->kind == ZIPHANDLE_WRITER;
}

// Listing the entries of one folder, and naming the current one, for code that walks or builds a
// tree of files (the archive utility; folders are made with FdOpenFolderBeneath).
#pragma once

#include "platform/base/String.h"

enum class FolderEntryKind {
    File, // a regular file, or a symbolic link to one
    Folder, // a folder itself; a symbolic link to a folder is Other, so walks do not follow it
    Other, // anything else: FIFOs, devices, sockets, dangling or folder links
};

// One pass over a folder's entries, in the order the system gives them ("." and ".." included).
class CFolderSearch {
public:
    CFolderSearch() = default;
    ~CFolderSearch();
    CFolderSearch(const CFolderSearch&) = delete;
    CFolderSearch& operator=(const CFolderSearch&) = delete;

    // Starts the search; false when the folder cannot be read.
    bool Open(const CString& folder);
    // The next entry; false at the end or on an error (then Failed() is true).
    bool Next(CString& name, FolderEntryKind& kind);
    bool Failed() const { return m_failed; }
    void Close();

private:
    void* m_dir = nullptr;
    bool m_failed = false;
};

// The process's current folder, without a trailing slash (empty when it cannot be read).
CString FolderGetCurrent();

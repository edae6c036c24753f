/*
 * Wraps a POSIX directory stream: Open starts it with opendir, each Next reads one entry with
 * readdir and classifies it with fstatat relative to the stream's own descriptor, and Close or the
 * destructor ends it.
 */
#include "platform/sys/FolderSearch.h"

#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CFolderSearch::~CFolderSearch()
{
    Close();
}

bool CFolderSearch::Open(const CString& folder)
{
    Close();
    m_failed = false;
    m_dir = ::opendir(folder.ToUtf8().c_str());
    return m_dir != nullptr;
}

bool CFolderSearch::Next(CString& name, FolderEntryKind& kind)
{
    DIR* dir = static_cast<DIR*>(m_dir);
    if (!dir)
        return false;
    // readdir returns null both at the end and on an error; only errno, cleared beforehand and
    // still zero, marks the end.
    errno = 0;
    const struct dirent* entry = ::readdir(dir);
    if (!entry) {
        m_failed = errno != 0;
        return false;
    }
    name = CString::FromUtf8(entry->d_name);
    kind = FolderEntryKind::Other;
    struct stat st;
    // Not following links here lets a link be seen as a link; a failed stat leaves the entry as
    // Other.
    if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISREG(st.st_mode))
            kind = FolderEntryKind::File;
        else if (S_ISDIR(st.st_mode))
            kind = FolderEntryKind::Folder;
        else if (S_ISLNK(st.st_mode) && ::fstatat(::dirfd(dir), entry->d_name, &st, 0) == 0 && S_ISREG(st.st_mode))
            kind = FolderEntryKind::File;
    }
    return true;
}

void CFolderSearch::Close()
{
    if (m_dir)
        ::closedir(static_cast<DIR*>(m_dir));
    m_dir = nullptr;
}

CString FolderGetCurrent()
{
    char buf[PATH_MAX];
    if (!::getcwd(buf, sizeof buf))
        return CString();
    return CString::FromUtf8(buf);
}

#include "platform/sys/MappedView.h"

#include "platform/sys/SystemError.h"

#include <cerrno>
#include <sys/mman.h>

// mmap needs a page-aligned offset; a misaligned one fails in mmap and, like every other failure,
// returns through SystemErrorFromErrno.
DWORD CMappedView::Map(const CReadOnlyFile& file, ULONGLONG offset, size_t length)
{
    Unmap();
    if (file.GetHandle() < 0 || length == 0)
        return ERROR_INVALID_PARAMETER;
    void* data = mmap(nullptr, length, PROT_READ, MAP_SHARED, file.GetHandle(), static_cast<off_t>(offset));
    if (data == MAP_FAILED)
        return SystemErrorFromErrno(errno);
    m_data = static_cast<BYTE*>(data);
    m_length = length;
    return ERROR_SUCCESS;
}

void CMappedView::Unmap()
{
    // m_length is kept because munmap needs the mapped size.
    if (m_data)
        munmap(m_data, m_length);
    m_data = nullptr;
    m_length = 0;
}

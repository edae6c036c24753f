// CMappedView: one read-only view of a part of an open file mapped into memory, unmapped when it
// goes. Failures are system error numbers (platform/sys/SystemError.h).
#pragma once

#include "platform/base/Types.h"
#include "platform/sys/ReadOnlyFile.h"

#include <cstddef>

class CMappedView {
public:
    CMappedView() = default;
    ~CMappedView() { Unmap(); }
    CMappedView(const CMappedView&) = delete;
    CMappedView& operator=(const CMappedView&) = delete;

    // Maps length bytes (at least 1) from offset, a multiple of the page size, that lie within the
    // file. Returns ERROR_SUCCESS or the error; an earlier view is unmapped first.
    DWORD Map(const CReadOnlyFile& file, ULONGLONG offset, size_t length);
    void Unmap();

    const BYTE* GetData() const { return m_data; }
    size_t GetLength() const { return m_length; }

private:
    BYTE* m_data = nullptr;
    size_t m_length = 0;
};

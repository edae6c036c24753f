// CTemplateSmartPtrArray: the target buffer of a conversion. It points either at a buffer that
// someone else owns (the file object's line buffer) or at a heap buffer of its own, which it
// frees when it is replaced or destroyed.
#pragma once

template <class T> class CTemplateSmartPtrArray {
public:
    CTemplateSmartPtrArray() = default;
    CTemplateSmartPtrArray(T* buffer, bool owned)
        : m_pBuffer(buffer)
        , m_bOwned(owned)
    {
    }
    virtual ~CTemplateSmartPtrArray() { Free(); }
    CTemplateSmartPtrArray(const CTemplateSmartPtrArray&) = delete;
    CTemplateSmartPtrArray& operator=(const CTemplateSmartPtrArray&) = delete;

    // Points at buffer from now on; the previous buffer is freed when it was owned.
    void Assign(T* buffer, bool owned)
    {
        Free();
        m_pBuffer = buffer;
        m_bOwned = owned;
    }
    T* Get() const { return m_pBuffer; }
    bool IsOwned() const { return m_bOwned; }

private:
    void Free()
    {
        if (m_bOwned)
            delete[] m_pBuffer;
        m_pBuffer = nullptr;
        m_bOwned = false;
    }

    T* m_pBuffer = nullptr;
    bool m_bOwned = false;
};

#include "net/SocketCommandIndex.h"

void CSocketCommandIndex::Build(const Table& table)
{
    m_Slots.clear();
    m_pLast = nullptr;
    // At most half full, so that a word not in the table ends its search soon.
    size_t size = 8;
    while (size < table.size() * 2)
        size *= 2;
    m_Slots.resize(size);
    m_nMask = size - 1;
    m_nCount = table.size();
    for (const auto& [word, command] : table) {
        if (!command)
            continue;
        std::u16string_view key = word;
        uint64_t hash = Hash(key);
        size_t at = static_cast<size_t>(hash) & m_nMask;
        while (m_Slots[at].command)
            at = (at + 1) & m_nMask;
        m_Slots[at] = { hash, key, command.get() };
    }
}

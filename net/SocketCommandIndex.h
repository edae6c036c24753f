// CSocketCommandIndex: finds the entry of a command word in the command socket's table with
// one hash and one compare, where the ordered table would compare the word several times; the
// entry found last is tried first, since a server sends runs of the same command. It points
// into the table it was built from (whose keys stay where they are): built again after every
// change of the table.
#pragma once

#include "net/SocketCommand.h"
#include "platform/base/String.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CSocketCommandIndex {
public:
    using Table = std::map<CString, std::unique_ptr<CSocketCommand>>;

    // Indexes every entry of table.
    void Build(const Table& table);
    // Whether the index was built from a table of count entries.
    bool IsBuiltFor(size_t count) const { return !m_Slots.empty() && m_nCount == count; }

    // The entry of word, or null when the table has none.
    CSocketCommand* Find(std::u16string_view word)
    {
        if (m_pLast && Equal(m_pLast->word, word))
            return m_pLast->command;
        if (m_Slots.empty())
            return nullptr;
        const uint64_t hash = Hash(word);
        for (size_t at = static_cast<size_t>(hash) & m_nMask;; at = (at + 1) & m_nMask) {
            const Slot& slot = m_Slots[at];
            if (!slot.command)
                return nullptr;
            if (slot.hash == hash && Equal(slot.word, word)) {
                m_pLast = &slot;
                return slot.command;
            }
        }
    }

private:
    struct Slot {
        uint64_t hash = 0;
        std::u16string_view word;
        CSocketCommand* command = nullptr;
    };

    static bool Equal(std::u16string_view a, std::u16string_view b)
    {
        if (a.size() != b.size())
            return false;
        for (size_t n = 0; n < a.size(); ++n)
            if (a[n] != b[n])
                return false;
        return true;
    }
    static uint64_t Hash(std::u16string_view word)
    {
        uint64_t hash = 0xCBF29CE484222325ull ^ word.size();
        for (char16_t ch : word)
            hash = (hash ^ ch) * 0x100000001B3ull;
        return hash ^ (hash >> 29);
    }

    std::vector<Slot> m_Slots;
    size_t m_nMask = 0;
    size_t m_nCount = 0;
    const Slot* m_pLast = nullptr;
};

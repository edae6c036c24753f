// CFreeTextSearch: the texts that locations already use for one field (their numbers, or their
// CLIs), and the search for the next free one by counting up (CTextCounter). A paste builds one
// for each field from one snapshot of the location cache and adds every clone it stores, so that
// n clones cost n short searches rather than n searches from the start.
#pragma once

#include "platform/base/String.h"

#include <unordered_map>
#include <unordered_set>

class CFreeTextSearch {
public:
    // Marks text as used (an empty text too; callers never search for one).
    void Add(const CString& text);
    // True when a location uses text (exact comparison, case counts).
    bool IsUsed(const CString& text) const;

    // Counts start up, at least once, until the text is not used, and returns that text. When
    // counting cannot change the text any more, the search stops there and returns that text,
    // which is then still used (IsUsed tells). Every search ends.
    //
    // Each start text remembers where its last search ended and the next one resumes there: the
    // used texts only grow, so every text passed before is still used. Repeated searches from one
    // start therefore cost one step each while the texts they return are added.
    CString FindFree(const CString& start);

private:
    std::unordered_set<CString> m_used;
    std::unordered_map<CString, CString> m_resume;
};

// The natural order of many texts with each text read once: every text becomes a byte key, and
// comparing two keys byte by byte gives the sign that NaturalCompare(a, b, true) gives for the
// texts. Sorting the keys therefore orders the texts exactly as sorting with NaturalCompare
// does, without walking the texts again for every comparison. Needs no window.
#pragma once

#include "platform/base/String.h"

#include <string>
#include <vector>

class CNaturalSortKeys {
public:
    // Room for nTexts texts, so that adding them does not reallocate.
    void Reserve(size_t nTexts);
    // Adds the key of one text; the texts are numbered 0, 1, ... in the order they are added.
    void Add(const CString& text);
    // Number of texts added.
    size_t GetCount() const { return m_Offsets.size(); }
    // The numbers of the texts in ascending natural order with case ignored; texts that compare
    // equal keep the order in which they were added.
    std::vector<UINT> SortedOrder() const;

    // The key of one text: its white space and zeros skipped as NaturalCompare skips them, each
    // run of digits as its length and digits, each other character as its upper case, then the
    // number of zeros that end the text. A text ends at its first NUL, as NaturalCompare reads it.
    static std::string MakeKey(const CString& text);

private:
    static void AppendKey(const CString& text, std::string& out);

    std::string m_Bytes; // the keys, one after another
    std::vector<UINT> m_Offsets; // where each text's key starts in m_Bytes
};

/*
 * Compares and hashes UTF-16 texts one code point at a time after Qt's simple case folding.
 * Surrogate pairs are taken whole, so a letter beyond the basic plane folds as one character. Both
 * functions step through the text with NextCodePoint, so texts that compare equal also hash alike.
 */
#include "platform/base/CaseFold.h"

#include <QChar>

namespace {

// The code point at pos (a surrogate pair taken whole), pos moved past it.
char32_t NextCodePoint(std::u16string_view text, size_t& pos)
{
    const char16_t first = text[pos++];
    // A high surrogate at the end of the text, or one not followed by a low surrogate, is returned
    // alone, and a lone low surrogate comes back as itself.
    if (QChar::isHighSurrogate(first) && pos < text.size() && QChar::isLowSurrogate(text[pos]))
        return QChar::surrogateToUcs4(first, text[pos++]);
    return first;
}

} // namespace

int CompareCaseFolded(const CString& a, const CString& b)
{
    const std::u16string_view left = a;
    const std::u16string_view right = b;
    size_t i = 0, j = 0;
    while (i < left.size() && j < right.size()) {
        const char32_t x = QChar::toCaseFolded(NextCodePoint(left, i));
        const char32_t y = QChar::toCaseFolded(NextCodePoint(right, j));
        if (x != y)
            return x < y ? -1 : 1;
    }
    // When one text is a folded prefix of the other, the longer one sorts after it: "ABc" sorts
    // after "ab".
    if (i < left.size())
        return 1;
    return j < right.size() ? -1 : 0;
}

size_t HashCaseFolded(const CString& text)
{
    // FNV-1a over the folded code points.
    const std::u16string_view view = text;
    size_t hash = 14695981039346656037ULL;
    for (size_t i = 0; i < view.size();) {
        hash ^= QChar::toCaseFolded(NextCodePoint(view, i));
        hash *= 1099511628211ULL;
    }
    return hash;
}

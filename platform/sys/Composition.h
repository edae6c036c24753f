// Canonical composition of a Latin, Greek or Cyrillic letter with one following combining mark
// (U+0300 to U+0345), for conversions that ask for precomposed characters.
#pragma once

// The precomposed character of base + mark, or 0 when the pair has none.
char16_t ComposePair(char16_t base, char16_t mark);

// Whether the unit is one of the combining marks that ComposePair knows.
inline bool IsComposableMark(char16_t ch)
{
    return ch >= 0x0300 && ch <= 0x0345;
}

// FindUnits: the search of a text of UTF-16 units in another, unit by unit (no case folding, no
// notion of characters: a surrogate pair is two units), fast enough for Textswap's lines.
#pragma once

#include <cstddef>
#include <string_view>

// The first index at or after from where needle begins in text, or npos. An empty needle is
// found at from itself when from <= text.size(); from beyond the text finds nothing.
size_t FindUnits(std::u16string_view text, std::u16string_view needle, size_t from = 0);

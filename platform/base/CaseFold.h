// Texts compared with the case of their letters ignored, by the simple case folding of the
// Unicode character data (every script: accented Greek capitals, Latin Extended-B and Latin
// Extended Additional, Cyrillic, Armenian, Deseret beyond the basic plane ...). Folding is letter
// by letter, so "ß" and "ss" stay different; a lone surrogate compares as itself. In a library of
// its own (over Qt Core's tables), so that programs that need no folding link no Qt.
#pragma once

#include "platform/base/String.h"

#include <cstddef>

// Negative, 0 or positive as a sorts before, equals or sorts after b once both are folded.
int CompareCaseFolded(const CString& a, const CString& b);
// A hash of the folded text: texts that CompareCaseFolded finds equal hash alike.
size_t HashCaseFolded(const CString& text);

// The program's bitmaps and icons by resource id, as the bytes of their PNG files.
#pragma once

#include "platform/base/Types.h"

#include <string_view>

// The PNG bytes of bitmap nID; empty when the program has no such bitmap.
std::string_view GetBitmapResource(UINT nID);
// The PNG bytes of icon nID; empty when the program has no such icon.
std::string_view GetIconResource(UINT nID);
// The PNG bytes of the program's own icon, the one with the lowest id; empty when it has none.
std::string_view GetProgramIconResource();

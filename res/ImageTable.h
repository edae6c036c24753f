// The table of embedded bitmaps and icons that the build generates from res/bitmaps and
// res/icons (internal to res/; read through res/Images.h).
#pragma once

#include "platform/base/Types.h"

#include <cstddef>

enum class ImageKind { bitmap, icon };

struct ImageEntry {
    ImageKind kind;
    UINT nID; // 0 ends the table
    const unsigned char* pData;
    const std::size_t* pSize;
};

extern const ImageEntry g_resImages[];

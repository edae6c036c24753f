/*
 * Finds embedded images by kind and id by scanning the generated table up to its entry with id 0.
 * A miss gives an empty view.
 */
#include "res/Images.h"

#include "res/ImageTable.h"

namespace {

std::string_view Find(ImageKind kind, UINT nID)
{
    for (const ImageEntry* p = g_resImages; p->nID != 0; ++p)
        if (p->kind == kind && p->nID == nID)
            return { reinterpret_cast<const char*>(p->pData), *p->pSize };
    return {};
}

} // namespace

std::string_view GetBitmapResource(UINT nID)
{
    return Find(ImageKind::bitmap, nID);
}

std::string_view GetIconResource(UINT nID)
{
    return Find(ImageKind::icon, nID);
}

std::string_view GetProgramIconResource()
{
    const ImageEntry* pFirst = nullptr;
    // The icon with the smallest id wins, wherever it stands in the table.
    for (const ImageEntry* p = g_resImages; p->nID != 0; ++p)
        if (p->kind == ImageKind::icon && (!pFirst || p->nID < pFirst->nID))
            pFirst = p;
    return pFirst ? std::string_view(reinterpret_cast<const char*>(pFirst->pData), *pFirst->pSize) : std::string_view();
}

/*
 * Exposes the embedded template files as views over the generated byte arrays. Each view spans
 * exactly the recorded size, so the trailing 0 that the embed tool appends is not part of the
 * text.
 */
#include "res/Templates.h"

#include <cstddef>

extern const unsigned char g_resDialogs[];
extern const std::size_t g_resDialogs_size;
extern const unsigned char g_resMenus[];
extern const std::size_t g_resMenus_size;
extern const unsigned char g_resAccelerators[];
extern const std::size_t g_resAccelerators_size;
extern const unsigned char g_resToolbars[];
extern const std::size_t g_resToolbars_size;

std::string_view GetDialogTemplatesText()
{
    return { reinterpret_cast<const char*>(g_resDialogs), g_resDialogs_size };
}

std::string_view GetMenuTemplatesText()
{
    return { reinterpret_cast<const char*>(g_resMenus), g_resMenus_size };
}

std::string_view GetAcceleratorTemplatesText()
{
    return { reinterpret_cast<const char*>(g_resAccelerators), g_resAccelerators_size };
}

std::string_view GetToolBarTemplatesText()
{
    return { reinterpret_cast<const char*>(g_resToolbars), g_resToolbars_size };
}

#include "res/SchemaScript.h"

extern const unsigned char g_resSchemaScript[];
extern const std::size_t g_resSchemaScript_size;

const unsigned char* GetSchemaScriptBytes()
{
    return g_resSchemaScript;
}

std::size_t GetSchemaScriptSize()
{
    return g_resSchemaScript_size;
}

CString LoadSchemaScript()
{
    // Little-endian units assembled by hand, so the text does not depend on the host's byte order.
    std::u16string text;
    text.reserve(g_resSchemaScript_size / 2);
    for (std::size_t i = 0; i + 1 < g_resSchemaScript_size; i += 2)
        text += static_cast<char16_t>(g_resSchemaScript[i] | (g_resSchemaScript[i + 1] << 8));
    if (!text.empty() && text[0] == u'\xFEFF')
        text.erase(0, 1);
    return CString(std::move(text));
}

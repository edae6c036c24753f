/*
 * Parses the embedded string table into a map from id to text on the first lookup, and answers
 * every later lookup from that map. Each line is split at its first tab. The id is read from the
 * digits before the tab. The text after it is decoded from UTF-8 and then unescaped.
 */
#include "res/StringTable.h"

#include <cstddef>
#include <string_view>
#include <unordered_map>

extern const unsigned char g_resStringTable[];
extern const std::size_t g_resStringTable_size;

namespace {

// Lines of "id<TAB>text"; '#' starts a comment line. The text takes the escapes \\ \t \n \r and
// \xHHHH (a UTF-16 unit), so texts with trailing blanks or control characters stay exact.
std::unordered_map<UINT, CString> Parse()
{
    std::unordered_map<UINT, CString> table;
    std::string_view all(reinterpret_cast<const char*>(g_resStringTable), g_resStringTable_size);
    size_t pos = 0;
    while (pos < all.size()) {
        size_t end = all.find('\n', pos);
        if (end == std::string_view::npos)
            end = all.size();
        std::string_view line = all.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line[0] == '#')
            continue;
        size_t tab = line.find('\t');
        if (tab == std::string_view::npos)
            continue;
        UINT id = 0;
        // Characters other than digits are skipped, so " 12 " reads as 12 and a key with no digits
        // at all becomes 0.
        for (char c : line.substr(0, tab))
            if (c >= '0' && c <= '9')
                id = id * 10 + static_cast<UINT>(c - '0');
        std::u16string text = CString::FromUtf8(line.substr(tab + 1)).Str();
        std::u16string out;
        for (size_t i = 0; i < text.size(); ++i) {
            // A backslash that ends the text is kept as it is.
            if (text[i] != u'\\' || i + 1 >= text.size()) {
                out += text[i];
                continue;
            }
            char16_t e = text[++i];
            if (e == u'n')
                out += u'\n';
            else if (e == u't')
                out += u'\t';
            else if (e == u'r')
                out += u'\r';
            else if (e == u'x' && i + 4 < text.size()) {
                char16_t v = 0;
                for (int k = 1; k <= 4; ++k) {
                    char16_t h = text[i + k];
                    // Setting bit 0x20 lowercases a letter, so 'A' to 'F' and 'a' to 'f' both give
                    // 10 to 15. For example, \x00e9 and \x00E9 both give 0xE9.
                    v = static_cast<char16_t>(v * 16 + (h <= u'9' ? h - u'0' : (h | 0x20) - u'a' + 10));
                }
                out += v;
                i += 4;
            } else
                out += e;
        }
        // When an id appears on more than one line, the text of its last line is kept.
        table[id] = CString(out);
    }
    return table;
}

const std::unordered_map<UINT, CString>& Table()
{
    // Parsed once, on the first call. A function-local static is initialised only once, even when
    // the first calls run at the same time.
    static const std::unordered_map<UINT, CString> table = Parse();
    return table;
}

} // namespace

CString LoadResString(UINT id)
{
    auto it = Table().find(id);
    return it == Table().end() ? CString() : it->second;
}

bool HasResString(UINT id)
{
    return Table().count(id) != 0;
}

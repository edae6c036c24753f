/*
 * Parses menu template text into CMenuTemplate trees and serves them by id. ParseAll walks the
 * lines with a stack of open item lists. Load parses the program's embedded text once into a map
 * and copies the requested menu out.
 */
#include "platform/ui/MenuTemplate.h"

#include "platform/ui/TemplateReader.h"
#include "res/Templates.h"

#include <map>

bool CMenuTemplate::ParseAll(std::string_view text, std::vector<CMenuTemplate>& out, CString& error)
{
    CTemplateReader reader(text);
    std::vector<CTemplateReader::Token> t;
    CMenuTemplate current;
    // The open levels: the menu itself, then each open popup.
    std::vector<std::vector<Item>*> open;
    // Only the innermost open list grows while a popup is open, so pointers to outer lists and to
    // a popup's children stay valid until popped.
    while (reader.NextLine(t)) {
        const CString& word = t[0].text;
        // With no level open, the line must start a menu. current is reset only here, so the
        // pointer to its items stays valid while the menu is open.
        if (open.empty()) {
            LONG id = 0;
            if (word != u"menu" || t.size() != 2 || !CTemplateReader::ToInt(t[1], id)) {
                reader.Fail(u"'menu <id>' expected");
                break;
            }
            current = CMenuTemplate();
            current.m_nID = static_cast<UINT>(id);
            open.push_back(&current.m_items);
            continue;
        }
        std::vector<Item>& level = *open.back();
        if (word == u"end") {
            open.pop_back();
            // Closing the outermost level completes the menu; menus finished before a later error
            // stay in out.
            if (open.empty())
                out.push_back(std::move(current));
        } else if (word == u"separator" && t.size() == 1) {
            // At menu level only popups are allowed, so a separator or item there fails.
            if (open.size() == 1) {
                reader.Fail(u"separator outside a popup");
                break;
            }
            Item item;
            item.kind = Item::Kind::Separator;
            level.push_back(item);
        } else if (word == u"popup" && t.size() == 2 && t[1].bQuoted) {
            Item item;
            item.kind = Item::Kind::Popup;
            item.strText = t[1].text;
            level.push_back(std::move(item));
            open.push_back(&level.back().children);
        } else if (word == u"item") {
            LONG id = 0;
            if (open.size() == 1 || t.size() != 3 || !CTemplateReader::ToInt(t[1], id) || !t[2].bQuoted) {
                reader.Fail(u"'item <id> \"text\"' inside a popup expected");
                break;
            }
            Item item;
            item.nID = static_cast<UINT>(id);
            item.strText = t[2].text;
            level.push_back(std::move(item));
        } else {
            // Lines matching no form end up here, such as a separator with extra words or a popup
            // without quoted text.
            reader.Fail(u"unknown entry " + word);
            break;
        }
    }
    // Reaching the end of the text inside a menu or popup is an error too.
    if (reader.Error().IsEmpty() && !open.empty())
        reader.Fail(u"'end' missing");
    error = reader.Error();
    return error.IsEmpty();
}

BOOL CMenuTemplate::Load(UINT nID)
{
    // Built once, on the first call. A parse error is ignored, so the map holds the menus
    // completed before it, and emplace keeps the first of two menus with the same id.
    static const std::map<UINT, CMenuTemplate> all = [] {
        std::vector<CMenuTemplate> list;
        CString error;
        ParseAll(GetMenuTemplatesText(), list, error);
        std::map<UINT, CMenuTemplate> byId;
        for (auto& m : list)
            byId.emplace(m.m_nID, std::move(m));
        return byId;
    }();
    auto it = all.find(nID);
    if (it == all.end())
        return FALSE;
    *this = it->second;
    return TRUE;
}

/*
 * Reads the program's dialog templates from a line-based text. ParseAll walks the lines with
 * CTemplateReader, switching between a dialog header and the entries inside it, and ToKind maps
 * the first word of a control line to its Kind. Load parses the built-in text once, indexes the
 * dialogs by id and copies the requested one into this object.
 */
#include "platform/ui/DialogTemplate.h"

#include "platform/ui/TemplateReader.h"
#include "res/Templates.h"

#include <map>

namespace {

bool ToKind(const CString& word, CDialogTemplate::Kind& kind)
{
    if (word == u"button")
        kind = CDialogTemplate::Kind::Button;
    else if (word == u"static")
        kind = CDialogTemplate::Kind::Static;
    else if (word == u"edit")
        kind = CDialogTemplate::Kind::Edit;
    else if (word == u"icon")
        kind = CDialogTemplate::Kind::Icon;
    else if (word == u"groupbox")
        kind = CDialogTemplate::Kind::GroupBox;
    else if (word == u"listview")
        kind = CDialogTemplate::Kind::ListView;
    else if (word == u"ipaddress")
        kind = CDialogTemplate::Kind::IPAddress;
    else if (word == u"combobox")
        kind = CDialogTemplate::Kind::ComboBox;
    else
        return false;
    return true;
}

} // namespace

bool CDialogTemplate::ParseAll(std::string_view text, std::vector<CDialogTemplate>& out, CString& error)
{
    CTemplateReader reader(text);
    std::vector<CTemplateReader::Token> t;
    CDialogTemplate current;
    bool inDialog = false;
    // Reports a missing or non-numeric token k through the reader, so the caller only has to stop.
    auto number = [&](size_t k, LONG& v) {
        if (k < t.size() && CTemplateReader::ToInt(t[k], v))
            return true;
        reader.Fail(u"number expected");
        return false;
    };
    while (reader.NextLine(t)) {
        const CString& word = t[0].text;
        if (!inDialog) {
            LONG id = 0, cx = 0, cy = 0;
            if (word != u"dialog") {
                reader.Fail(u"'dialog' expected");
                break;
            }
            if (!number(1, id) || !number(2, cx) || !number(3, cy))
                break;
            // The header is exactly five tokens: dialog, id, width, height and a quoted caption,
            // as in dialog 100 200 120 "Title".
            if (t.size() != 5 || !t[4].bQuoted) {
                reader.Fail(u"caption expected");
                break;
            }
            // Each dialog starts from a default template, so the font and style of the previous
            // dialog do not carry over.
            current = CDialogTemplate();
            current.m_nID = static_cast<UINT>(id);
            current.m_size = { cx, cy };
            current.m_strCaption = t[4].text;
            inDialog = true;
            continue;
        }
        Kind kind;
        if (word == u"end") {
            // Only a dialog closed by end reaches out; one cut short by an error is dropped.
            out.push_back(std::move(current));
            inDialog = false;
        } else if (word == u"font") {
            LONG points = 0;
            if (!number(1, points))
                break;
            if (t.size() != 3 || !t[2].bQuoted) {
                reader.Fail(u"font face expected");
                break;
            }
            current.m_nPointSize = points;
            current.m_strFaceName = t[2].text;
        } else if (word == u"style") {
            CString bad;
            if (!CTemplateReader::ToStyle(t, 1, current.m_dwStyle, bad)) {
                reader.Fail(u"unknown style " + bad);
                break;
            }
        } else if (ToKind(word, kind)) {
            Item item;
            item.kind = kind;
            LONG id = 0, x = 0, y = 0, cx = 0, cy = 0;
            if (!number(1, id))
                break;
            if (t.size() < 3 || !t[2].bQuoted) {
                reader.Fail(u"control text expected");
                break;
            }
            // A control line reads kind, id, quoted text, x, y, width and height, then style names
            // from token 7 on.
            if (!number(3, x) || !number(4, y) || !number(5, cx) || !number(6, cy))
                break;
            CString bad;
            if (!CTemplateReader::ToStyle(t, 7, item.dwStyle, bad)) {
                reader.Fail(u"unknown style " + bad);
                break;
            }
            item.nID = id;
            item.strText = t[2].text;
            // Icons and group boxes get their type bits whatever styles the line names, so the
            // created control shows an icon or a group frame.
            if (kind == Kind::Icon)
                item.dwStyle = (item.dwStyle & ~SS_TYPEMASK) | SS_ICON;
            else if (kind == Kind::GroupBox)
                item.dwStyle = (item.dwStyle & ~BS_TYPEMASK) | BS_GROUPBOX;
            // Width and height become right and bottom: x 7, y 7, cx 50, cy 14 give {7, 7, 57,
            // 21}.
            item.rc = { x, y, x + cx, y + cy };
            current.m_items.push_back(std::move(item));
        } else {
            reader.Fail(u"unknown entry " + word);
            break;
        }
    }
    if (reader.Error().IsEmpty() && inDialog)
        reader.Fail(u"'end' missing");
    error = reader.Error();
    return error.IsEmpty();
}

BOOL CDialogTemplate::Load(UINT nID)
{
    // The map is built once on first use. Parse errors are not reported here, and the dialogs read
    // before a failing line stay available.
    static const std::map<UINT, CDialogTemplate> all = [] {
        std::vector<CDialogTemplate> list;
        CString error;
        ParseAll(GetDialogTemplatesText(), list, error);
        std::map<UINT, CDialogTemplate> byId;
        for (auto& d : list)
            byId.emplace(d.m_nID, std::move(d));
        return byId;
    }();
    auto it = all.find(nID);
    // An unknown id leaves this object unchanged.
    if (it == all.end())
        return FALSE;
    *this = it->second;
    return TRUE;
}

/*
 * Parses the accelerator template text into ACCEL tables keyed by id, builds the program's tables
 * once on first use, hands out a table's address as an HACCEL, and matches key-down messages
 * against a table to send WM_COMMAND. ParseAcceleratorTables reads line by line: an 'accelerators
 * <id>' header, entry lines made of a key, a command and modifiers, then 'end'. ToKey turns each
 * key token into a virtual key. The handles stay valid because the static map is not changed after
 * it is built.
 */
#include "platform/ui/AccelTable.h"

#include "platform/ui/CmdUI.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/TemplateReader.h"
#include "res/Templates.h"

namespace {

// A quoted token must be one character, A to Z or 0 to 9, and that character is the key code.
// Lowercase letters are refused. An unquoted token must be one of the listed names or VK_F1 to
// VK_F12.
bool ToKey(const CTemplateReader::Token& token, WORD& key)
{
    if (token.bQuoted) {
        if (token.text.GetLength() != 1)
            return false;
        const char16_t c = token.text[0];
        if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')) {
            key = c;
            return true;
        }
        return false;
    }
    static const struct {
        const char16_t* name;
        UINT vk;
    } names[] = {
        { u"VK_BACK", VK_BACK },
        { u"VK_TAB", VK_TAB },
        { u"VK_RETURN", VK_RETURN },
        { u"VK_ESCAPE", VK_ESCAPE },
        { u"VK_SPACE", VK_SPACE },
        { u"VK_PRIOR", VK_PRIOR },
        { u"VK_NEXT", VK_NEXT },
        { u"VK_END", VK_END },
        { u"VK_HOME", VK_HOME },
        { u"VK_LEFT", VK_LEFT },
        { u"VK_UP", VK_UP },
        { u"VK_RIGHT", VK_RIGHT },
        { u"VK_DOWN", VK_DOWN },
        { u"VK_INSERT", VK_INSERT },
        { u"VK_DELETE", VK_DELETE },
    };
    for (const auto& n : names) {
        if (token.text == n.name) {
            key = static_cast<WORD>(n.vk);
            return true;
        }
    }
    // VK_F1 ... VK_F12
    if (token.text.GetLength() >= 5 && token.text.Left(4) == u"VK_F") {
        LONG n = 0;
        CTemplateReader::Token number { false, token.text.Mid(4) };
        if (CTemplateReader::ToInt(number, n) && n >= 1 && n <= 12) {
            // VK_F7 gives n = 7, so the key is VK_F1 + 6.
            key = static_cast<WORD>(VK_F1 + static_cast<UINT>(n - 1));
            return true;
        }
    }
    return false;
}

const std::map<UINT, std::vector<ACCEL>>& Tables()
{
    // The parse error is dropped here. Tables that reached 'end' before a failing line stay in the
    // map, because out is filled only as each 'end' is read.
    static const std::map<UINT, std::vector<ACCEL>> tables = [] {
        std::map<UINT, std::vector<ACCEL>> all;
        CString error;
        ParseAcceleratorTables(GetAcceleratorTemplatesText(), all, error);
        return all;
    }();
    return tables;
}

} // namespace

bool ParseAcceleratorTables(std::string_view text, std::map<UINT, std::vector<ACCEL>>& out, CString& error)
{
    CTemplateReader reader(text);
    std::vector<CTemplateReader::Token> t;
    bool inTable = false;
    UINT nID = 0;
    std::vector<ACCEL> current;
    while (reader.NextLine(t)) {
        const CString& word = t[0].text;
        if (!inTable) {
            LONG id = 0;
            if (t[0].bQuoted || word != u"accelerators" || t.size() != 2 || !CTemplateReader::ToInt(t[1], id)) {
                reader.Fail(u"'accelerators <id>' expected");
                break;
            }
            nID = static_cast<UINT>(id);
            current.clear();
            inTable = true;
            continue;
        }
        if (!t[0].bQuoted && word == u"end") {
            // A repeated id replaces the earlier table of that id.
            out[nID] = current;
            inTable = false;
            continue;
        }
        ACCEL entry;
        entry.fVirt = FVIRTKEY;
        LONG cmd = 0;
        if (!ToKey(t[0], entry.key)) {
            reader.Fail(u"unknown key " + word);
            break;
        }
        // The command must be nonzero and fit in a WORD: 65535 is accepted, and 0x10000 is
        // refused.
        if (t.size() < 2 || !CTemplateReader::ToInt(t[1], cmd) || cmd <= 0 || cmd > 0xFFFF) {
            reader.Fail(u"command id expected");
            break;
        }
        entry.cmd = static_cast<WORD>(cmd);
        bool ok = true;
        for (size_t k = 2; k < t.size() && ok; ++k) {
            // Modifier words are matched whether quoted or not, and each may appear more than
            // once.
            if (t[k].text == u"CONTROL")
                entry.fVirt |= FCONTROL;
            else if (t[k].text == u"SHIFT")
                entry.fVirt |= FSHIFT;
            else if (t[k].text == u"ALT")
                entry.fVirt |= FALT;
            else {
                reader.Fail(u"unknown modifier " + t[k].text);
                ok = false;
            }
        }
        if (!ok)
            break;
        current.push_back(entry);
    }
    // A text that ends inside a table is an error, but the tables that ended earlier remain in
    // out.
    if (reader.Error().IsEmpty() && inTable)
        reader.Fail(u"'end' missing");
    error = reader.Error();
    return error.IsEmpty();
}

HACCEL LoadAccelerators(UINT nID)
{
    auto it = Tables().find(nID);
    if (it == Tables().end())
        return nullptr;
    // The handle is the address of the vector inside the static map; GetAcceleratorEntries casts
    // it back.
    return reinterpret_cast<HACCEL>(const_cast<std::vector<ACCEL>*>(&it->second));
}

const std::vector<ACCEL>& GetAcceleratorEntries(HACCEL hAccel)
{
    static const std::vector<ACCEL> none;
    return hAccel ? *reinterpret_cast<const std::vector<ACCEL>*>(hAccel) : none;
}

int TranslateAccelerator(HWND hWnd, HACCEL hAccTable, MSG* lpMsg)
{
    if (!hAccTable || !lpMsg || (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_SYSKEYDOWN))
        return 0;
    CWnd* pWnd = CWnd::FromHandle(hWnd);
    if (!pWnd || !pWnd->GetSafeHwnd())
        return 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    // Bit 29 of lParam is the context flag that a key-down carries while Alt is held, so Alt
    // counts even when its key state does not show it.
    const bool alt = GetKeyState(VK_MENU) < 0 || (lpMsg->lParam & (1 << 29)) != 0;
    for (const ACCEL& entry : GetAcceleratorEntries(hAccTable)) {
        // Modifiers must match exactly: an entry without FSHIFT does not fire while Shift is held.
        // Only the first matching entry is used.
        if (entry.key != lpMsg->wParam || ((entry.fVirt & FSHIFT) != 0) != shift
            || ((entry.fVirt & FCONTROL) != 0) != control || ((entry.fVirt & FALT) != 0) != alt)
            continue;
        // A greyed menu item is not chosen by its key either.
        if (auto* pFrame = dynamic_cast<CFrameWnd*>(pWnd);
            pFrame && pFrame->GetMenuItemState(entry.cmd, nullptr, nullptr)) {
            CCmdUI state(entry.cmd);
            state.DoUpdate(pFrame, true);
            // The key press is still reported as translated, so it goes no further even though no
            // command is sent.
            if (!state.m_bEnabled)
                return 1;
        }
        // The high word of wParam carries 1, the accelerator code, and lParam 0 names no control.
        pWnd->SendMessage(WM_COMMAND, MAKEWPARAM(entry.cmd, 1), 0);
        return 1;
    }
    return 0;
}

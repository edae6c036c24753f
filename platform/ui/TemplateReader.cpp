/*
 * Tokenizes the line-based template text and converts tokens into integers and style masks.
 * NextLine walks the text one line at a time from m_pos and counts lines in m_nLine, so Fail can
 * prefix its message with the line. Once an error is recorded, NextLine returns false without
 * reading further. ToInt and ToStyle are static and work on tokens alone; ToStyle looks names up
 * in a table built once on first use.
 */
#include "platform/ui/TemplateReader.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/CommCtrl.h"
#include "platform/ui/WinDef.h"

#include <map>
#include <string>

namespace {

// Maps each accepted style name to its value; names match exactly, case included, and a name not
// listed here makes ToStyle fail.
const std::map<std::u16string, DWORD>& StyleNames()
{
    static const std::map<std::u16string, DWORD> names = {
        { u"WS_OVERLAPPED", WS_OVERLAPPED },
        { u"WS_POPUP", WS_POPUP },
        { u"WS_CHILD", WS_CHILD },
        { u"WS_VISIBLE", WS_VISIBLE },
        { u"WS_DISABLED", WS_DISABLED },
        { u"WS_CAPTION", WS_CAPTION },
        { u"WS_BORDER", WS_BORDER },
        { u"WS_DLGFRAME", WS_DLGFRAME },
        { u"WS_VSCROLL", WS_VSCROLL },
        { u"WS_HSCROLL", WS_HSCROLL },
        { u"WS_SYSMENU", WS_SYSMENU },
        { u"WS_THICKFRAME", WS_THICKFRAME },
        { u"WS_GROUP", WS_GROUP },
        { u"WS_TABSTOP", WS_TABSTOP },
        { u"WS_OVERLAPPEDWINDOW", WS_OVERLAPPEDWINDOW },
        { u"DS_SETFONT", DS_SETFONT },
        { u"DS_MODALFRAME", DS_MODALFRAME },
        { u"DS_CENTER", DS_CENTER },
        { u"SS_LEFT", SS_LEFT },
        { u"SS_CENTER", SS_CENTER },
        { u"SS_RIGHT", SS_RIGHT },
        { u"SS_NOPREFIX", SS_NOPREFIX },
        { u"SS_SUNKEN", SS_SUNKEN },
        { u"SS_EDITCONTROL", SS_EDITCONTROL },
        { u"SS_ICON", SS_ICON },
        { u"BS_PUSHBUTTON", BS_PUSHBUTTON },
        { u"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON },
        { u"BS_GROUPBOX", BS_GROUPBOX },
        { u"BS_CHECKBOX", BS_CHECKBOX },
        { u"BS_AUTOCHECKBOX", BS_AUTOCHECKBOX },
        { u"ES_LEFT", ES_LEFT },
        { u"ES_CENTER", ES_CENTER },
        { u"ES_RIGHT", ES_RIGHT },
        { u"ES_MULTILINE", ES_MULTILINE },
        { u"ES_PASSWORD", ES_PASSWORD },
        { u"ES_AUTOHSCROLL", ES_AUTOHSCROLL },
        { u"ES_READONLY", ES_READONLY },
        { u"ES_NUMBER", ES_NUMBER },
        { u"CBS_SIMPLE", CBS_SIMPLE },
        { u"CBS_DROPDOWN", CBS_DROPDOWN },
        { u"CBS_DROPDOWNLIST", CBS_DROPDOWNLIST },
        { u"CBS_OWNERDRAWFIXED", CBS_OWNERDRAWFIXED },
        { u"CBS_AUTOHSCROLL", CBS_AUTOHSCROLL },
        { u"CBS_SORT", CBS_SORT },
        { u"CBS_HASSTRINGS", CBS_HASSTRINGS },
        { u"LVS_ICON", LVS_ICON },
        { u"LVS_REPORT", LVS_REPORT },
        { u"LVS_SMALLICON", LVS_SMALLICON },
        { u"LVS_LIST", LVS_LIST },
        { u"LVS_SINGLESEL", LVS_SINGLESEL },
        { u"LVS_SHOWSELALWAYS", LVS_SHOWSELALWAYS },
        { u"LVS_SORTASCENDING", LVS_SORTASCENDING },
        { u"LVS_SORTDESCENDING", LVS_SORTDESCENDING },
        { u"LVS_SHAREIMAGELISTS", LVS_SHAREIMAGELISTS },
        { u"LVS_NOLABELWRAP", LVS_NOLABELWRAP },
        { u"LVS_AUTOARRANGE", LVS_AUTOARRANGE },
        { u"LVS_EDITLABELS", LVS_EDITLABELS },
        { u"LVS_OWNERDRAWFIXED", LVS_OWNERDRAWFIXED },
        { u"LVS_ALIGNLEFT", LVS_ALIGNLEFT },
        { u"LVS_OWNERDATA", LVS_OWNERDATA },
        { u"LVS_NOSCROLL", LVS_NOSCROLL },
        { u"LVS_NOCOLUMNHEADER", LVS_NOCOLUMNHEADER },
        { u"LVS_NOSORTHEADER", LVS_NOSORTHEADER },
    };
    return names;
}

// Also serves decimal parsing: ToInt rejects digits at or above its base, so an 'a' fails in a
// decimal number.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

void CTemplateReader::Fail(const CString& what)
{
    // Keeps only the first message, so a later failure cannot hide the line that went wrong first.
    if (m_strError.IsEmpty())
        m_strError.Format(u"line %d: %s", m_nLine, what);
}

bool CTemplateReader::NextLine(std::vector<Token>& tokens)
{
    tokens.clear();
    // Blank and comment-only lines leave tokens empty and the loop moves on to the next line; a
    // recorded error ends reading.
    while (m_pos < m_text.size() && m_strError.IsEmpty()) {
        size_t end = m_text.find('\n', m_pos);
        if (end == std::string_view::npos)
            end = m_text.size();
        std::string_view line = m_text.substr(m_pos, end - m_pos);
        // After the last line m_pos lands one past the text size, which the loop condition
        // catches.
        m_pos = end + 1;
        ++m_nLine;
        size_t i = 0;
        while (i < line.size()) {
            char c = line[i];
            if (c == ' ' || c == '\t' || c == '\r') {
                ++i;
                continue;
            }
            // '#' opens a comment only as the line's first token; later on the line it is part of
            // a word.
            if (c == '#' && tokens.empty())
                break;
            Token t;
            if (c == '"') {
                t.bQuoted = true;
                std::string raw;
                bool closed = false;
                for (++i; i < line.size(); ++i) {
                    char d = line[i];
                    if (d == '"') {
                        closed = true;
                        ++i;
                        break;
                    }
                    // A backslash as the line's last character is kept as is; the text then lacks
                    // its closing quote and fails.
                    if (d != '\\' || i + 1 >= line.size()) {
                        raw += d;
                        continue;
                    }
                    char e = line[++i];
                    // Needs four characters after the x and room for one more; with fewer, the x
                    // falls through to the last branch and is kept as a plain x.
                    if (e == 'x' && i + 4 < line.size()) {
                        int v = 0;
                        bool ok = true;
                        // Reads all four digits before judging them, building the value high digit
                        // first: "\x00e9" gives 0x00E9.
                        for (int k = 1; k <= 4; ++k) {
                            int h = HexDigit(line[i + k]);
                            ok = ok && h >= 0;
                            v = v * 16 + (h < 0 ? 0 : h);
                        }
                        if (!ok) {
                            Fail(u"bad \\x escape");
                            return false;
                        }
                        // Flush what came before, then the unit itself.
                        t.text += CString::FromUtf8(raw);
                        raw.clear();
                        // The unit goes straight into the UTF-16 text, bypassing the UTF-8
                        // conversion that the other characters take.
                        t.text += static_cast<char16_t>(v);
                        i += 4;
                    } else if (e == 'n')
                        raw += '\n';
                    else if (e == 't')
                        raw += '\t';
                    else if (e == 'r')
                        raw += '\r';
                    else
                        raw += e;
                }
                if (!closed) {
                    Fail(u"unterminated text");
                    return false;
                }
                t.text += CString::FromUtf8(raw);
            } else {
                size_t start = i;
                // A word ends at a blank or at a quote, so abc"d" gives the word abc followed by
                // the text d.
                while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '"')
                    ++i;
                t.text = CString::FromUtf8(line.substr(start, i - start));
            }
            tokens.push_back(std::move(t));
        }
        if (!tokens.empty())
            return true;
    }
    return false;
}

bool CTemplateReader::ToInt(const Token& token, LONG& value)
{
    // Quoted text never counts as a number, even "12".
    if (token.bQuoted || token.text.IsEmpty())
        return false;
    std::string s = token.text.ToUtf8();
    size_t i = 0;
    bool negative = false;
    if (s[0] == '-') {
        negative = true;
        i = 1;
    }
    int base = 10;
    // The prefix counts only when a digit follows it: "0x" alone stays decimal and then fails on
    // the x, while "-0x10" gives -16.
    if (s.size() > i + 2 && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= s.size())
        return false;
    unsigned long long v = 0;
    for (; i < s.size(); ++i) {
        int d = HexDigit(s[i]);
        if (d < 0 || d >= base)
            return false;
        v = v * static_cast<unsigned>(base) + static_cast<unsigned>(d);
        // Checked after each digit, so a value beyond 32 bits fails instead of wrapping;
        // 4294967295 is the largest accepted.
        if (v > 0xFFFFFFFFull)
            return false;
    }
    value = static_cast<LONG>(static_cast<uint32_t>(v));
    if (negative)
        value = -value;
    return true;
}

bool CTemplateReader::ToStyle(const std::vector<Token>& tokens, size_t first, DWORD& style, CString& bad)
{
    // style starts at 0 and only gains bits, so names and numbers combine in any order:
    // "WS_CHILD|0x1 WS_TABSTOP" ORs all three.
    style = 0;
    for (size_t k = first; k < tokens.size(); ++k) {
        // A quoted token anywhere in the range fails, and its text is reported in bad.
        if (tokens[k].bQuoted) {
            bad = tokens[k].text;
            return false;
        }
        CString word = tokens[k].text;
        int start = 0;
        for (;;) {
            // Splits the word at each '|'; start turns negative when no part remains.
            CString part = word.Tokenize(u"|", start);
            if (start < 0)
                break;
            LONG n = 0;
            Token t { false, part };
            // A part that reads as a number is ORed in as its bits, so a negative number sets all
            // its two's-complement bits.
            if (ToInt(t, n)) {
                style |= static_cast<DWORD>(n);
                continue;
            }
            auto it = StyleNames().find(part.Str());
            if (it == StyleNames().end()) {
                bad = part;
                return false;
            }
            style |= it->second;
        }
    }
    return true;
}

// CTemplateReader: reads the line format of the dialog and menu templates in res/. A line is
// words, numbers and double-quoted texts separated by blanks; '#' starts a comment line. Texts
// take the escapes \\ \" \t \n \r and \xHHHH (one UTF-16 unit); the file is UTF-8.
#pragma once

#include "platform/base/String.h"
#include "platform/base/Types.h"

#include <string_view>
#include <vector>

class CTemplateReader {
public:
    struct Token {
        bool bQuoted = false;
        CString text;
    };

    explicit CTemplateReader(std::string_view text)
        : m_text(text)
    {
    }

    // Reads the next line that is not blank or a comment into tokens. Returns false at the end,
    // or on an unterminated text (then Error() says which line).
    bool NextLine(std::vector<Token>& tokens);
    int LineNumber() const { return m_nLine; }
    const CString& Error() const { return m_strError; }
    // Records a message about the current line; readers stop at the first one.
    void Fail(const CString& what);

    // A decimal or 0x-hexadecimal integer, optionally negative. False when token is not one.
    static bool ToInt(const Token& token, LONG& value);
    // A style word: numbers and the style names of WinDef.h joined by blanks or '|' across the
    // tokens from first on. False on an unknown name, with the name in bad.
    static bool ToStyle(const std::vector<Token>& tokens, size_t first, DWORD& style, CString& bad);

private:
    std::string_view m_text;
    size_t m_pos = 0;
    int m_nLine = 0;
    CString m_strError;
};

/*
 * Looks up commands and code in the source tree's README.md so tests can run them, and runs a
 * command line through bash. Each lookup reads the file again and scans either indented code lines
 * or texts between backticks. A lookup that must be unique records a test failure and returns an
 * empty result when it finds none or several matches.
 */
#include "tests/support/ReadmeText.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

namespace testsupport {

namespace {

    // getline drops each newline; a last line without one is still kept, and a final newline adds
    // no empty line.
    std::vector<std::string> Lines(const std::string& text)
    {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // The text of a code block line: at least four blanks of indent, which are dropped.
    bool CodeText(const std::string& line, std::string& text)
    {
        const size_t first = line.find_first_not_of(' ');
        // Blank lines and lines with fewer than four leading spaces are not code. Only spaces
        // count as indent.
        if (first == std::string::npos || first < 4)
            return false;
        text = line.substr(first);
        return true;
    }

} // namespace

std::string ReadmeText()
{
    return ReadFileBytes(std::string(MERIVANE_SOURCE_DIR) + "/README.md");
}

std::string ReadmeCodeLine(const std::string& start)
{
    std::vector<std::string> found;
    for (const std::string& line : Lines(ReadmeText())) {
        std::string text;
        if (CodeText(line, text) && text.compare(0, start.size(), start) == 0)
            found.push_back(text);
    }
    if (found.size() != 1) {
        ADD_FAILURE() << "README.md has " << found.size() << " code lines starting with: " << start;
        return "";
    }
    return found[0];
}

std::vector<std::string> ReadmeCodeBlock(const std::string& firstLine)
{
    const std::vector<std::string> lines = Lines(ReadmeText());
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string text;
        if (!CodeText(lines[i], text) || text.compare(0, firstLine.size(), firstLine) != 0)
            continue;
        // The block runs while lines keep exactly the first line's indent. A blank line or any
        // other indent ends it.
        const size_t indent = lines[i].find_first_not_of(' ');
        std::vector<std::string> block;
        for (size_t j = i; j < lines.size() && lines[j].find_first_not_of(' ') == indent; ++j)
            block.push_back(lines[j].substr(indent));
        return block;
    }
    ADD_FAILURE() << "README.md has no code block starting with: " << firstLine;
    return {};
}

std::string ReadmeInlineCode(const std::string& start)
{
    const std::string text = ReadmeText();
    std::vector<std::string> found;
    // Backticks pair up in order from the start of the file. After each close, the search for the
    // next opening begins past it.
    for (size_t open = text.find('`'); open != std::string::npos;) {
        const size_t close = text.find('`', open + 1);
        if (close == std::string::npos)
            break;
        std::string code;
        for (size_t i = open + 1; i < close; ++i) {
            if (text[i] != '\n') {
                code += text[i];
                continue;
            }
            // A line break becomes one blank and the next line's leading spaces are skipped, so
            // "a\n   b" reads as "a b".
            code += ' ';
            while (i + 1 < close && text[i + 1] == ' ')
                ++i;
        }
        if (code.compare(0, start.size(), start) == 0)
            found.push_back(code);
        open = text.find('`', close + 1);
    }
    if (found.size() != 1) {
        ADD_FAILURE() << "README.md has " << found.size() << " inline code texts starting with: " << start;
        return "";
    }
    return found[0];
}

int RunBashLine(const std::string& line, std::string* pOutput)
{
    TempDir dir;
    const std::string out = dir.File("stdout");
    // bash gets the output path as $0, so the path is never quoted into the script. The braces
    // send the whole line's output to that file, and the newline before } lets the line end in a
    // comment.
    const int rc = RunProgram("/bin/bash", { "-c", "{ " + line + "\n} >\"$0\"", out });
    if (pOutput)
        *pOutput = FileExists(out) ? ReadFileBytes(out) : "";
    return rc;
}

} // namespace testsupport

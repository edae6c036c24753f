// The README's commands and queries as written, for the tests that run them, so that the text a
// user copies and the text a test runs cannot drift apart.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

// README.md of the source tree.
std::string ReadmeText();

// The one line of an indented code block whose text (after its indent) starts with start; a test
// failure and "" when there is none or more than one.
std::string ReadmeCodeLine(const std::string& start);

// The lines (without their indent) of the indented code block whose first line starts with
// firstLine; a test failure and none when there is no such block.
std::vector<std::string> ReadmeCodeBlock(const std::string& firstLine);

// The one inline code text (between backticks) that starts with start, a line break inside it
// with the next line's indent read as one blank; a test failure and "" when there is none or more.
std::string ReadmeInlineCode(const std::string& start);

// Runs a command line with bash, as a user's shell runs it; its exit code, and in pOutput what it
// wrote to its standard output.
int RunBashLine(const std::string& line, std::string* pOutput = nullptr);

} // namespace testsupport

// The Textswap program: replaces every occurrence of one text by another in a text file, line by
// line, and writes the result as UTF-16LE with a BOM and CR LF line ends, by default in place of
// the file it read. It prints nothing; the exit code says how it ended.
#pragma once

#include "textswap/StdioFileEx.h"

#include <string>
#include <vector>

enum TextswapExitCode {
    TEXTSWAP_DONE = 0,
    TEXTSWAP_TOO_FEW_ARGUMENTS = 1,
    TEXTSWAP_CANNOT_READ = 2, // the input cannot be opened or read to its end
    TEXTSWAP_CANNOT_WRITE = 3, // the output cannot be created, written or put in place
};

// Runs the program on its arguments as the system gives them, bytes (find text, replacement,
// input file, optional output file; further ones ignored), with the two file objects, and
// returns the exit code. The two texts are decoded in the locale's character set; the file
// names are passed on unchanged. Whenever it fails, the input file is left as it was and no
// partial output remains.
int RunTextswap(const std::vector<std::string>& args, CStdioFileEx& input, CStdioFileEx& output);

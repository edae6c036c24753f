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
    // The input cannot be opened or read to its end, or is to be replaced and is no regular file.
    TEXTSWAP_CANNOT_READ = 2,
    TEXTSWAP_CANNOT_WRITE = 3, // the output cannot be created, written or put in place
};

// Runs the program on its arguments as the system gives them, bytes (find text, replacement,
// input file, optional output file; further ones ignored), with the two file objects, and
// returns the exit code. The two texts are decoded in the locale's character set; the file
// names are passed on unchanged. Whenever it fails, the input file is left as it was and no
// partial output remains. Only a regular file is replaced (a named output that is a pipe or
// device is written into); a run that replaces a file keeps other runs on it waiting until its
// result is in place, and one stopped by SIGINT, SIGTERM or SIGHUP removes its temporary file.
int RunTextswap(const std::vector<std::string>& args, CStdioFileEx& input, CStdioFileEx& output);

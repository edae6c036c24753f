// Textswap: textswap <find> <replacement> <file> [<output file>]
#include "textswap/StdioFileEx.h"
#include "textswap/Textswap.h"

#include <clocale>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    // Takes the locale from the environment, so the two texts are decoded in its character set.
    std::setlocale(LC_ALL, "");
    std::vector<std::string> args;
    // At most four arguments are kept; RunTextswap ignores further ones.
    for (int i = 1; i < argc && i <= 4; ++i)
        args.emplace_back(argv[i]);
    CStdioFileEx input;
    CStdioFileEx output;
    return RunTextswap(args, input, output);
}

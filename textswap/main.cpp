// Textswap: textswap <find> <replacement> <file> [<output file>]
#include "platform/base/Array.h"
#include "platform/sys/CodePage.h"
#include "textswap/StdioFileEx.h"
#include "textswap/Textswap.h"

#include <clocale>

namespace {

// Arguments arrive in the locale's character set.
CString ArgumentText(const char* arg)
{
    CString text;
    int n = MultiByteToWideChar(CP_ACP, 0, arg, -1, nullptr, 0);
    if (n > 1) {
        MultiByteToWideChar(CP_ACP, 0, arg, -1, text.GetBuffer(n), n);
        text.ReleaseBuffer(n - 1);
    }
    return text;
}

} // namespace

int main(int argc, char* argv[])
{
    std::setlocale(LC_ALL, "");
    CStringArray args;
    for (int i = 1; i < argc && i <= 4; ++i)
        args.Add(ArgumentText(argv[i]));
    CStdioFileEx input;
    CStdioFileEx output;
    return RunTextswap(args, input, output);
}

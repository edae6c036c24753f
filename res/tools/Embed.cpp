// Build tool: turns a resource file into a C++ source holding its bytes.
// Usage: embed <symbol> <input> <output.cpp>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Reads the input whole, in binary, and writes a source that declares and defines <symbol>[] with
// its bytes, 20 to a line, and <symbol>_size. It returns 1 on a wrong argument count, an
// unreadable input or a failed write.
int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: embed <symbol> <input> <output.cpp>\n");
        return 1;
    }
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "embed: cannot read %s\n", argv[2]);
        return 1;
    }
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string out = "#include <cstddef>\nextern const unsigned char " + std::string(argv[1]) + "[];\n";
    out += "extern const std::size_t " + std::string(argv[1]) + "_size;\n";
    // The array always ends with an extra 0, so an empty input still gives a valid initializer.
    // The _size value counts only the input's bytes.
    out += "alignas(2) const unsigned char " + std::string(argv[1]) + "[] = {";
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (i % 20 == 0)
            out += "\n";
        out += std::to_string(data[i]) + ",";
    }
    out += "0};\nconst std::size_t " + std::string(argv[1]) + "_size = " + std::to_string(data.size()) + ";\n";
    std::ofstream o(argv[3], std::ios::binary);
    o << out;
    return o ? 0 : 1;
}

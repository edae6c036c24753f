// Textswap against GNU sed on a 200 MB 8-bit text file: both replace "old" by "new" in the same
// run, on the same file, in the same locale; prints the best of three times and their ratio.
// Usage: bench_textswap [megabytes] [work folder]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {

// Lines of 20 to 120 characters from a small vocabulary; about one line in four holds "old".
void MakeText(const fs::path& path, size_t bytes, bool latin1)
{
    const char* words[] = { "the", "quick", "brown", "fox", "jumps", "over", "lazy", "dog", "contact", "centre",
        "queue", "agent", "line", "record", "table", "value", "number", "location", "mailbox", "old" };
    const char* accented[] = { "caf\xE9", "na\xEFve", "\xE0", "gar\xE7on",
        "\xFC"
        "ber" };
    std::mt19937 rng(12345);
    std::ofstream out(path, std::ios::binary);
    std::string line;
    size_t written = 0;
    while (written < bytes) {
        line.clear();
        size_t target = 20 + rng() % 100;
        while (line.size() < target) {
            unsigned pick = rng() % 80;
            if (latin1 && pick < 4)
                line += accented[rng() % 5];
            else
                line += words[pick % 20];
            line += ' ';
        }
        line += '\n';
        out.write(line.data(), static_cast<std::streamsize>(line.size()));
        written += line.size();
    }
}

double Seconds(const std::string& command)
{
    auto start = std::chrono::steady_clock::now();
    int rc = std::system(command.c_str());
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (rc != 0)
        std::printf("  command failed (%d): %s\n", rc, command.c_str());
    return s;
}

double Best(const std::string& command)
{
    double best = 1e9;
    for (int i = 0; i < 3; ++i)
        best = std::min(best, Seconds(command));
    return best;
}

void Compare(
    const char* title, const fs::path& input, const fs::path& dir, const std::string& env, const std::string& sedEnv)
{
    std::string in = input.string();
    std::string textswap
        = env + " " + TEXTSWAP_PROGRAM + " old new '" + in + "' '" + (dir / "textswap.out").string() + "'";
    std::string sed = sedEnv + " sed 's/old/new/g' '" + in + "' > '" + (dir / "sed.out").string() + "'";
    double t = Best(textswap);
    double s = Best(sed);
    double mb = static_cast<double>(fs::file_size(input)) / 1e6;
    std::printf("%s\n", title);
    std::printf("  textswap: %7.3f s  (%6.1f MB/s in, %.0f MB written)\n", t, mb / t,
        static_cast<double>(fs::file_size(dir / "textswap.out")) / 1e6);
    std::printf("  sed:      %7.3f s  (%6.1f MB/s in, %s)\n", s, mb / s, sedEnv.c_str());
    std::printf("  textswap / sed: %.2f  (%s)\n", t / s, t <= s ? "textswap no slower" : "textswap SLOWER");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 200;
    fs::path dir = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / "bench_textswap";
    fs::create_directories(dir);
    const size_t bytes = megabytes * 1000 * 1000;

    fs::path ascii = dir / "ascii.txt";
    MakeText(ascii, bytes, false);
    std::printf("input: %.0f MB of 8-bit text, find \"old\", replace by \"new\", best of 3 runs\n",
        static_cast<double>(fs::file_size(ascii)) / 1e6);
    Compare("ASCII text, UTF-8 locale (C.UTF-8)", ascii, dir, "LC_ALL=C.UTF-8", "LC_ALL=C.UTF-8");
    Compare("ASCII text, textswap in C.UTF-8, sed in the C locale", ascii, dir, "LC_ALL=C.UTF-8", "LC_ALL=C");
    fs::remove(ascii);

    // A single-byte locale, made with localedef where the locale sources are installed.
    fs::path locales = dir / "locales";
    fs::create_directories(locales);
    std::string make
        = "localedef -i en_US -f ISO-8859-1 '" + (locales / "en_US.ISO-8859-1").string() + "' >/dev/null 2>&1";
    (void)std::system(make.c_str());
    if (fs::exists(locales / "en_US.ISO-8859-1" / "LC_CTYPE")) {
        fs::path latin1 = dir / "latin1.txt";
        MakeText(latin1, bytes, true);
        std::string env = "LOCPATH='" + locales.string() + "' LC_ALL=en_US.ISO-8859-1";
        Compare("ISO-8859-1 text, ISO-8859-1 locale", latin1, dir, env, env);
        fs::remove(latin1);
    } else {
        std::printf("ISO-8859-1 locale: cannot be generated here, skipped\n");
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}

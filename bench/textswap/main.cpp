// Textswap against GNU sed on a 200 MB 8-bit text file: both replace "old" by "new" in the same
// run, on the same file, in the same locale, beside a plain copy of the bytes. Each round runs
// every command once, so that a busy machine weighs on all alike; prints the best wall and
// processor times of the rounds, their ratios and the goal. Another Textswap build (the one
// before a change, say) can be timed beside it through TEXTSWAP_BASELINE=<program>.
// Usage: bench_textswap [megabytes] [work folder] [rounds]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double kGoal = 0.4; // of sed's time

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

double ChildSeconds()
{
    rusage u {};
    getrusage(RUSAGE_CHILDREN, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec)
        + static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct Timing {
    double wall = 1e9;
    double cpu = 1e9; // user and system time of the command and its children
};

struct Command {
    std::string label;
    std::string line;
    fs::path output;
    Timing best;
};

void RunOnce(Command& c)
{
    const double cpuBefore = ChildSeconds();
    const auto start = std::chrono::steady_clock::now();
    const int rc = std::system(c.line.c_str());
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = ChildSeconds() - cpuBefore;
    if (rc != 0)
        std::printf("  command failed (%d): %s\n", rc, c.line.c_str());
    c.best.wall = std::min(c.best.wall, wall);
    c.best.cpu = std::min(c.best.cpu, cpu);
}

std::string Quoted(const fs::path& p)
{
    return "'" + p.string() + "'";
}

void Compare(const char* title, const fs::path& input, const fs::path& dir, const std::string& env,
    const std::string& sedEnv, int rounds)
{
    const std::string in = Quoted(input);
    std::vector<Command> commands;
    commands.push_back(
        { "textswap", env + " " + TEXTSWAP_PROGRAM + " old new " + in + " " + Quoted(dir / "textswap.out"),
            dir / "textswap.out", {} });
    if (const char* baseline = std::getenv("TEXTSWAP_BASELINE"); baseline && *baseline)
        commands.push_back({ "baseline", env + " '" + baseline + "' old new " + in + " " + Quoted(dir / "baseline.out"),
            dir / "baseline.out", {} });
    commands.push_back(
        { "sed", sedEnv + " sed 's/old/new/g' " + in + " > " + Quoted(dir / "sed.out"), dir / "sed.out", {} });
    commands.push_back({ "copy", "cat " + in + " > " + Quoted(dir / "copy.out"), dir / "copy.out", {} });
    for (int r = 0; r < rounds; ++r)
        for (auto& c : commands)
            RunOnce(c);

    const double mb = static_cast<double>(fs::file_size(input)) / 1e6;
    const Timing sed
        = std::find_if(commands.begin(), commands.end(), [](const Command& c) { return c.label == "sed"; })->best;
    std::printf("%s\n", title);
    for (const auto& c : commands) {
        std::printf("  %-9s %7.3f s wall %7.3f s processor  (%6.1f MB/s in, %4.0f MB out)", (c.label + ":").c_str(),
            c.best.wall, c.best.cpu, mb / c.best.wall, static_cast<double>(fs::file_size(c.output)) / 1e6);
        if (c.label != "sed")
            std::printf("  %.2f x sed wall, %.2f x sed processor", c.best.wall / sed.wall, c.best.cpu / sed.cpu);
        std::printf("\n");
    }
    if (commands[1].label == "baseline") {
        const bool same = fs::file_size(commands[0].output) == fs::file_size(commands[1].output)
            && std::system(("cmp -s " + Quoted(commands[0].output) + " " + Quoted(commands[1].output)).c_str()) == 0;
        std::printf("  textswap / baseline: %.2f wall, %.2f processor; outputs %s\n",
            commands[0].best.wall / commands[1].best.wall, commands[0].best.cpu / commands[1].best.cpu,
            same ? "identical" : "DIFFER");
    }
    const Timing& t = commands[0].best;
    std::printf("  goal textswap <= %.2f x sed: wall %.2f (%s), processor %.2f (%s)\n", kGoal, t.wall / sed.wall,
        t.wall / sed.wall <= kGoal ? "reached" : "NOT reached", t.cpu / sed.cpu,
        t.cpu / sed.cpu <= kGoal ? "reached" : "NOT reached");
    std::fflush(stdout);
    for (const auto& c : commands)
        fs::remove(c.output);
}

} // namespace

int main(int argc, char** argv)
{
    size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 200;
    fs::path dir = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / "bench_textswap";
    int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    fs::create_directories(dir);
    const size_t bytes = megabytes * 1000 * 1000;

    fs::path ascii = dir / "ascii.txt";
    MakeText(ascii, bytes, false);
    std::printf("input: %.0f MB of 8-bit text, find \"old\", replace by \"new\", best of %d rounds\n",
        static_cast<double>(fs::file_size(ascii)) / 1e6, rounds);
    Compare("ASCII text, UTF-8 locale (C.UTF-8)", ascii, dir, "LC_ALL=C.UTF-8", "LC_ALL=C.UTF-8", rounds);
    Compare("ASCII text, textswap in C.UTF-8, sed in the C locale", ascii, dir, "LC_ALL=C.UTF-8", "LC_ALL=C", rounds);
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
        Compare("ISO-8859-1 text, ISO-8859-1 locale", latin1, dir, env, env, rounds);
        fs::remove(latin1);
    } else {
        std::printf("ISO-8859-1 locale: cannot be generated here, skipped\n");
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}

// End-to-end tests of zelkodic on inputs that once broke it: memory
// faults, files lost or replaced when they must not be, and messages that
// said the wrong thing. Each case is a run in a fresh directory, with the
// status, the lines of standard error and the files left that it must give.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "test_support.h"

namespace {

const std::string ZELKODIC = ZELKODIC_PATH;

std::string repeated(const std::string& text, std::size_t times)
{
    std::string out;
    for (std::size_t i = 0; i < times; ++i)
        out += text;
    return out;
}

// A dictionary whose row of か is over its limit and whose row of あ (the
// last, which has none) holds more: with --fit, more bytes are kept than
// left out.
std::string rows_over_limit()
{
    std::string source;
    for (int i = 0; i < 3000; ++i)
        source += "か" + std::to_string(i) + " /kept" + std::to_string(i) + "/\n";
    for (int i = 0; i < 6000; ++i)
        source += "あ" + std::to_string(i) + " /kept" + std::to_string(i) + "/\n";
    return source;
}

// A UTF-8 SKK list whose first 64 KiB hold no line end and end inside a
// character: after the 10 bytes of "あい /xy/", each 愛 starts 4 bytes on,
// and byte 65535 is the second of one.
std::string long_first_line()
{
    return "あい /xy/" + repeated("愛/", 17000) + "\nかんじ /漢字/\n";
}

// One entry of a long reading and many short words: its lines repeat the
// reading, so its dictionary is some sixty times the list's 800 KB, and
// the piece that holds it is asked for only once the files are begun.
std::string entry_that_grows()
{
    std::string words;
    char word[16];
    for (int i = 0; i < 150000; ++i) {
        std::snprintf(word, sizeof word, "%x/", i);
        words += word;
    }
    return repeated("あ", 500) + " /" + words + "\n";
}

// Writes, at path, an SKK list whose dictionary is bytes long, in lines of
// the row of ん (one row, the last, which has no limit): ":ん" six digits
// ";/" word "/" CR LF, each 1000 bytes but the last.
void write_dictionary_of_size(const std::string& path, long long bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    constexpr long long FRAME = 1 + 2 + 6 + 2 + 1 + 2;
    const std::string word(1000 - FRAME, 'x');
    char reading[24];
    for (long long n = 0; bytes > 0; ++n) {
        long long line = bytes >= 1000 + FRAME + 1 ? 1000 : bytes;
        std::snprintf(reading, sizeof reading, "%06lld", n);
        std::fprintf(file, "ん%s /%.*s/\n", reading, static_cast<int>(line - FRAME), word.c_str());
        bytes -= line;
    }
    std::fclose(file);
}

struct FaultCase {
    const char* why;
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> files;  // name, bytes
    int status;
    std::vector<std::string> said;  // lines standard error holds, as UTF-8
    std::vector<std::pair<std::string, std::optional<std::string>>> left = {};  // name, bytes; nullopt: absent
    std::optional<std::string> out = std::nullopt;  // standard output, where it matters
    std::function<void(RunSetup&)> tune = nullptr;  // anything else of the run
};

TEST(ZelkodicFaults, EndsWithTheRightStatusMessageAndFiles)
{
    const std::string long_reading = "あい /愛/\n" + repeated("ア", 600) + " /x/\n";
    const std::string half_width = "あ1 /" + repeated("ｱ", 46) + "/\nあ0 /x/\n";
    const std::string old_dictionary = sjis(":う;/old/\r\n");
    const std::string old_dropped = sjis(":え;/old/\r\n");
    const std::string name_254(254, 'n');
    const std::string too_long_reading = "c.skk:2:1: error: the reading is too long: with a word it does not fit a line of 1023 bytes";
    const std::vector<FaultCase> cases = {
        {"a reading of 1200 bytes that heads no row, in UTF-8 SKK",
         {"-o", "o.dic", "c.skk"}, {{"c.skk", long_reading}}, 1, {too_long_reading}, {{"o.dic", std::nullopt}}},
        {"the same in CP932, tab-separated",
         {"-o", "o.dic", "c.skk"}, {{"c.skk", sjis("あい\t愛\n" + repeated("ア", 600) + "\tx\n")}}, 1,
         {too_long_reading}},
        {"a reading of 1040 bytes left out with --skip: the rest written",
         {"--skip", "c.skk"}, {{"c.skk", "あい /愛/\n" + repeated("ア", 520) + " /x/\n"}}, 0,
         {"c.skk:2:1: warning: the reading is too long: with a word it does not fit a line of 1023 bytes; left out"},
         {}, sjis(":あい;/愛/\r\n")},
        {"the same reading in a list of removals is reported there",
         {"--remove", "c.skk", "a.skk"}, {{"a.skk", "あい /愛/\n"}, {"c.skk", long_reading}}, 1, {too_long_reading}},
        {"a reading that heads a row but leaves no room for a word: the reading is too long, not the word",
         {"c.skk"}, {{"c.skk", "あい /愛/\n" + repeated("あ", 509) + " /x/\n"}}, 1, {too_long_reading}},
        {"the character that heads no row is named",
         {"c.skk"}, {{"c.skk", "ｱい /x/\n"}}, 1, {"c.skk:1:1: error: the reading's first character \"ｱ\" heads no row"}},
        {"--to utf-8 of half-width katakana, three bytes for each of Shift-JIS",
         {"--to", "utf-8", "h.skk"}, {{"h.skk", half_width}}, 0, {}, {},
         ":あ1;/" + repeated("ｱ", 46) + "/\n:あ0;/x/\n"},
        {"-o and --dropped the same name: refused, both kept",
         {"--fit", "--dropped", "x.dic", "-o", "x.dic", "a.skk"}, {{"a.skk", "あ /a/\n"}, {"x.dic", old_dictionary}}, 2,
         {"zelkodic: -o and --dropped name the same file: \"x.dic\""}, {{"x.dic", old_dictionary}}},
        {"-o and --dropped the same file through a link",
         {"--fit", "--dropped", "link.dic", "-o", "x.dic", "a.skk"}, {{"a.skk", "あ /a/\n"}, {"x.dic", old_dictionary}},
         2, {"zelkodic: -o and --dropped name the same file: \"link.dic\""}, {{"x.dic", old_dictionary}}, std::nullopt,
         [](RunSetup& setup) {
             setup.prepare = [](const std::string& dir) {
                 ASSERT_EQ(symlink("x.dic", (dir + "/link.dic").c_str()), 0);
             };
         }},
        {"-o and --dropped the same new file by two names",
         {"--fit", "--dropped", "./new.dic", "-o", "new.dic", "a.skk"}, {{"a.skk", "あ /a/\n"}}, 2,
         {"zelkodic: -o and --dropped name the same file: \"./new.dic\""}, {{"new.dic", std::nullopt}}},
        {"the dictionary cannot be written whole: the dropped entries, complete, are not renamed either",
         {"--fit", "--dropped", "d.dic", "-o", "o.dic", "a.skk"},
         {{"a.skk", rows_over_limit()}, {"o.dic", old_dictionary}, {"d.dic", old_dropped}}, 1,
         {"zelkodic: o.dic: cannot write: File too large"}, {{"o.dic", old_dictionary}, {"d.dic", old_dropped}},
         std::nullopt, [](RunSetup& setup) { setup.file_size_limit = 60000; }},
        {"standard output cannot be written: the dropped entries do not replace their file",
         {"--fit", "--dropped", "d.dic", "a.skk"}, {{"a.skk", rows_over_limit()}, {"d.dic", old_dropped}}, 2,
         {"zelkodic: cannot write standard output: No space left on device"}, {{"d.dic", old_dropped}}, std::nullopt,
         [](RunSetup& setup) { setup.stdout_to_full = true; }},
        {"the same held whole, in UTF-8",
         {"--to", "utf-8", "--fit", "--dropped", "d.dic", "-o", "o.dic", "a.skk"},
         {{"a.skk", rows_over_limit()}, {"o.dic", old_dictionary}, {"d.dic", old_dropped}}, 1,
         {"zelkodic: o.dic: cannot write: File too large"}, {{"o.dic", old_dictionary}, {"d.dic", old_dropped}},
         std::nullopt, [](RunSetup& setup) { setup.file_size_limit = 60000; }},
        {"the second rename fails: the message says which file is new",
         {"--fit", "--dropped", "d.dic", "-o", "sub", "a.skk"}, {{"a.skk", rows_over_limit()}}, 1,
         {"zelkodic: sub: cannot write: Is a directory; d.dic is new, sub is as it was"}, {}, std::nullopt,
         [](RunSetup& setup) { setup.directories = {"sub"}; }},
        {"a dictionary of exactly 268435456 bytes is one byte too large",
         {"-o", "o.dic", "big.skk"}, {}, 1,
         {"zelkodic: the dictionary would hold 268435456 bytes; an index describes at most 268435455 bytes; "
          "nothing written"},
         {{"o.dic", std::nullopt}}, std::nullopt,
         [](RunSetup& setup) {
             setup.prepare = [](const std::string& dir) { write_dictionary_of_size(dir + "/big.skk", 268435456); };
         }},
        {"a UTF-8 list whose first 64 KiB hold no line end is read as UTF-8",
         {"l.skk"}, {{"l.skk", long_first_line()}}, 0, {}, {}, sjis(":かんじ;/漢字/\r\n:あい;/xy/愛/\r\n")},
        {"a line of a list of removals that cannot be read is an error",
         {"--remove", "r.skk", "a.skk"}, {{"a.skk", "あ /a/\n"}, {"r.skk", "あ /a/\nア /b/\n"}}, 1,
         {"r.skk:2:1: error: the reading's first character \"ア\" heads no row"}},
        {"the same with --skip: a warning, and the rest of the list taken",
         {"--skip", "--remove", "r.skk", "a.skk"}, {{"a.skk", "あ /a/b/\n"}, {"r.skk", "あ /a/\nア /b/\n"}}, 0,
         {"r.skk:2:1: warning: the reading's first character \"ア\" heads no row; left out"}, {}, sjis(":あ;/b/\r\n")},
        {"an empty SKK user dictionary, its two comments: an empty dictionary",
         {"-o", "o.dic", "u.skk"}, {{"u.skk", ";; okuri-ari entries.\n;; okuri-nasi entries.\n"}, {"o.dic", old_dictionary}},
         0, {"zelkodic: the sources hold no entry line: the dictionary is empty"}, {{"o.dic", ""}}},
        {"a tab-separated list of comments alone",
         {"t.txt"}, {{"t.txt", "# reading\tword\n#\n\n"}}, 0,
         {"zelkodic: the sources hold no entry line: the dictionary is empty"}, {}, ""},
        {"entry lines that give no entry, with --skip: -o stays",
         {"--skip", "-o", "o.dic", "r.skk"}, {{"r.skk", "ア /x/\nイ /y/\n"}, {"o.dic", old_dictionary}}, 1,
         {"zelkodic: no entry is left of the 2 entry lines read; nothing written"}, {{"o.dic", old_dictionary}}},
        {"every word removed: -o stays",
         {"--remove", "r.skk", "-o", "o.dic", "a.skk"},
         {{"a.skk", "あ /a/\n"}, {"r.skk", "あ /a/\n"}, {"o.dic", old_dictionary}}, 1,
         {"zelkodic: no entry is left of the 1 entry line read; nothing written"}, {{"o.dic", old_dictionary}}},
        {"-o /dev/null: no file to rename over; the source empty, so no call failed before",
         {"-o", "/dev/null", "e.skk"}, {{"e.skk", ""}}, 1,
         {"zelkodic: /dev/null: cannot replace: Operation not permitted"}},
        {"-o a directory's name", {"-o", "sub/", "a.skk"}, {{"a.skk", "あ /a/\n"}}, 1,
         {"zelkodic: sub/: cannot replace: Is a directory"}, {}, std::nullopt,
         [](RunSetup& setup) { setup.directories = {"sub"}; }},
        {"-o an empty name", {"-o", "", "a.skk"}, {{"a.skk", "あ /a/\n"}}, 1,
         {"zelkodic: : cannot replace: No such file or directory"}},
        {"-o a loop of links", {"-o", "loop1", "a.skk"}, {{"a.skk", "あ /a/\n"}}, 1,
         {"zelkodic: loop1: cannot replace: Too many levels of symbolic links"}, {}, std::nullopt,
         [](RunSetup& setup) {
             setup.prepare = [](const std::string& dir) {
                 ASSERT_EQ(symlink("loop2", (dir + "/loop1").c_str()), 0);
                 ASSERT_EQ(symlink("loop1", (dir + "/loop2").c_str()), 0);
             };
         }},
        {"-o a path of more than 4096 bytes", {"-o", repeated("d/", 2100) + "x", "a.skk"}, {{"a.skk", "あ /a/\n"}}, 1,
         {"zelkodic: " + repeated("d/", 2100) + "x: cannot replace: File name too long"}},
        {"-o a name of 254 bytes: its temporary name fits too", {"-o", name_254, "a.skk"}, {{"a.skk", "あ /a/\n"}}, 0,
         {}, {{name_254, sjis(":あ;/a/\r\n")}}},
        {"memory runs out: said, status 2", {"/dev/zero"}, {}, 2, {"zelkodic: out of memory; nothing written"}, {},
         std::nullopt, [](RunSetup& setup) {
             setup.before_start = [](pid_t) {
                 rlimit limit{400000000, 400000000};
                 setrlimit(RLIMIT_AS, &limit);
             };
         }},
        {"memory runs out while the files are written: their temporary files removed, the old kept",
         {"--fit", "--dropped", "d.dic", "-o", "o.dic", "g.skk"},
         {{"g.skk", entry_that_grows()}, {"o.dic", old_dictionary}, {"d.dic", old_dropped}}, 2,
         {"zelkodic: out of memory; nothing written"}, {{"o.dic", old_dictionary}, {"d.dic", old_dropped}},
         std::nullopt, [](RunSetup& setup) {
             setup.before_start = [](pid_t) {
                 // Room to read and plan (some 44 MiB), none for the piece.
                 rlimit limit{54 << 20, 54 << 20};
                 setrlimit(RLIMIT_AS, &limit);
             };
         }},
    };
    for (const auto& c : cases) {
#if defined(__SANITIZE_ADDRESS__)
        // The sanitizer's shadow memory does not fit a limit of the address space.
        if (std::string(c.why).rfind("memory runs out", 0) == 0)
            continue;
#endif
        RunSetup setup = setup_of(c.args, c.files);
        if (c.tune)
            c.tune(setup);
        RunResult run = run_program(ZELKODIC, setup);
        EXPECT_EQ(run.signal, 0) << c.why << "\n" << run.err;
        EXPECT_EQ(run.status, c.status) << c.why << "\n" << run.err;
        for (const std::string& line : c.said)
            EXPECT_NE(run.err.find(line + "\n"), std::string::npos) << c.why << "\nwanted: " << line << "\n" << run.err;
        for (const auto& [name, bytes] : c.left) {
            auto found = run.files.find(name);
            if (!bytes) {
                EXPECT_EQ(found, run.files.end()) << c.why << ": " << name << " was written";
                continue;
            }
            if (found == run.files.end()) {
                ADD_FAILURE() << c.why << ": " << name << " is not there";
                continue;
            }
            EXPECT_EQ(escaped(found->second.content), escaped(*bytes)) << c.why << ": " << name;
        }
        if (c.out) {
            EXPECT_EQ(escaped(run.out), escaped(*c.out)) << c.why;
        }
        // No temporary file is left beside the files.
        for (const auto& [name, file] : run.files)
            EXPECT_EQ(name.find(".tmp"), std::string::npos) << c.why << ": " << name;
    }
}

}  // namespace

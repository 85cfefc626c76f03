// The whole program by every path: dicrows with its fast path on and off,
// with each byte-class kernel, and with read() asked for a few bytes at a
// time, must print the same bytes, end with the same status and leave the
// same index, on dictionaries made to put problems everywhere.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "dicrows_expected.h"
#include "test_support.h"

namespace {

const std::string DICROWS = DICROWS_PATH;

struct Random {
    std::uint64_t state;
    unsigned below(unsigned n)
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<unsigned>(state >> 33) % n;
    }
};

// The Shift-JIS bytes of each row head, made once.
const std::vector<std::string>& heads()
{
    static const std::vector<std::string> all = [] {
        std::vector<std::string> made;
        for (int row = 0; row < 70; ++row)
            made.push_back(sjis(head(row)));
        return made;
    }();
    return all;
}

// A word of one to three kanji (lead 0x89-0x97, any trail byte).
std::string word(Random& random)
{
    std::string text;
    for (unsigned i = 0, n = 1 + random.below(3); i < n; ++i) {
        text += static_cast<char>(0x89 + random.below(0x97 - 0x89 + 1));
        unsigned trail = 0x40 + random.below(0xFC - 0x40);
        text += static_cast<char>(trail >= 0x7F ? trail + 1 : trail);
    }
    return text;
}

// A well-formed entry of the row: ":" head, a reading, ";/", words, "/" CR LF.
std::string entry(int row, Random& random, std::size_t pad = 0)
{
    std::string line = ":" + heads()[static_cast<std::size_t>(row)];
    for (unsigned i = 0, n = random.below(4); i < n; ++i)
        line += heads()[random.below(70)];
    line += ";/";
    for (unsigned i = 0, n = 1 + random.below(4); i < n; ++i)
        line += word(random) + "/";
    if (pad > 0)
        line += std::string(pad, 'x') + "/";
    return line + "\r\n";
}

// Entries of the rows from first to last, about bytes_per_row each (a row
// but the last holds at most 16383 bytes).
std::string rows(int first, int last, std::size_t bytes_per_row, Random& random)
{
    std::string text;
    for (int row = first; row <= last; ++row) {
        std::size_t start = text.size();
        while (text.size() - start + 60 < bytes_per_row)
            text += entry(row, random);
    }
    return text;
}

// An entry exactly length bytes long (at least 12).
std::string entry_of_length(int row, std::size_t length)
{
    std::string start = ":" + heads()[static_cast<std::size_t>(row)] + ";/";
    return start + std::string(length - start.size() - 3, 'w') + "/\r\n";
}

struct Dictionary {
    std::string name;
    std::string bytes;
    int status;  // what the run must end with
};

// Dictionaries with a problem of each kind, at places that meet word,
// chunk and block edges.
std::vector<Dictionary> dictionaries()
{
    using namespace std::string_literals;
    std::vector<Dictionary> made;
    Random random{20261220};
    made.push_back({"empty", "", 0});
    made.push_back({"example-like", rows(1, 69, 40, random), 0});
    made.push_back({"one row", rows(69, 69, 5000, random), 0});

    // Faults in one line of a small dictionary of the rows か to あ, in the
    // middle, first and last; a few are no faults to the rules.
    const std::string a = heads()[69], ka = heads()[64];
    struct Fault {
        const char* what;
        std::string line;
        bool accepted;
    } faults[] = {
        {"tab", ":" + a + ";/\x8A\x40\t/\r\n", false},
        {"nul", ":" + a + ";/\x8A\x40"s + '\0' + "/\r\n", true},
        {"nul before the words", ":" + a + "\0;/\x8A\x40/\r\n"s, false},
        {"ctrl-z", ":" + a + ";/\x8A\x40\x1A/\r\n", true},
        {"inner colon", ":" + a + ":;/\x8A\x40/\r\n", false},
        {"no semicolon", ":" + a + "/\x8A\x40/\r\n", false},
        {"slash before the semicolon", ":" + a + "/;/\x8A\x40/\r\n", false},
        {"two semicolons", ":" + a + ";/\x8A\x40;/\r\n", false},
        {"tab for the semicolon", ":" + a + "\t/\x8A\x40/\r\n", false},
        {"colon for the semicolon", ":" + a + ":/\x8A\x40/\r\n", false},
        {"semicolon last", ":" + a + ";\r\n", false},
        {"empty word", ":" + a + ";/\x8A\x40//\r\n", false},
        {"no final slash", ":" + a + ";/\x8A\x40\r\n", false},
        {"no colon", a + ";/\x8A\x40/\r\n", false},
        {"bare LF", ":" + a + ";/\x8A\n\x40/\r\n", true},
        {"bare CR", ":" + a + ";/\x8A\r\x40/\r\n", true},
        {"empty line", "\r\n", false},
        {"row goes back", ":" + ka + ";/\x8A\x40/\r\n", false},
        {"no row", ":\x82\x9F;/\x8A\x40/\r\n", false},
        {"no row, lead byte", ":\x83\xA0;/\x8A\x40/\r\n", false},
        {"line of 1023 bytes", entry_of_length(69, 1023), true},
        {"line of 1024 bytes", entry_of_length(69, 1024), false},
        {"line of 1025 bytes", entry_of_length(69, 1025), false},
        {"line of 3000 bytes", entry_of_length(69, 3000), false},
    };
    std::string before = rows(64, 68, 300, random) + rows(69, 69, 700, random);
    std::string after = rows(69, 69, 900, random);
    for (const Fault& fault : faults) {
        int status = fault.accepted ? 0 : 1;
        made.push_back({std::string(fault.what), before + fault.line + after, status});
        // First, the row of か is no step back.
        made.push_back({std::string(fault.what) + " first", fault.line + after,
                        std::string(fault.what) == "row goes back" ? 0 : status});
        made.push_back({std::string(fault.what) + " last", before + fault.line, status});
    }
    made.push_back({"no line break at the end", before + ":" + a + ";/x/", 1});
    made.push_back({"ctrl-z between lines", before + "\x1A" + after, 0});
    // (what follows a Ctrl-Z is never read, however faulty)
    made.push_back({"ctrl-z before a faulty line", before + "\x1A:" + a + "\t;/x/\r\n" + after, 0});
    made.push_back({"partial line before ctrl-z", before + ":" + a + ";/x\x1A" + after, 0});
    // A row too large (row 68 of 16500 bytes), and one exactly at the limit.
    made.push_back({"row too large", rows(67, 67, 300, random) + rows(68, 68, 16500, random) + after, 1});
    std::string exact;
    while (exact.size() + 1023 < 16383)
        exact += entry_of_length(68, 1023);
    exact += entry_of_length(68, 16383 - exact.size());
    made.push_back({"row of 16383 bytes", exact + after, 0});

    // Lines of 1019 to 1023 bytes, and lines across every offset of a word.
    std::string long_lines;
    for (std::size_t length = 1019; length <= 1023; ++length)
        long_lines += entry_of_length(69, length);
    for (std::size_t length = 12; length < 12 + 64; ++length)
        long_lines += entry_of_length(69, length);
    made.push_back({"long lines", long_lines, 0});

    // Large: several read blocks, faults near the end of the first block
    // (READ_BLOCK_SIZE, 128 KiB).
    std::string large = rows(0, 68, 3000, random);
    while (large.size() < (std::size_t{1} << 17) - 40)
        large += entry(69, random);
    std::string large_tail;
    while (large_tail.size() < 300000)
        large_tail += entry(69, random);
    made.push_back({"large", large + large_tail, 0});
    for (std::size_t cut : {std::size_t{3}, std::size_t{4}, std::size_t{17}, std::size_t{30}}) {
        std::string faulty = large;
        faulty.insert(faulty.size() - cut, "\t");
        made.push_back({"large, tab " + std::to_string(cut) + " before the block end", faulty + large_tail, 1});
    }
    made.push_back({"large, row goes back at the block end", large + ":" + ka + ";/\x8A\x40/\r\n" + large_tail, 1});
    return made;
}

struct Path {
    const char* kernel;     // ZELKO_KERNEL
    bool fast;              // ZELKO_FAST_PATH
    std::size_t read_size;  // ZELKO_READ_SIZE, 0 for the default
};

struct Outcome {
    int status;
    std::string out;
    std::string index;  // "(none)" if no zelko.idx was left
};

Outcome run(const Dictionary& dictionary, const Path& path)
{
    RunSetup setup;
    setup.files = {{"zelko.dic", dictionary.bytes}};
    setup.args = {"-m"};
    setup.environment = {{"ZELKO_KERNEL", path.kernel}, {"ZELKO_FAST_PATH", path.fast ? "on" : "off"}};
    if (path.read_size > 0)
        setup.environment.push_back({"ZELKO_READ_SIZE", std::to_string(path.read_size)});
    RunResult result = run_program(DICROWS, setup);
    auto index = result.files.find("zelko.idx");
    return {result.status, result.out, index == result.files.end() ? "(none)" : index->second.content};
}

// Every path against the reference path: no fast path, the reference
// kernel, whole blocks.
void compare_paths(std::size_t first, std::size_t count)
{
    const std::vector<Dictionary> all = dictionaries();
    for (std::size_t d = first; d < first + count && d < all.size(); ++d) {
        const Dictionary& dictionary = all[d];
        Outcome want = run(dictionary, {"reference", false, 0});
        std::vector<Path> paths;
        for (const char* kernel : {"reference", "sse2", "avx2"}) {
            std::vector<std::size_t> sizes = {0, 61, 4099, 65535};
            if (dictionary.bytes.size() < 20000) {
                sizes.push_back(1);
                sizes.push_back(3);
            }
            for (std::size_t size : sizes) {
                paths.push_back({kernel, true, size});
                if (size != 0)
                    paths.push_back({kernel, false, size});
            }
        }
        for (const Path& path : paths) {
            Outcome got = run(dictionary, path);
            std::string why = dictionary.name + ": kernel " + path.kernel + ", fast path " + (path.fast ? "on" : "off") +
                              ", read size " + std::to_string(path.read_size);
            EXPECT_EQ(got.status, want.status) << why;
            EXPECT_EQ(escaped(got.out), escaped(want.out)) << why;
            EXPECT_EQ(escaped(got.index), escaped(want.index)) << why;
        }
    }
}

// In batches of twelve, so that the test runner can run them side by side.
TEST(DicrowsPaths, Batch0) { compare_paths(0, 12); }
TEST(DicrowsPaths, Batch1) { compare_paths(12, 12); }
TEST(DicrowsPaths, Batch2) { compare_paths(24, 12); }
TEST(DicrowsPaths, Batch3) { compare_paths(36, 12); }
TEST(DicrowsPaths, Batch4) { compare_paths(48, 12); }
TEST(DicrowsPaths, Batch5) { compare_paths(60, 12); }
TEST(DicrowsPaths, Batch6) { compare_paths(72, 12); }
TEST(DicrowsPaths, Batch7) { compare_paths(84, 12); }

TEST(DicrowsPaths, EveryDictionaryIsInABatch)
{
    EXPECT_LE(dictionaries().size(), 96u);
    EXPECT_GT(dictionaries().size(), 84u);
}

// The dictionaries mean what they say: the clean ones are accepted, and
// the faults are reported.
TEST(DicrowsPaths, TheDictionariesMeanWhatTheySay)
{
    for (const Dictionary& dictionary : dictionaries()) {
        Outcome outcome = run(dictionary, {"reference", false, 0});
        EXPECT_EQ(outcome.status, dictionary.status) << dictionary.name << ": " << escaped(outcome.out.substr(0, 300));
    }
}

}  // namespace

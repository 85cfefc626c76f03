// zelkodic on real data: each SKK dictionary that Debian's skkdic and
// skkdic-extra install, through --skip --fit --dropped. The output is
// accepted by dicrows, and every pair that can be written is in the
// output or in the dropped file, never in both; zelkocheck's report of
// such a dictionary is quiet. Skipped where the packages are missing
// (scripts/setup installs them).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "kana_rows.h"
#include "test_support.h"
#include "text.h"

namespace {

const std::string SKK_DIRECTORY = "/usr/share/skk";

// The SKK dictionaries there, by name.
std::vector<std::string> skk_dictionaries()
{
    std::vector<std::string> names;
    DIR* dir = opendir(SKK_DIRECTORY.c_str());
    if (dir == nullptr)
        return names;
    // Directory order is arbitrary, so the names are sorted before they are returned and the
    // dictionaries are tested in the same order on each run.
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name.rfind("SKK-JISYO.", 0) == 0)
            names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

using Pairs = std::set<std::pair<std::string, std::string>>;

// The pairs of a dictionary of this format (Shift-JIS, CR LF).
Pairs pairs_of_dictionary(const std::string& bytes)
{
    // Expects well-formed output, each line ended by CR LF. In ":あ;/A/B/" the two bytes of あ put
    // ";/" at 3, so the reading is the 2 bytes from 1 and the words start at 5 and 7; w then
    // equals the line's size and the loop ends. Bytes of ':', ';' and '/' lie below any Shift-JIS
    // trail byte, so no character is cut in half.
    Pairs pairs;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t end = bytes.find("\r\n", at);
        std::string line = bytes.substr(at, end - at);
        std::size_t slash = line.find(";/");
        std::string reading = line.substr(1, slash - 1);
        for (std::size_t w = slash + 2; w < line.size();) {
            std::size_t next = line.find('/', w);
            pairs.insert({reading, line.substr(w, next - w)});
            w = next + 1;
        }
        at = end + 2;
    }
    return pairs;
}

// The Shift-JIS form of UTF-8, or "" with ok false when a character has no code.
std::string to_sjis(const std::string& utf8, bool& ok)
{
    // Twice the input is ample, as no character takes more bytes in Shift-JIS than in UTF-8. The
    // result is cut to what was written even after a fault, so callers look at ok before they use
    // it.
    std::string out(utf8.size() * 2 + 4, '\0');
    Converted converted = convert_to_sjis(utf8.data(), utf8.size(), out.data(), out.size());
    ok = converted.fault == TextFault::None;
    out.resize(converted.written);
    return out;
}

bool writable(const std::string& sjis_text)
{
    for (char c : sjis_text) {
        if (c == ':' || c == ';' || c == '/' || c == '\t' || c == '\0' || c == '\r' || c == '\n' || c == 0x1A)
            return false;
    }
    return true;
}

// Which lines of an SKK dictionary are read.
enum class Section { Whole, OkuriNasi };

// The pairs of an SKK dictionary that can be written, read as a person
// reads one: annotations cut, computed candidates and okuri blocks left
// out; with OkuriNasi, only the lines after its okuri-nasi marker.
Pairs writable_pairs_of_skk(const std::string& path, Section section = Section::Whole)
{
    Pairs pairs;
    std::string text = read_file(path);
    std::string cookie = text.substr(0, text.find('\n'));
    const char* encoding = cookie.find("euc-jis-2004") != std::string::npos ? "EUC-JISX0213"
                           : cookie.find("utf-8") != std::string::npos    ? "UTF-8"
                                                                          : "EUC-JP";
    std::string command = std::string("iconv -c -f ") + encoding + " -t UTF-8 " + path;
    std::FILE* pipe = popen(command.c_str(), "r");
    std::string utf8;
    char buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        utf8.append(buffer, got);
    pclose(pipe);
    std::size_t at = 0;
    bool in_section = false;
    while (at < utf8.size()) {
        std::size_t end = utf8.find('\n', at);
        if (end == std::string::npos)
            end = utf8.size();
        std::string line = utf8.substr(at, end - at);
        at = end + 1;
        if (section == Section::OkuriNasi && !in_section) {
            in_section = line.rfind(";; okuri-nasi entries.", 0) == 0;
            continue;
        }
        std::size_t space = line.find(" /");
        if (line.empty() || line[0] == ';' || space == std::string::npos)
            continue;
        bool ok = false;
        std::string reading = to_sjis(line.substr(0, space), ok);
        if (!ok || !writable(reading) || reading.size() < 2 || row_of(reading.substr(0, 2).c_str()) < 0)
            continue;
        bool in_block = false;
        for (std::size_t w = space + 2; w < line.size();) {
            std::size_t next = line.find('/', w);
            if (next == std::string::npos)
                break;
            std::string word = line.substr(w, next - w);
            w = next + 1;
            if (in_block) {
                in_block = word != "]";
                continue;
            }
            if (!word.empty() && word[0] == '[') {
                in_block = true;
                continue;
            }
            word = word.substr(0, word.find(';'));
            if (word.size() >= 3 && word[0] == '(' && word.back() == ')' && std::isalpha(static_cast<unsigned char>(word[1])))
                continue;
            std::string sjis_word = to_sjis(word, ok);
            if (ok && !sjis_word.empty() && writable(sjis_word) && reading.size() + sjis_word.size() + 6 <= 1023)
                pairs.insert({reading, sjis_word});
        }
    }
    return pairs;
}

TEST(ZelkodicOnSkk, EveryDictionaryIsWrittenWhole)
{
    std::vector<std::string> names = skk_dictionaries();
    if (names.empty())
        GTEST_SKIP() << "no SKK dictionaries in " << SKK_DIRECTORY << " (Debian's skkdic and skkdic-extra)";
    for (const auto& name : names) {
        std::string path = SKK_DIRECTORY + "/" + name;
        RunResult run = run_program(ZELKODIC_PATH, setup_of({"--skip", "--fit", "--dropped", "dropped.dic", "-o",
                                                             "zelko.dic", path}));
        Pairs expected = writable_pairs_of_skk(path);
        // A list of none (SKK-JISYO.JIS2004 holds only what code page 932
        // does not) is refused rather than written empty.
        if (expected.empty()) {
            EXPECT_EQ(run.status, 1) << name;
            EXPECT_EQ(run.files.count("zelko.dic"), 0u) << name;
            continue;
        }
        ASSERT_EQ(run.status, 0) << name << "\n" << run.err.substr(run.err.size() > 2000 ? run.err.size() - 2000 : 0);
        const std::string& made = run.files.at("zelko.dic").content;
        RunResult index = run_program(DICROWS_PATH, setup_of({}, {{"zelko.dic", made}}));
        EXPECT_EQ(index.status, 0) << name;
        Pairs kept = pairs_of_dictionary(made);
        Pairs dropped = pairs_of_dictionary(run.files.at("dropped.dic").content);
        Pairs both;
        for (const auto& pair : dropped) {
            EXPECT_EQ(kept.count(pair), 0u) << name << ": a pair both kept and dropped";
            both.insert(pair);
        }
        both.insert(kept.begin(), kept.end());
        EXPECT_EQ(both.size(), expected.size()) << name;
        EXPECT_TRUE(both == expected) << name;
    }
}

// The share of pairs that kept holds of those it and dropped hold together.
double share_kept(const Pairs& pairs, const Pairs& kept, const Pairs& dropped, std::size_t* written)
{
    std::size_t in_kept = 0;
    *written = 0;
    for (const auto& pair : pairs) {
        bool is_kept = kept.count(pair) != 0;
        in_kept += is_kept ? 1 : 0;
        *written += is_kept || dropped.count(pair) != 0 ? 1 : 0;
    }
    return *written == 0 ? 0 : static_cast<double>(in_kept) / static_cast<double>(*written);
}

TEST(ZelkodicOnSkk, FitOfTheLargeListKeepsTheCommonWords)
{
    // The smaller lists are the measure of the common words, never an input.
    const std::string large = SKK_DIRECTORY + "/SKK-JISYO.L";
    struct Measure {
        const char* name;
        double least;  // the share of its okuri-nasi pairs that the fit of the large list keeps
    };
    const Measure measures[] = {{"SKK-JISYO.S", 0.90}, {"SKK-JISYO.M", 0.78}};
    for (const std::string& path : {large, SKK_DIRECTORY + "/SKK-JISYO.S", SKK_DIRECTORY + "/SKK-JISYO.M"}) {
        if (!std::ifstream(path))
            GTEST_SKIP() << "no " << path << " (Debian's skkdic)";
    }
    RunResult run =
        run_program(ZELKODIC_PATH, setup_of({"--skip", "--fit", "--dropped", "dropped.dic", "-o", "zelko.dic", large}));
    ASSERT_EQ(run.status, 0) << run.err.substr(run.err.size() > 2000 ? run.err.size() - 2000 : 0);
    Pairs kept = pairs_of_dictionary(run.files.at("zelko.dic").content);
    Pairs dropped = pairs_of_dictionary(run.files.at("dropped.dic").content);
    EXPECT_GT(dropped.size(), 0u);  // else the fit chose nothing
    Pairs both = dropped;
    both.insert(kept.begin(), kept.end());
    EXPECT_EQ(both.size(), kept.size() + dropped.size());
    EXPECT_TRUE(both == writable_pairs_of_skk(large));
    for (const Measure& measure : measures) {
        std::size_t written = 0;
        double share = share_kept(writable_pairs_of_skk(SKK_DIRECTORY + "/" + measure.name, Section::OkuriNasi), kept,
                                  dropped, &written);
        EXPECT_GT(written, 1000u) << measure.name;
        EXPECT_GE(share, measure.least) << measure.name << ": " << share * 100 << " % of " << written << " pairs kept";
        std::printf("%s: %.1f %% of %zu okuri-nasi pairs kept\n", measure.name, share * 100, written);
    }
}

// How many times part stands in text.
std::size_t count_of(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

TEST(ZelkodicOnSkk, ACleanFittedDictionaryGetsAQuietReport)
{
    // --fit fills nearly every row to its limit: one note names them all,
    // --room gives each its own.
    const std::string path = SKK_DIRECTORY + "/SKK-JISYO.L";
    if (std::FILE* file = std::fopen(path.c_str(), "rb"))
        std::fclose(file);
    else
        GTEST_SKIP() << "no " << path << " (Debian's skkdic)";
    RunResult made = run_program(ZELKODIC_PATH, setup_of({"--skip", "--fit", "--dropped", "dropped.dic", "-o",
                                                          "zelko.dic", path}));
    ASSERT_EQ(made.status, 0);
    const std::string& dictionary = made.files.at("zelko.dic").content;

    RunResult quiet = run_program(ZELKOCHECK_PATH, setup_of({"zelko.dic"}, {{"zelko.dic", dictionary}}));
    EXPECT_EQ(quiet.status, 0) << quiet.out;
    EXPECT_LE(count_of(quiet.out, "\n"), 3u) << quiet.out;
    const std::string NOTE = "zelko.dic: note: ";
    ASSERT_EQ(quiet.out.rfind(NOTE, 0), 0u) << quiet.out;
    int rows = std::atoi(quiet.out.c_str() + NOTE.size());
    EXPECT_GT(rows, 0) << quiet.out;

    RunResult each = run_program(ZELKOCHECK_PATH, setup_of({"--room", "zelko.dic"}, {{"zelko.dic", dictionary}}));
    EXPECT_EQ(each.status, 0);
    EXPECT_EQ(count_of(each.out, ": note: row "), static_cast<std::size_t>(rows)) << each.out;
    EXPECT_EQ(count_of(each.out, "\n"), 3u * static_cast<std::size_t>(rows)) << "a note, its line and its caret";
}

}  // namespace

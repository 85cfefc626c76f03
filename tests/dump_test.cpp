// End-to-end tests of kmpdump and idxdump: padgen and dicrows make real
// files in a fresh directory, the dump programs show them, and damaged
// copies of them are refused with one line on standard error.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "test_support.h"
#include "text.h"

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// Entry lines given in UTF-8, each without its CR LF.
std::string entry_file(const std::vector<std::string>& lines)
{
    // Lengths count Shift-JIS bytes: ":あい;/y/" is 1 + 4 + 2 + 2 = 9 bytes, and 11 with its CR LF.
    // The offsets expected by the tests below rest on this.
    std::string bytes;
    for (const auto& line : lines)
        bytes += sjis(line) + "\r\n";
    return bytes;
}

// The short form for runs that need arguments and files alone. Tests that need directories, a
// standard input, a locked file or a full output fill a RunSetup themselves.
RunResult run(const char* program, const std::vector<std::string>& args, const Files& files)
{
    RunSetup setup;
    setup.args = args;
    setup.files = files;
    return run_program(program, setup);
}

// The file a successful run of padgen or dicrows left.
std::string made_by(const char* program, const std::vector<std::string>& args, const Files& files,
                    const std::string& output)
{
    RunResult made = run(program, args, files);
    // EXPECT rather than ASSERT: a failed ASSERT returns without a value, which does not compile
    // in a function that returns a string.
    EXPECT_EQ(made.status, 0) << escaped(made.out);
    EXPECT_EQ(made.files.count(output), 1u);
    // If the run left no such file, the index operator adds an empty entry, so the caller goes on
    // with no bytes after the failure noted above.
    return made.files[output].content;
}

std::vector<std::string> lines_of(const std::string& text)
{
    // Splits at LF alone: a CR stays at the end of its line, a last line without LF still counts,
    // and empty text gives no lines at all.
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string utf8(const std::string& shift_jis)
{
    // A half-width katakana is one byte in Shift-JIS and three in UTF-8, so three bytes for one is
    // the worst case. The string is then cut to what was written.
    std::string out(shift_jis.size() * 3, '\0');
    Converted converted = convert_to_utf8(shift_jis.data(), shift_jis.size(), out.data(), out.size());
    EXPECT_EQ(converted.fault, TextFault::None);
    out.resize(converted.written);
    return out;
}

// A definition with an option line, blanked words, tokens and an empty word.
const std::string SMALL_DEF = entry_file({
    ":OPT;/-G/////",
    ":K00;/あ/い/ー/、/CR/",
    ":a05;/Ａｂ/１/＠/SP/YMD/",
});

// The keymap padgen makes of it, 34 bytes: the count byte, K00 at offset 1,
// A05 at offset 14, whose first word's length byte is at offset 16.
std::string small_keymap()
{
    // A record is a class byte, a slot byte and five words, each behind its length byte. K00 takes
    // 2 + 1 + 1 + 3 + 3 + 3 = 13 bytes, its first two words being blanked; A05 takes 2 + 5 + 3 + 3
    // + 3 + 4 = 20. With the count byte that makes 34. The damage tests aim at these offsets, so a
    // change to SMALL_DEF moves them.
    return made_by(PADGEN_PATH, {"small"}, {{"small.def", SMALL_DEF}}, "zelko.kmp");
}

TEST(Kmpdump, ShowsAKeymapMadeByPadgen)
{
    std::string keymap = small_keymap();
    ASSERT_EQ(keymap.size(), 34u);
    RunResult shown = run(KMPDUMP_PATH, {}, {{"zelko.kmp", keymap}});
    EXPECT_EQ(shown.status, 0);
    EXPECT_EQ(shown.err, "");
    // The OPT line shows up as the G flag and not as a record, a05 comes out as A05, and K00 has
    // lost あ and い, which padgen blanks.
    EXPECT_EQ(shown.out,
              "G flag: set\n"
              "key records: 2\n"
              "K00  \"\"      \"\"      \"ー\"    \"、\"    \"CR\"\n"
              "A05  \"Ａｂ\"  \"１\"    \"＠\"    \"SP\"    \"YMD\"\n");

    // Any name may be given.
    RunResult named = run(KMPDUMP_PATH, {"other.kmp"}, {{"other.kmp", keymap}});
    EXPECT_EQ(named.status, 0);
    EXPECT_EQ(named.out, shown.out);
}

// The expected lines are worked out from the definition itself, with padgen's rules restated here,
// so the example can gain or lose keys without a change to this test.
TEST(Kmpdump, ShowsTheExampleWordForWord)
{
    // Each record line holds the key and the five words of its line in the
    // definition, but for the words padgen blanks.
    std::string def = read_file(EXAMPLES_DIR "/keys.def");
    std::string keymap = made_by(PADGEN_PATH, {"keys"}, {{"keys.def", def}}, "zelko.kmp");
    RunResult shown = run(KMPDUMP_PATH, {}, {{"zelko.kmp", keymap}});
    ASSERT_EQ(shown.status, 0) << shown.err;

    std::vector<std::string> expected;
    bool g_flag = false;
    // The definition is Shift-JIS and kmpdump's output UTF-8, so it is converted before any word
    // is compared.
    for (const std::string& line : lines_of(utf8(def))) {
        std::vector<std::string> words;
        // Skips the ";/" in front of the words. The CR of the line end is left behind the last
        // slash and comes out of the split as a field of its own.
        std::istringstream fields(line.substr(line.find(';') + 2));
        for (std::string word; std::getline(fields, word, '/');)
            words.push_back(word == "\r" ? "" : word);
        // ":K00;/あ/い/ー/、/CR/" splits into five words and the CR, which is dropped here. A line
        // with fewer words has its CR made an empty word above and is filled up with empty ones.
        words.resize(5);
        std::string name = line.substr(1, 3);
        // toupper takes the value of an unsigned char or EOF; a negative char passed as it is
        // would be undefined behaviour.
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (name == "OPT") {
            // The flag stays set once an OPT line has given -G or -g, so a later OPT line without
            // it does not clear it.
            g_flag = g_flag || words[0] == "-G" || words[0] == "-g";
            continue;
        }
        std::string record = name;
        for (std::size_t w = 0; w < words.size(); ++w) {
            // Padgen blanks the first two words of K00 and the first of A00; the definition's
            // words there must not be expected in the output.
            bool blanked = (name == "K00" && w < 2) || (name == "A00" && w == 0);
            record += " \"" + (blanked ? "" : words[w]) + "\"";
        }
        expected.push_back(record);
    }
    std::vector<std::string> lines = lines_of(shown.out);
    // ASSERT, since the loop below reads lines[i + 2] for each expected record: the two lines in
    // front are the flag and the count.
    ASSERT_EQ(lines.size(), expected.size() + 2);
    EXPECT_EQ(lines[0], g_flag ? "G flag: set" : "G flag: clear");
    EXPECT_EQ(lines[1], "key records: " + std::to_string(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        std::string squeezed;  // the columns' padding taken out
        // Reading by fields leaves one space between them, as the expected record has. The last
        // pass finds no field, and the inner test keeps it from adding an empty one. Column widths
        // are thus not checked here, but in the test of the small keymap.
        for (std::istringstream fields(lines[i + 2]); fields;) {
            std::string field;
            if (fields >> field)
                squeezed += (squeezed.empty() ? "" : " ") + field;
        }
        EXPECT_EQ(squeezed, expected[i]);
    }
}

// Each case spoils one thing in a good keymap and expects the exact message, so the offset and the
// record number that kmpdump names are tested along with the refusal.
TEST(Kmpdump, DamagedKeymapsAreRefused)
{
    std::string keymap = small_keymap();
    // Works on a copy, so the damage of one case does not carry over into the next.
    auto with = [&](std::size_t offset, char byte) {
        std::string damaged = keymap;
        damaged[offset] = byte;
        return damaged;
    };
    // The 0x80 in the damaged count bytes is no part of the count: 0x83 announces 3 records and
    // 0x81 announces 1. With one record announced, the 34 - 14 = 20 bytes of A05 are left over.
    // The largest keymap has 2 classes of 15 slots, so 30 records of 2 + 5 * (1 + 4) = 27 bytes
    // and the count byte: 811. One byte more is refused for its length, before its contents
    // matter.
    struct Case {
        std::string bytes;
        const char* error;
    } cases[] = {
        {keymap.substr(0, 33),  // truncated
         "the file ends at offset 33, inside key record 2 (the count byte announces 2)"},
        {with(0, '\x83'),  // the count says one record more than there are
         "the count byte announces 3 key records, but the file ends after 2, at offset 34"},
        {with(0, '\x81'),  // the count says one record fewer
         "20 bytes at offset 14 follow the key records (the count byte announces 1)"},
        {with(14, '\x02'), "key record 2 has key class 2 at offset 14; it must be 0 or 1"},
        {with(15, '\x0F'), "key record 2 has slot 15 at offset 15; it must be 0 to 14"},
        {with(16, '\x05'), "word 1 of key A05 has length 5 at offset 16; a word has at most 4 bytes"},
        {keymap + "x", "1 byte at offset 34 follows the key records (the count byte announces 2)"},
        {with(14, '\x00').substr(0, 15) + '\x00' + keymap.substr(16),  // A05 turned into K00
         "key record 2 at offset 14 is a second record of key K00"},
        {with(0, '\x1F'), "the count byte 0x1F announces 31 key records, more than the 30 keys"},
        {"", "the file is empty: it has no count byte"},
        {std::string(812, '\0'), "is longer than 811 bytes, the largest a keymap can be"},
    };
    for (const auto& c : cases) {
        RunResult shown = run(KMPDUMP_PATH, {}, {{"zelko.kmp", c.bytes}});
        EXPECT_EQ(shown.status, 1) << c.error;
        // Nothing may be shown of a damaged keymap, not even K00, which is whole in several of
        // these cases.
        EXPECT_EQ(shown.out, "") << c.error;
        EXPECT_EQ(shown.err, std::string("kmpdump: zelko.kmp: ") + c.error + "\n");
    }
}

// A dictionary of three rows: わ (row 1) with 300 lines of 17 bytes, 5100
// bytes across the first block end; り (row 5) and あ (row 69) with one
// line of 11 bytes each.
std::string small_dictionary()
{
    // A わ line is 1 + 4 + 2 + 8 + 2 = 17 bytes, so り starts at 300 * 17 = 5100 and あ at 5111, and
    // the file ends at 5122. The lines must stay in row order, and the tests below name these
    // offsets and the line numbers 301 and 303.
    std::vector<std::string> lines(300, ":わい;/abcdefg/");
    lines.push_back(":りす;/x/");
    lines.push_back(":あい;/y/");
    return entry_file(lines);
}

std::string small_index()
{
    // Without arguments dicrows reads zelko.dic and leaves zelko.idx, both in the directory of the
    // run.
    return made_by(DICROWS_PATH, {}, {{"zelko.dic", small_dictionary()}}, "zelko.idx");
}

TEST(Idxdump, ShowsAnIndexMadeByDicrows)
{
    std::string index = small_index();
    // 70 rows of 8 bytes: SS, EB, SN and RB, two bytes each.
    ASSERT_EQ(index.size(), 560u);
    RunResult shown = run(IDXDUMP_PATH, {}, {{"zelko.idx", index}});
    EXPECT_EQ(shown.status, 0);
    EXPECT_EQ(shown.err, "");
    std::vector<std::string> lines = lines_of(shown.out);
    ASSERT_EQ(lines.size(), 71u);
    EXPECT_EQ(lines[0], "row  head   SS     EB     SN     RB       start         end       bytes");
    EXPECT_EQ(lines[1], "  0  ん      0      0      0      0           -           -       empty");
    // A row's end is EB * 4096 + RB: 1 * 4096 + 1004 = 5100. SN is EB - SS, here 1, as the row
    // starts in block 0 and ends in block 1.
    EXPECT_EQ(lines[2], "  1  わ      0      1      1   1004           0        5100        5100");
    // An empty row after わ has the block reached so far as both SS and EB, with SN and RB 0, so
    // its fields are not all zero as those of ん are.
    EXPECT_EQ(lines[3], "  2  ろ      1      1      0      0           -           -       empty");
    // り lies wholly in block 1: its RB of 1015 gives the end 4096 + 1015 = 5111, and SN is 0.
    EXPECT_EQ(lines[6], "  5  り      1      1      0   1015        5100        5111          11");
    EXPECT_EQ(lines[7], "  6  ら      1      1      0      0           -           -       empty");
    EXPECT_EQ(lines[64], " 63  が      1      1      0      0           -           -       empty");
    EXPECT_EQ(lines[70], " 69  あ      1      1      0   1026        5111        5122          11");
    // Line i shows row i - 1, after the heading; 2, 6 and 70 are thus the rows 1, 5 and 69, which
    // hold entries.
    for (std::size_t i = 1; i < lines.size(); ++i)
        if (i != 2 && i != 6 && i != 70) {
            EXPECT_EQ(lines[i].substr(lines[i].size() - 5), "empty") << lines[i];
        }
}

TEST(Idxdump, ChecksTheIndexAgainstItsDictionary)
{
    RunResult checked =
        run(IDXDUMP_PATH, {"zelko.idx", "zelko.dic"}, {{"zelko.idx", small_index()}, {"zelko.dic", small_dictionary()}});
    EXPECT_EQ(checked.status, 0) << checked.err;
    // 300 + 1 + 1 = 302 lines and 5100 + 11 + 11 = 5122 bytes. The summary comes after the rows,
    // as the last line.
    EXPECT_EQ(lines_of(checked.out).back(),
              "zelko.dic: each of the 3 rows with entries holds exactly its own entries (302 lines, 5122 bytes)");
}

TEST(Idxdump, TheExampleDictionaryMatchesItsIndex)
{
    std::string dictionary = read_file(EXAMPLES_DIR "/zelko.dic");
    // Stops here if there is no text to test with, rather than compare an empty dictionary with
    // its index.
    ASSERT_FALSE(dictionary.empty());
    std::string index = made_by(DICROWS_PATH, {}, {{"zelko.dic", dictionary}}, "zelko.idx");
    RunResult checked = run(IDXDUMP_PATH, {"zelko.idx", "zelko.dic"}, {{"zelko.idx", index}, {"zelko.dic", dictionary}});
    EXPECT_EQ(checked.status, 0) << checked.err;
    std::vector<std::string> lines = lines_of(checked.out);
    // The heading, 70 rows and the summary, which is there because a dictionary was given.
    ASSERT_EQ(lines.size(), 72u);
    // The counts in the summary depend on the example, so only its fixed words are looked for.
    EXPECT_NE(lines.back().find("holds exactly its own entries"), std::string::npos) << lines.back();
}

TEST(Idxdump, DamagedIndexesAndMismatchesAreRefused)
{
    std::string index = small_index();
    std::string dictionary = small_dictionary();
    std::string wrong_sn = index;
    // SN is the third two-byte field, at offset 4 of the row's eight, low byte first: byte 44 of
    // the file. り starts and ends in block 1, so 1 contradicts EB - SS = 0.
    wrong_sn[5 * 8 + 4] = 1;  // row 5 (り): SN 1, though EB - SS is 0
    std::string longer = dictionary + sjis(":あう;/z/\r\n");
    std::string swapped = dictionary;
    // ":る" is three bytes like ":り", so no offset moves and the ranges still fit the file; the row
    // of the entry is all that is wrong.
    swapped.replace(5100, 3, sjis(":る"));  // the り line turned into an entry of row 4 (る)
    // The first four cases fail on the index alone, by its length or its fields. The last three
    // have a good index and a dictionary that is too long, too short or in the wrong row. Cut at
    // 5111, the dictionary loses exactly its あ line.
    struct Case {
        std::string index, dictionary;  // a dictionary only if not empty
        const char* error;
    } cases[] = {
        {index.substr(0, 559), "", "zelko.idx: is 559 bytes long; an index is 560 bytes"},
        {index + '\0', "", "zelko.idx: is longer than 560 bytes; an index is 560 bytes"},
        {"", "", "zelko.idx: is 0 bytes long; an index is 560 bytes"},
        {wrong_sn, "", "zelko.idx: row 5 (り) has SN 1, but EB - SS is 0"},
        {index, longer,
         "zelko.dic: line 303 (offset 5122), an entry of row 69 (あ), lies after the last row's range, which ends at "
         "offset 5122"},
        {index, dictionary.substr(0, 5111),
         "zelko.dic: the dictionary ends at offset 5111, inside the range of row 69 (あ), offsets 5111 to 5122"},
        {index, swapped,
         "zelko.dic: line 301 (offset 5100) is an entry of row 4 (る), but lies in the range of row 5 (り), offsets "
         "5100 to 5111"},
    };
    for (const auto& c : cases) {
        Files files = {{"zelko.idx", c.index}};
        // Left empty when there is no dictionary: idxdump then opens zelko.idx by default and
        // checks the index alone.
        std::vector<std::string> args;
        if (!c.dictionary.empty()) {
            files.push_back({"zelko.dic", c.dictionary});
            args = {"zelko.idx", "zelko.dic"};
        }
        RunResult shown = run(IDXDUMP_PATH, args, files);
        EXPECT_EQ(shown.status, 1) << c.error;
        EXPECT_EQ(shown.err, std::string("idxdump: ") + c.error + "\n");
        // The rows are shown once the index is whole, before any check.
        EXPECT_EQ(lines_of(shown.out).size(), index.size() == c.index.size() ? 71u : 0u) << c.error;
    }
}

// The same runs in English and in Japanese: the same status, the same
// "PROGRAM: FILE: " before the text, the same rows of the index, whose
// field names are data.
TEST(DumpPrograms, SpeakTheLanguageOfTheLocale)
{
    if (!japanese_locale_installed())
        GTEST_SKIP() << "no ja_JP.UTF-8 locale: scripts/setup makes it";
    std::string index = small_index();
    std::string dictionary = small_dictionary();
    std::string swapped = dictionary;
    swapped.replace(5100, 3, sjis(":る"));  // the り line turned into an entry of row 4 (る)
    Files matching = {{"zelko.idx", index}, {"zelko.dic", dictionary}};
    Files mismatched = {{"zelko.idx", index}, {"zelko.dic", swapped}};
    // The Japanese texts pin the order of the arguments as well: in the reordered one the line and
    // offset still come first, but each row's head goes before its number, the reverse of the
    // English.
    struct Case {
        const char* why;
        const char* program;
        std::vector<std::string> args;
        Files files;
        int status;
        const char* english;   // the last line of standard output, or all of standard error
        const char* japanese;
    } cases[] = {
        {"a summary", IDXDUMP_PATH, {"zelko.idx", "zelko.dic"}, matching, 0,
         "zelko.dic: each of the 3 rows with entries holds exactly its own entries (302 lines, 5122 bytes)",
         "zelko.dic: エントリーのある 3 個の行はどれも自分の行のエントリーだけを持っています (302 行、5122 バイト)"},
        {"an error whose arguments the translation reorders", IDXDUMP_PATH, {"zelko.idx", "zelko.dic"}, mismatched, 1,
         "idxdump: zelko.dic: line 301 (offset 5100) is an entry of row 4 (る), but lies in the range of row 5 (り), "
         "offsets 5100 to 5111\n",
         "idxdump: zelko.dic: 301行目 (オフセット 5100) は[る]行 (4番)のエントリーですが、[り]行 (5番)の範囲 "
         "(オフセット 5100 から 5111) にあります\n"},
        {"the library's message", IDXDUMP_PATH, {"zelko.idx"}, {{"zelko.idx", index.substr(0, 559)}}, 1,
         "idxdump: zelko.idx: is 559 bytes long; an index is 560 bytes\n",
         "idxdump: zelko.idx: 長さが 559 バイトです。インデックスファイルは 560 バイトです\n"},
        {"the C library's reason, in the same language", IDXDUMP_PATH, {"absent.idx"}, {}, 2,
         "idxdump: absent.idx: cannot open: No such file or directory\n",
         "idxdump: absent.idx: 開けません: そのようなファイルやディレクトリはありません\n"},
        {"a wrong command line and the usage", KMPDUMP_PATH, {"--bad"}, {}, 2,
         "kmpdump: unknown option --bad\nusage: kmpdump [keymap]\n",
         "kmpdump: 不明なオプション --bad\n使い方: kmpdump [キーマップファイル]\n"},
        {"a name for standard input", KMPDUMP_PATH, {"-", "-"}, {}, 2,
         "kmpdump: too many arguments\nusage: kmpdump [keymap]\n",
         "kmpdump: 引数が多すぎます\n使い方: kmpdump [キーマップファイル]\n"},
    };
    for (const auto& c : cases) {
        auto [in_english, in_japanese] = run_in_both_languages(c.program, setup_of(c.args, c.files));
        EXPECT_EQ(in_english.status, c.status) << c.why;
        EXPECT_EQ(in_japanese.status, c.status) << c.why;
        if (c.status == 0) {
            std::vector<std::string> english_lines = lines_of(in_english.out);
            std::vector<std::string> japanese_lines = lines_of(in_japanese.out);
            // Guards the calls of back() and pop_back() below, which are undefined on an empty
            // vector.
            ASSERT_FALSE(english_lines.empty()) << c.why;
            ASSERT_EQ(english_lines.size(), japanese_lines.size()) << c.why;
            EXPECT_EQ(english_lines.back(), c.english) << c.why;
            EXPECT_EQ(japanese_lines.back(), c.japanese) << c.why;
            // The last line is the translated one and has been compared by itself. With it gone,
            // heading and rows must be the same in both languages.
            english_lines.pop_back();
            japanese_lines.pop_back();
            EXPECT_EQ(japanese_lines, english_lines) << c.why;
        } else {
            EXPECT_EQ(in_english.err, c.english) << c.why;
            EXPECT_EQ(in_japanese.err, c.japanese) << c.why;
            // In the mismatch case the rows are printed before the error, so this compares real
            // output; the language may change standard error alone.
            EXPECT_EQ(in_japanese.out, in_english.out) << c.why;
        }
    }
}

TEST(DumpPrograms, CommandLineAndFileProblems)
{
    const std::string USAGE_KMPDUMP = "usage: kmpdump [keymap]\n";
    const std::string USAGE_IDXDUMP = "usage: idxdump [index [dictionary]]\n";
    // An index whose rows are all empty, long enough to be accepted, so that the run gets as far
    // as opening the dictionary.
    const std::string EMPTY_INDEX(560, '\0');
    struct Case {
        const char* program;
        std::vector<std::string> args;
        Files files;
        std::vector<std::string> directories;
        int status;
        // nullptr stands where the index was good and its rows came out before the dictionary
        // failed; this test is about the error and the status.
        const char* out;  // not compared if nullptr
        std::string err;
        // The last two members have defaults, so most cases can leave them out; one that needs
        // standard_input must give nullptr for locked first.
        const char* locked = nullptr;          // a file of the directory that the run may not read
        const char* standard_input = nullptr;  // a name in the directory
    } cases[] = {
        // A file that cannot be read is status 2, as a wrong command line is.
        {KMPDUMP_PATH, {}, {}, {}, 2, "", "kmpdump: zelko.kmp: cannot open: No such file or directory\n"},
        {IDXDUMP_PATH, {}, {}, {}, 2, "", "idxdump: zelko.idx: cannot open: No such file or directory\n"},
        {KMPDUMP_PATH, {"keys"}, {}, {"keys"}, 2, "", "kmpdump: keys: is a directory\n"},
        {IDXDUMP_PATH, {"zelko.idx", "zelko.dic"}, {{"zelko.idx", EMPTY_INDEX}}, {"zelko.dic"}, 2, nullptr,
         "idxdump: zelko.dic: is a directory\n"},
        {KMPDUMP_PATH, {}, {{"zelko.kmp", std::string(1, '\0')}}, {}, 2, "",
         "kmpdump: zelko.kmp: cannot open: Permission denied\n", "zelko.kmp"},
        {IDXDUMP_PATH, {"zelko.idx", "zelko.dic"}, {{"zelko.idx", EMPTY_INDEX}, {"zelko.dic", ""}}, {}, 2, nullptr,
         "idxdump: zelko.dic: cannot open: Permission denied\n", "zelko.dic"},
        {IDXDUMP_PATH, {}, {{"zelko.idx", EMPTY_INDEX}}, {}, 2, "", "idxdump: zelko.idx: cannot open: Permission denied\n",
         "zelko.idx"},
        {KMPDUMP_PATH, {"-"}, {}, {"sub"}, 2, "", "kmpdump: standard input: cannot read: Is a directory\n", nullptr,
         "sub"},
        {IDXDUMP_PATH, {"-"}, {}, {"sub"}, 2, "", "idxdump: standard input: cannot read: Is a directory\n", nullptr,
         "sub"},
        // A file that opens by its name but fails at its first read.
        {KMPDUMP_PATH, {"/proc/self/mem"}, {}, {}, 2, "", "kmpdump: /proc/self/mem: cannot read: Input/output error\n"},
        {IDXDUMP_PATH, {"/proc/self/mem"}, {}, {}, 2, "", "idxdump: /proc/self/mem: cannot read: Input/output error\n"},
        {IDXDUMP_PATH, {"zelko.idx", "/proc/self/mem"}, {{"zelko.idx", EMPTY_INDEX}}, {}, 2, nullptr,
         "idxdump: /proc/self/mem: cannot read: Input/output error\n"},

        {KMPDUMP_PATH, {"a", "b"}, {}, {}, 2, "", "kmpdump: too many arguments\n" + USAGE_KMPDUMP},
        {IDXDUMP_PATH, {"a", "b", "c"}, {}, {}, 2, "", "idxdump: too many arguments\n" + USAGE_IDXDUMP},
        {KMPDUMP_PATH, {"-x"}, {}, {}, 2, "", "kmpdump: unknown option -x\n" + USAGE_KMPDUMP},
        {IDXDUMP_PATH, {"--bogus", "zelko.idx"}, {}, {}, 2, "", "idxdump: unknown option --bogus\n" + USAGE_IDXDUMP},
        // An option after a file is still an option.
        {KMPDUMP_PATH, {"zelko.kmp", "-x"}, {}, {}, 2, "", "kmpdump: unknown option -x\n" + USAGE_KMPDUMP},
        {IDXDUMP_PATH, {"zelko.idx", "--help"}, {}, {}, 0, "usage: idxdump [index [dictionary]]\n", ""},
        {IDXDUMP_PATH, {"--help"}, {}, {}, 0, "usage: idxdump [index [dictionary]]\n", ""},
        {IDXDUMP_PATH, {"-h", "-x"}, {}, {}, 0, "usage: idxdump [index [dictionary]]\n", ""},
        {KMPDUMP_PATH, {"-h"}, {}, {}, 0, "usage: kmpdump [keymap]\n", ""},
        {KMPDUMP_PATH, {"--help"}, {}, {}, 0, "usage: kmpdump [keymap]\n", ""},
    };
    for (const auto& c : cases) {
        RunSetup setup;
        setup.args = c.args;
        setup.files = c.files;
        setup.directories = c.directories;
        setup.standard_input = c.standard_input ? c.standard_input : "";
        if (c.locked) {
            // Root reads any file: the run is then made as nobody.
            setup.ordinary_user = true;
            // Called with the run's directory. It holds c by reference, which is sound as the run
            // is over before the loop moves on.
            setup.prepare = [&c](const std::string& dir) {
                // The other user must be able to enter the directory and open the files that are
                // not locked. Otherwise a case with a locked dictionary would fail at its index
                // already.
                chmod(dir.c_str(), 0755);
                chmod((dir + "/" + c.locked).c_str(), 0);
            };
        }
        RunResult shown = run_program(c.program, setup);
        EXPECT_EQ(shown.status, c.status) << c.err;
        if (c.out) {
            EXPECT_EQ(shown.out, c.out) << c.err;
        }
        EXPECT_EQ(shown.err, c.err);
    }
}

TEST(DumpPrograms, StandardInputVersionAndTheEndOfOptions)
{
    std::string keymap = small_keymap();
    std::string index = small_index();
    std::string dictionary = small_dictionary();
    // The output for files given by name is the measure: the same bytes read from standard input,
    // or from a file named -x, must show the same.
    RunResult keymap_shown = run(KMPDUMP_PATH, {}, {{"zelko.kmp", keymap}});
    RunResult index_shown = run(IDXDUMP_PATH, {"zelko.idx", "zelko.dic"}, {{"zelko.idx", index}, {"zelko.dic", dictionary}});
    ASSERT_EQ(index_shown.status, 0) << index_shown.err;
    std::string summary = "zelko.dic: each of the 3 rows with entries holds exactly its own entries (302 lines, 5122 bytes)\n";
    // The rows without the summary, for the case where the dictionary comes from standard input.
    // There the summary must begin with "standard input", so substr(9) takes off the nine
    // characters of "zelko.dic".
    std::string rows = index_shown.out.substr(0, index_shown.out.size() - summary.size());
    struct Case {
        const char* why;
        const char* program;
        std::vector<std::string> args;
        Files files;
        // With nullptr the run reads an empty standard input, on which the case of the damaged
        // keymap depends. Two \"-\" are refused as a wrong command line, with status 2.
        const char* standard_input;  // a file of files, or nullptr
        int status;
        std::string out, err;
    } cases[] = {
        {"a keymap on standard input", KMPDUMP_PATH, {"-"}, {{"in", keymap}}, "in", 0, keymap_shown.out, ""},
        {"an index on standard input", IDXDUMP_PATH, {"-", "zelko.dic"}, {{"in", index}, {"zelko.dic", dictionary}},
         "in", 0, index_shown.out, ""},
        {"a dictionary on standard input", IDXDUMP_PATH, {"zelko.idx", "-"}, {{"zelko.idx", index}, {"in", dictionary}},
         "in", 0, rows + "standard input" + summary.substr(9), ""},
        {"a damaged keymap on standard input", KMPDUMP_PATH, {"-"}, {}, nullptr, 1, "",
         "kmpdump: standard input: the file is empty: it has no count byte\n"},
        {"standard input twice", IDXDUMP_PATH, {"-", "-"}, {}, nullptr, 2, "",
         "idxdump: standard input (-) can be given only once\nusage: idxdump [index [dictionary]]\n"},
        {"-- ends the options", KMPDUMP_PATH, {"--", "-x"}, {{"-x", keymap}}, nullptr, 0, keymap_shown.out, ""},
        {"-- twice: the second is a name", KMPDUMP_PATH, {"--", "--"}, {}, nullptr, 2, "",
         "kmpdump: --: cannot open: No such file or directory\n"},
        {"the version", KMPDUMP_PATH, {"--version"}, {}, nullptr, 0, "kmpdump (zelko tools) 2.0.0\n", ""},
        {"the version", IDXDUMP_PATH, {"--version", "-x"}, {}, nullptr, 0, "idxdump (zelko tools) 2.0.0\n", ""},
    };
    for (const auto& c : cases) {
        RunSetup setup;
        setup.args = c.args;
        setup.files = c.files;
        setup.standard_input = c.standard_input ? c.standard_input : "";
        RunResult shown = run_program(c.program, setup);
        EXPECT_EQ(shown.status, c.status) << c.why;
        EXPECT_EQ(shown.out, c.out) << c.why;
        EXPECT_EQ(shown.err, c.err) << c.why;
    }
}

// Where a run's standard output goes when it is not the usual pipe.
enum class Sink { Full, ClosedPipe, SizeLimitedFile };

struct SinkRun {
    int status = -1;  // -1 when a signal ended the program
    int signal = 0;   // the signal that did
    std::string err;
};

// Runs program in a fresh directory holding file, its standard output
// going to sink, with SIGPIPE and SIGXFSZ as the caller leaves them:
// caller_signals (SIG_DFL or SIG_IGN) for both.
SinkRun run_into(const char* program, const char* file, const std::string& bytes, Sink sink,
                 void (*caller_signals)(int) = SIG_DFL)
{
    std::string dir = make_scratch_directory();
    // The stream is a temporary, destroyed at the end of this statement, so the file is written
    // out and closed before the program starts.
    std::ofstream(dir + "/" + file, std::ios::binary) << bytes;
    int out_pipe[2], err_pipe[2];  // standard error is a pipe, which no file-size limit cuts
    if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0)
        std::abort();
    // Closed before the fork, so that neither process holds a reading end: the program's first
    // write to the pipe then meets SIGPIPE or EPIPE.
    if (sink == Sink::ClosedPipe)
        close(out_pipe[0]);  // nobody will ever read
    pid_t child = fork();
    if (child == 0) {
        // Writes to /dev/full fail with "No space left on device". Both files are opened before
        // the chdir, so a relative dir would work too.
        int out = sink == Sink::Full         ? open("/dev/full", O_WRONLY)
                  : sink == Sink::ClosedPipe ? out_pipe[1]
                                             : open((dir + "/out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // _exit and not exit: the child is a copy of the test program and must not run its exit
        // handlers or flush its buffers a second time.
        if (out < 0 || chdir(dir.c_str()) != 0)
            _exit(127);
        dup2(out, 1);
        dup2(err_pipe[1], 2);
        // The program must not rely on its caller for the signals it sets.
        std::signal(SIGPIPE, caller_signals);
        // SIG_DFL and SIG_IGN both outlive the exec, so the program starts with the dispositions
        // set here.
        std::signal(SIGXFSZ, caller_signals);
        if (sink == Sink::SizeLimitedFile) {
            // Sixteen bytes are less than either program writes: even kmpdump's two lines for a
            // keymap without records come to 29. Past the limit the system sends SIGXFSZ, or fails
            // the write with "File too large" if that signal is ignored.
            rlimit limit{16, 16};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        // The directory has changed by now, so program must be an absolute path. It gets no
        // arguments and thus opens its default file name. The null is cast because a variadic call
        // does not turn a plain one into a pointer.
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out_pipe[1]);
    // The parent's copy of the writing end has to go, or the read loop below would never see the
    // end of the file and would hang.
    close(err_pipe[1]);
    if (sink != Sink::ClosedPipe)
        close(out_pipe[0]);
    int wait_status = 0;
    waitpid(child, &wait_status, 0);
    SinkRun run;
    run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    run.signal = WIFSIGNALED(wait_status) ? WTERMSIG(wait_status) : 0;
    char chunk[4096];
    for (ssize_t got; (got = read(err_pipe[0], chunk, sizeof chunk)) > 0;)
        run.err.append(chunk, static_cast<std::size_t>(got));
    close(err_pipe[0]);
    // The program has ended by now, so nothing still uses the directory.
    std::filesystem::remove_all(dir);
    return run;
}

// Each dump program with a file it shows without complaint.
const std::tuple<const char*, const char*, const char*, std::string> SHOWN_FILES[] = {
    {KMPDUMP_PATH, "kmpdump", "zelko.kmp", std::string(1, '\0')},
    {IDXDUMP_PATH, "idxdump", "zelko.idx", std::string(560, '\0')},
};

TEST(DumpPrograms, LostStandardOutputIsAFailure)
{
    struct Case {
        Sink sink;
        const char* reason;
    } sinks[] = {
        {Sink::Full, "No space left on device"},
        {Sink::SizeLimitedFile, "File too large"},
    };
    for (const auto& [program, name, file, bytes] : SHOWN_FILES) {
        for (const auto& c : sinks) {
            // Under SIG_DFL the size limit would kill a program that leaves SIGXFSZ alone. Status
            // 1 and the same message in both rounds show that the caller's setting does not
            // matter.
            for (auto caller_signals : {SIG_DFL, SIG_IGN}) {
                SinkRun run = run_into(program, file, bytes, c.sink, caller_signals);
                EXPECT_EQ(run.status, 1) << name << ": " << c.reason;
                EXPECT_EQ(run.err, std::string(name) + ": cannot write standard output: " + c.reason + "\n");
            }
        }
    }
}

TEST(DumpPrograms, AFileProblemAfterALostWriteIsSaidWithIt)
{
    // The rows are shown, and lost, before the dictionary is refused: both
    // are said, the lost write with its own reason, and the worse status wins.
    struct Case {
        // The first case has a dictionary problem of status 1 beside the lost write; in the second
        // the directory's status 2 outranks the 1 of a lost write.
        Files files;
        std::vector<std::string> directories;
        int status;
        const char* problem;
    } cases[] = {
        {{{"zelko.idx", small_index()}, {"zelko.dic", small_dictionary().substr(0, 5111)}}, {}, 1,
         "zelko.dic: the dictionary ends at offset 5111, inside the range of row 69 (あ), offsets 5111 to 5122"},
        {{{"zelko.idx", small_index()}}, {"zelko.dic"}, 2, "zelko.dic: is a directory"},
    };
    for (const auto& c : cases) {
        RunSetup setup;
        setup.args = {"zelko.idx", "zelko.dic"};
        setup.files = c.files;
        setup.directories = c.directories;
        setup.stdout_to_full = true;
        RunResult run = run_program(IDXDUMP_PATH, setup);
        EXPECT_EQ(run.status, c.status) << c.problem;
        // The file's problem is said first and the lost write after it. Its reason must still be
        // the full device, not the error that the directory caused in between.
        EXPECT_EQ(run.err, std::string("idxdump: ") + c.problem +
                               "\nidxdump: cannot write standard output: No space left on device\n");
    }
}

TEST(DumpPrograms, AReaderThatGoesAwayEndsThemQuietly)
{
    // As any filter ends in "dump | head": killed by SIGPIPE (status 141
    // in a shell), with nothing said, even when the caller ignores SIGPIPE.
    for (const auto& [program, name, file, bytes] : SHOWN_FILES) {
        // With SIGPIPE ignored, a write to the closed pipe would fail with an error and not kill.
        // Being ended by the signal in that round too means the program puts the default back
        // itself.
        for (auto caller_signals : {SIG_DFL, SIG_IGN}) {
            SinkRun run = run_into(program, file, bytes, Sink::ClosedPipe, caller_signals);
            // The shell's 141 is 128 + 13, the number of SIGPIPE. If the program exited instead,
            // signal is 0 and the message gives its status.
            EXPECT_EQ(run.signal, SIGPIPE) << name << " exited with " << run.status;
            EXPECT_EQ(run.err, "") << name;
        }
    }
}

}  // namespace

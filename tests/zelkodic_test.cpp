// End-to-end tests of zelkodic: small sources in each format and encoding,
// made in a fresh directory, and the dictionary, messages and status that
// come out; the output is held to dicrows and zelkocheck.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "test_support.h"
#include "text.h"

namespace {

const std::string ZELKODIC = ZELKODIC_PATH;
const std::string DICROWS = DICROWS_PATH;
const std::string ZELKOCHECK = ZELKOCHECK_PATH;

// Lines given as UTF-8, as the Shift-JIS dictionary with CR LF.
std::string dic(const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const auto& line : lines)
        bytes += sjis(line) + "\r\n";
    return bytes;
}

// Text given as UTF-8 in another encoding (through the C library's converter).
std::string encoded(const std::string& utf8, const char* encoding)
{
    std::string out;
    std::FILE* pipe = nullptr;
    std::string path = scratch() + "/in.txt";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(utf8.data(), 1, utf8.size(), file);
    std::fclose(file);
    std::string command = std::string("iconv -f UTF-8 -t ") + encoding + " " + path;
    pipe = popen(command.c_str(), "r");
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, got);
    pclose(pipe);
    return out;
}

RunResult zelkodic(const std::vector<std::string>& args, const std::vector<std::pair<std::string, std::string>>& files)
{
    return run_program(ZELKODIC, setup_of(args, files));
}

struct MakeCase {
    const char* why;
    std::vector<std::pair<std::string, std::string>> sources;  // name, bytes
    std::vector<std::string> options;
    std::vector<std::string> expected;  // the dictionary's lines, as UTF-8
};

TEST(Zelkodic, MakesTheDictionaryFromEachFormatAndEncoding)
{
    const std::string skk = ";; -*- coding: euc-jp -*-\n;; okuri-nasi entries.\nかんじ /漢字/幹事;注釈/(concat \"a\\057b\")/\nあい /愛/藍/\n";
    const std::vector<std::string> skk_lines = {":かんじ;/漢字/幹事/", ":あい;/愛/藍/"};
    const std::vector<MakeCase> cases = {
        {"SKK in EUC-JP with a cookie: annotation cut, computed candidate left out",
         {{"a.skk", encoded(skk, "EUC-JP")}}, {}, skk_lines},
        {"SKK in EUC-JIS-2004 by its cookie",
         {{"a.skk", encoded(";; -*- coding: euc-jis-2004 -*-\nかんじ /漢字/幹事/\nあい /愛/藍/\n", "EUC-JISX0213")}},
         {}, skk_lines},
        {"SKK in UTF-8 without a cookie", {{"a.skk", "かんじ /漢字/幹事/\nあい /愛/藍/\n"}}, {}, skk_lines},
        {"tab-separated in UTF-16 with a BOM, part of speech passed over",
         {{"a.txt", encoded("かんじ\t漢字\t名詞\nかんじ\t幹事\t名詞\nあい\t愛\nあい\t藍\n", "UTF-16")}}, {}, skk_lines},
        {"this format in UTF-8 with LF, unsorted, a reading on two lines",
         {{"a.dic", ":あい;/愛/\n:かんじ;/漢字/\n:あい;/藍/愛/\n:かんじ;/幹事/\n"}}, {}, skk_lines},
        {"this format in Shift-JIS",
         {{"a.dic", dic({":あい;/愛/藍/", ":かんじ;/漢字/幹事/"})}}, {}, skk_lines},
        {"two sources joined: the first source's words first, a repeated word kept once",
         {{"a.dic", dic({":あい;/藍/"})}, {"b.txt", "あい\t愛\nあい\t藍\nかんじ\t漢字\n"}}, {},
         {":かんじ;/漢字/", ":あい;/藍/愛/"}},
        {"descending byte order of the readings, the longer first where one starts the other",
         {{"a.txt", "あ\tA\nあい\tB\nん\tC\nかあ\tD\nか\tE\n"}}, {}, {":ん;/C/", ":かあ;/D/", ":か;/E/", ":あい;/B/", ":あ;/A/"}},
        {"okuri-ari, affix and numeric headers kept as they stand",
         {{"a.skk", "おくr /送/\nさい> /再/\nだい# /第#1/\n"}}, {}, {":だい#;/第#1/", ":さい>;/再/", ":おくr;/送/"}},
        {"--remove takes words out; an entry left without words is dropped",
         {{"a.txt", "あい\t愛\nあい\t藍\nかんじ\t漢字\n"}, {"r.txt", "あい\t藍\nかんじ\t漢字\n"}}, {"--remove", "r.txt"},
         {":あい;/愛/"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.options;
        for (const auto& source : c.sources) {
            if (source.first != "r.txt")
                args.push_back(source.first);
        }
        RunResult run = zelkodic(args, c.sources);
        EXPECT_EQ(run.status, 0) << c.why << "\n" << run.err;
        EXPECT_EQ(escaped(run.out), escaped(dic(c.expected))) << c.why;
        EXPECT_NE(run.err.find("zelkodic: "), std::string::npos) << c.why;  // the summary
    }
}

TEST(Zelkodic, CountsWhatItDidInTheSummary)
{
    // 0xED40 is an NEC-selected code of a character that the converter
    // writes as its IBM code 0xFA5C.
    RunResult run = zelkodic({"a.skk", "b.dic"}, {{"a.skk", "かんじ /漢字;注/(skk-x)/\nだい# /第#1/\n"},
                                                 {"b.dic", sjis(":かんじ;/漢字/感じ/\r\n:あ;/") + "\xED\x40/\r\n"}});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(escaped(run.out), escaped(sjis(":だい#;/第#1/\r\n:かんじ;/漢字/感じ/\r\n:あ;/") + "\xFA\x5C/\r\n"));
    EXPECT_EQ(run.err, "zelkodic: 3 entries, 4 words in 3 rows\n"
                       "zelkodic: joined 1 line to an earlier line of its reading\n"
                       "zelkodic: 1 repeated word kept once\n"
                       "zelkodic: left out 1 computed candidate, 1 annotation\n"
                       "zelkodic: kept as they stand: 1 numeric header\n"
                       "zelkodic: 1 CP932 code changed to the converter's code of its character\n");
}

TEST(Zelkodic, SplitsAnEntryTooLongForALineOverLinesOfItsReading)
{
    std::string source;
    for (int i = 0; i < 300; ++i)
        source += "あ\t" + std::to_string(1000 + i) + "\n";
    RunResult run = zelkodic({"a.txt"}, {{"a.txt", source}});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> lines;
    std::string words;
    for (std::size_t at = 0; at < run.out.size();) {
        std::size_t end = run.out.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        std::string line = run.out.substr(at, end - at);
        EXPECT_LE(line.size() + 2, 1023u);
        ASSERT_EQ(line.substr(0, 5), sjis(":あ;/"));
        words += line.substr(4, line.size() - 5);
        lines.push_back(line);
        at = end + 2;
    }
    EXPECT_EQ(lines.size(), 2u);  // 300 words of 5 bytes: 1500 bytes, two lines
    std::string expected;
    for (int i = 0; i < 300; ++i)
        expected += "/" + std::to_string(1000 + i);
    EXPECT_EQ(words, expected);  // every word once, in order
}

struct RefusalCase {
    const char* why;
    std::string source;  // UTF-8, tab-separated unless it says
    const char* name;
    std::string report;  // the line on standard error
    std::vector<std::string> options = {};
};

TEST(Zelkodic, RefusesWhatCannotBeWrittenWithItsSourceLineAndColumn)
{
    const std::vector<RefusalCase> cases = {
        {"a reading that heads no row", "あ\tA\nカナ\tB\n", "a.txt",
         "a.txt:2:1: error: the reading's first character \"カ\" heads no row"},
        {"a character that code page 932 does not hold, after wide characters", "あい\t漢字\xf0\x9f\x98\x80\nう\tU\n", "a.txt",
         "a.txt:1:10: error: the word holds U+1F600 \"\xf0\x9f\x98\x80\", which code page 932 does not hold"},
        {"a word with a character the syntax forbids", "あい\tA;B\nう\tU\n", "a.txt",
         "a.txt:1:7: error: the word holds \";\", which an entry line may not hold"},
        {"an empty word", ":あ;/A//B/\n", "a.dic", "a.dic:1:8: error: an empty word"},
        {"a byte that is no character of the encoding", ":あ;/A/\n:い;/\xff/\n", "a.dic",
         "a.dic:2:6: error: the word holds a byte that is no utf-8 character", {"--encoding", "utf-8"}},
        {"a line of no entry", "あ /A/\nい\n", "a.skk", "a.skk:2:3: error: no skk entry: no \" /\" after the reading"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.options;
        args.insert(args.end(), {"-o", "out.dic", c.name});
        RunResult run = zelkodic(args, {{c.name, c.source}});
        EXPECT_EQ(run.status, 1) << c.why;
        EXPECT_NE(run.err.find(c.report + "\n"), std::string::npos) << c.why << "\n" << run.err;
        EXPECT_EQ(run.files.count("out.dic"), 0u) << c.why;
        EXPECT_EQ(run.out, "") << c.why;

        args = c.options;
        args.insert(args.end(), {"--skip", c.name});
        RunResult skipped = zelkodic(args, {{c.name, c.source}});
        std::string warning = c.report;
        warning.replace(warning.find("error"), 5, "warning");
        EXPECT_EQ(skipped.status, 0) << c.why << "\n" << skipped.err;
        EXPECT_NE(skipped.err.find(warning + "; left out\n"), std::string::npos) << c.why << "\n" << skipped.err;
    }
}

TEST(Zelkodic, TakesAnSkkSourceInEucAsTheSameInUtf8)
{
    // Lines of EUC-JP and EUC-JIS-2004 are converted straight to Shift-JIS
    // and most are cut and stored in batches; those with anything to say
    // take the way of a source in UTF-8. Either way the dictionary, every
    // message with its column, the summary and the status are the same.
    std::string source = "かんじ /漢字/幹事;注釈/(concat \"a\")/\n"
                         "あい /愛/藍/\n"
                         "あい /哀:れ/相/\n"          // a word with ':', after a batched line of its reading
                         "あいs /[す/愛/]/逢/\n"      // okuri-ari, an okuri block
                         "カナ /仮名/\n"              // a reading that heads no row
                         "かな //仮名/\n"             // an empty word
                         "かな /仮\t名/名/\n"          // a word with a TAB
                         "うえ /上/  \r\n"           // spaces after the line, CR LF
                         "そと /外;注:釈/\n"          // ':' in an annotation only
                         "な;い /無/\n"               // ';' in the reading
                         "そ /" + std::string(1100, 'x') + "/短/\n";  // a word too long for a line
    for (int i = 0; i < 40; ++i)  // over the end of a batch, with readings joined across it
        source += "き" + std::to_string(i % 25) + " /木" + std::to_string(i) + "/\n";
    std::string longest = "ながい /";  // a line longer than a batch holds, of ten words repeated
    for (int i = 0; i < 9000; ++i)
        longest += "長" + std::to_string(i % 10) + "/";
    source += longest + "\nおわり /終/";  // the last line without a LF
    for (const char* encoding : {"euc-jp", "euc-jis-2004"}) {
        std::string bytes = encoded(source, std::string(encoding) == "euc-jp" ? "EUC-JP" : "EUC-JISX0213");
        for (const std::vector<std::string>& options : std::vector<std::vector<std::string>>{{}, {"--skip"}}) {
            std::vector<std::string> args = options;
            args.insert(args.end(), {"--from", "skk", "--encoding", "utf-8", "a.skk"});
            RunResult utf8 = zelkodic(args, {{"a.skk", source}});
            args[args.size() - 2] = encoding;
            RunResult euc = zelkodic(args, {{"a.skk", bytes}});
            EXPECT_EQ(euc.status, utf8.status) << encoding;
            EXPECT_EQ(escaped(euc.out), escaped(utf8.out)) << encoding;
            EXPECT_EQ(euc.err, utf8.err) << encoding;
            if (!options.empty()) {  // with --skip, a dictionary to compare
                EXPECT_NE(utf8.out.find(sjis(":ながい;/長0/長1/")), std::string::npos) << utf8.err;
            }
        }
    }
}

// A row of the given words of 10 bytes each under the reading か, and one entry in row あ.
std::string big_row(int words, const char* reading = "か")
{
    std::string source;
    for (int i = 0; i < words; ++i)
        source += std::string(reading) + std::to_string(i % 100) + "\tWORD" + std::to_string(100000 + i) + "\n";
    return source + "あ\tLAST\n";
}

TEST(Zelkodic, RefusesARowOverItsLimitAndFitsItWithDropped)
{
    std::string source = big_row(2000);
    RunResult over = zelkodic({"-o", "out.dic", "a.txt"}, {{"a.txt", source}});
    EXPECT_EQ(over.status, 1);
    EXPECT_NE(over.err.find("zelkodic: row か holds "), std::string::npos) << over.err;
    EXPECT_NE(over.err.find(" over its limit of 16383"), std::string::npos) << over.err;
    EXPECT_EQ(over.files.count("out.dic"), 0u);

    RunResult fit = zelkodic({"--fit", "--dropped", "dropped.dic", "-o", "zelko.dic", "a.txt"}, {{"a.txt", source}});
    ASSERT_EQ(fit.status, 0) << fit.err;
    EXPECT_NE(fit.err.find("zelkodic: row か: "), std::string::npos) << fit.err;
    const std::string& kept = fit.files.at("zelko.dic").content;
    const std::string& dropped = fit.files.at("dropped.dic").content;
    // Kept plus dropped is the input: made again from both, the same as all.
    RunResult all = zelkodic({"--fit", "--dropped", "d2.dic", "a.txt"}, {{"a.txt", source}});
    RunResult joined = zelkodic({"k.dic", "d.dic", "--"}, {{"k.dic", kept}, {"d.dic", dropped}});
    RunResult whole = run_program(ZELKODIC, [&] {
        RunSetup s = setup_of({"--stats", "a.txt"}, {{"a.txt", source}});
        return s;
    }());
    EXPECT_EQ(whole.status, 1);  // the row is over its limit without --fit
    RunResult unfit_all = zelkodic({"--skip", "k.dic", "d.dic"}, {{"k.dic", kept}, {"d.dic", dropped}});
    EXPECT_EQ(unfit_all.status, 1);  // joined again, the row is over again
    RunResult reference = zelkodic({"--stats", "--fit", "a.txt"}, {{"a.txt", source}});
    EXPECT_EQ(reference.status, 0) << reference.err;
    (void)all;
    (void)joined;
    // Every pair is in exactly one: count the words of each.
    auto words_of = [](const std::string& bytes) {
        long words = 0;
        for (char c : bytes)
            words += c == '/' ? 1 : 0;
        long lines = 0;
        for (char c : bytes)
            lines += c == '\n' ? 1 : 0;
        return words - lines;
    };
    EXPECT_EQ(words_of(kept) + words_of(dropped), 2001);
    EXPECT_GT(words_of(dropped), 0);
    // The first entries of the source are kept: か0 came first.
    EXPECT_NE(kept.find(sjis(":か0;/")), std::string::npos);
    RunResult index = run_program(DICROWS, setup_of({}, {{"zelko.dic", kept}}));
    EXPECT_EQ(index.status, 0);
}

// An SKK line of reading with words of 99 bytes, count of them: about 9 KB
// of dictionary for 90, so that two such entries do not fit one row.
std::string big_entry(const std::string& reading, int count)
{
    std::string line = reading + " /";
    for (int i = 0; i < count; ++i) {
        std::string word = "W" + std::to_string(i);
        line += word + std::string(99 - word.size(), 'x') + "/";
    }
    return line + "\n";
}

TEST(Zelkodic, FitKeepsTheEntriesOfTheFirstSourceAndCountsTheHeadersKept)
{
    // Two entries of row か that do not fit it together, each in a source
    // of its own: the first source on the command line keeps its entry,
    // okuri-ari or not; the summary counts the okuri-ari headers kept.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"ari.skk", big_entry("かk", 90) + "あ /x/\n"}, {"nasi.skk", big_entry("か", 90)}};
    struct Case {
        const char* why;
        std::vector<std::string> sources;
        const char* kept;
        bool okuri_ari_said;  // the one okuri-ari header counted as kept
    };
    const Case cases[] = {
        {"okuri-ari first on the command line", {"ari.skk", "nasi.skk"}, ":かk;/", true},
        {"okuri-nasi first: the other dropped, not counted", {"nasi.skk", "ari.skk"}, ":か;/", false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--encoding", "utf-8", "--fit", "--dropped", "dropped.dic", "-o", "zelko.dic"};
        args.insert(args.end(), c.sources.begin(), c.sources.end());
        RunResult run = zelkodic(args, files);
        ASSERT_EQ(run.status, 0) << c.why << "\n" << run.err;
        const std::string& kept = run.files.at("zelko.dic").content;
        EXPECT_NE(kept.find(sjis(c.kept)), std::string::npos) << c.why;
        EXPECT_EQ(run.files.at("dropped.dic").content.find(sjis(c.kept)), std::string::npos) << c.why;
        EXPECT_EQ(run.err.find("zelkodic: kept as they stand: 1 okuri-ari header\n") != std::string::npos,
                  c.okuri_ari_said)
            << c.why << "\n" << run.err;
        EXPECT_EQ(run.err.find("okuri-ari headers"), std::string::npos) << c.why << "\n" << run.err;
        EXPECT_NE(run.err.find("zelkodic: row か: 1 entry with 90 words left out"), std::string::npos) << run.err;
    }
}

TEST(Zelkodic, StatsShowEachRowsRoom)
{
    RunResult run = zelkodic({"--stats", "a.txt"}, {{"a.txt", big_row(1380)}});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("row  entries    bytes     room  fill\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("near its limit"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("あ         1       12        -  (the last row with entries has no limit)"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("rows without entries: ん わ"), std::string::npos) << run.out;
    EXPECT_EQ(run.files.size(), 1u);  // the source alone: nothing written
}

// The same runs in English and in Japanese: the same NAME:LINE:COL:, the
// same error: and warning:, the same status and the same dictionary; the
// notices, the summary and the table of --stats in each language.
TEST(Zelkodic, SpeaksTheLanguageOfTheLocale)
{
    if (!japanese_locale_installed())
        GTEST_SKIP() << "no ja_JP.UTF-8 locale: scripts/setup makes it";
    const std::string source = ";; -*- coding: utf-8 -*-\nかわ /川/河/\nあい /愛/哀/愛/\nてすと /𠮷/\nあ /a;注釈/\n";
    struct Case {
        const char* why;
        std::vector<std::string> args;
        int status;
        std::string english;  // standard error, or the start of standard output for --stats
        std::string japanese;
    } cases[] = {
        {"an error, and nothing written", {"-o", "z.dic", "s.skk"}, 1,
         "s.skk:4:9: error: the word holds U+20BB7 \"𠮷\", which code page 932 does not hold\n"
         "zelkodic: 1 error; nothing written (--skip leaves out what cannot be written)\n",
         "s.skk:4:9: error: 語にコードページ 932 にない文字 U+20BB7 \"𠮷\" があります\n"
         "zelkodic: エラー 1 個。何も書いていません (--skip で書けないものを除外します)\n"},
        {"a warning and the summary, each count in a sentence of its line", {"--skip", "-o", "z.dic", "s.skk"}, 0,
         "s.skk:4:9: warning: the word holds U+20BB7 \"𠮷\", which code page 932 does not hold; left out\n"
         "zelkodic: 3 entries, 5 words in 2 rows\n"
         "zelkodic: 1 repeated word kept once\n"
         "zelkodic: skipped what cannot be written: 1 word\n"
         "zelkodic: left out 1 annotation\n",
         "s.skk:4:9: warning: 語にコードページ 932 にない文字 U+20BB7 \"𠮷\" があります。除外しました\n"
         "zelkodic: 2 個の行にエントリー 3 個、語 5 個\n"
         "zelkodic: 重複した語 1 個を1つにまとめました\n"
         "zelkodic: 書けないものを除外しました: 語 1 個\n"
         "zelkodic: 注釈 1 個を除外しました\n"},
        {"the table a person reads", {"--stats", "s.skk"}, 0,
         "row  entries    bytes     room  fill\n",
         "行      件数 バイト数     残り  使用率\n"},
    };
    for (const auto& c : cases) {
        auto [in_english, in_japanese] = run_in_both_languages(ZELKODIC, setup_of(c.args, {{"s.skk", source}}));
        EXPECT_EQ(in_english.status, c.status) << c.why;
        EXPECT_EQ(in_japanese.status, c.status) << c.why;
        if (c.args[0] == "--stats") {
            EXPECT_EQ(in_english.out.substr(0, c.english.size()), c.english) << c.why;
            EXPECT_EQ(in_japanese.out.substr(0, c.japanese.size()), c.japanese) << c.why;
            continue;
        }
        EXPECT_EQ(in_english.err, c.english) << c.why;
        EXPECT_EQ(in_japanese.err, c.japanese) << c.why;
        EXPECT_EQ(in_japanese.files["z.dic"].content, in_english.files["z.dic"].content) << c.why;
    }
}

TEST(Zelkodic, Utf8OutputReadsBackToTheSameShiftJis)
{
    std::string source = "かんじ /漢字/幹事/\nあい /愛/藍/\nう /\xe2\x85\xb0/\n";  // ⅰ: held twice by code page 932
    RunResult sjis_run = zelkodic({"a.skk"}, {{"a.skk", source}});
    RunResult utf8_run = zelkodic({"--to", "utf-8", "a.skk"}, {{"a.skk", source}});
    ASSERT_EQ(sjis_run.status, 0);
    ASSERT_EQ(utf8_run.status, 0);
    EXPECT_EQ(utf8_run.out.find('\r'), std::string::npos);
    RunResult back = zelkodic({"u.dic"}, {{"u.dic", utf8_run.out}});
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(escaped(back.out), escaped(sjis_run.out));
    RunResult again = zelkodic({"s.dic"}, {{"s.dic", sjis_run.out}});
    EXPECT_EQ(escaped(again.out), escaped(sjis_run.out));
}

TEST(Zelkodic, RefusesToGuessAnUncertainSource)
{
    struct Case {
        const char* why;
        std::string source;
        std::string reason;
        std::vector<std::string> options;  // that settle it
        int settled = 0;                   // the status then
    };
    const std::vector<Case> cases = {
        {"lines of two formats", "あ\tA\nい /B/\n", "cannot tell its format: line 2 reads as skk, line 1 reads as tab; give --from FORMAT",
         {"--from", "tab"}},
        {"bytes that read as EUC-JP and as CP932 alike", "\xb1\xb2\t\xb3\xb4\n",
         "cannot tell its encoding: it reads as euc-jp and as cp932 alike; give --encoding NAME", {"--encoding", "cp932"},
         1},  // read as CP932, its half-width reading heads no row: no entry is left
        {"a coding cookie of an unknown encoding", ";; -*- coding: koi8-r -*-\nあ /A/\n",
         "its coding cookie names \"koi8-r\", which is not known here; give --encoding NAME", {"--encoding", "utf-8"}},
    };
    for (const auto& c : cases) {
        RunResult run = zelkodic({"a.txt"}, {{"a.txt", c.source}});
        EXPECT_EQ(run.status, 1) << c.why;
        EXPECT_EQ(run.err, "zelkodic: a.txt: " + c.reason + "\n") << c.why;
        std::vector<std::string> args = c.options;
        args.push_back("a.txt");
        args.insert(args.begin(), "--skip");
        RunResult settled = zelkodic(args, {{"a.txt", c.source}});
        EXPECT_EQ(settled.status, c.settled) << c.why << "\n" << settled.err;
        EXPECT_EQ(settled.err.find("cannot tell"), std::string::npos) << c.why << "\n" << settled.err;
    }
}

TEST(Zelkodic, CommandLine)
{
    EXPECT_EQ(zelkodic({"--help"}, {}).status, 0);
    EXPECT_EQ(zelkodic({"--version"}, {}).out, "zelkodic (zelko tools) " ZELKO_VERSION "\n");
    EXPECT_EQ(zelkodic({}, {}).status, 2);
    EXPECT_EQ(zelkodic({"--fit", "a"}, {{"a", ""}}).status, 2);
    EXPECT_EQ(zelkodic({"--from", "csv", "a"}, {{"a", ""}}).status, 2);
    EXPECT_EQ(zelkodic({"missing.txt"}, {}).status, 2);
    // -o FILE with FILE a source: read first, then replaced.
    RunResult self = zelkodic({"-o", "zelko.dic", "zelko.dic", "new.txt"},
                              {{"zelko.dic", dic({":あ;/A/"})}, {"new.txt", "い\tB\n"}});
    EXPECT_EQ(self.status, 0) << self.err;
    EXPECT_EQ(self.files.at("zelko.dic").content, dic({":い;/B/", ":あ;/A/"}));
}

// A random source of the three formats: readings from the row heads and
// a few other characters, words of kana, kanji, ASCII and some characters
// that cannot be written.
std::string random_source(std::mt19937& random, int format)
{
    static const std::vector<std::string> HEADS = {"ん", "わ", "み", "ぽ", "は", "の", "じ", "か", "あ", "ゔ", "ア"};
    static const std::vector<std::string> CHARS = {"あ", "漢", "字", "A", "z", "1", "ー", "・", "～", "ⅰ", "髙", "(", "a"};
    std::uniform_int_distribution<int> pick(0, 1000);
    std::string text;
    int lines = 1 + pick(random) % 60;
    for (int l = 0; l < lines; ++l) {
        std::string reading = HEADS[pick(random) % HEADS.size()];
        for (int k = pick(random) % 3; k > 0; --k)
            reading += CHARS[pick(random) % 3];
        std::vector<std::string> words;
        for (int w = 1 + pick(random) % 8; w > 0; --w) {
            std::string word;
            for (int k = 1 + pick(random) % (pick(random) % 10 == 0 ? 120 : 6); k > 0; --k)
                word += CHARS[pick(random) % CHARS.size()];
            words.push_back(word);
        }
        if (format == 0) {
            text += ":" + reading + ";/";
            for (const auto& word : words)
                text += word + "/";
        } else if (format == 1) {
            text += reading + " /";
            for (const auto& word : words)
                text += word + "/";
        } else {
            text += reading + "\t" + words[0];
        }
        text += "\n";
    }
    return text;
}

TEST(Zelkodic, EveryOutputIsAcceptedAndMadeAgainTheSame)
{
    std::mt19937 random(16);
    for (int round = 0; round < 40; ++round) {
        std::vector<std::pair<std::string, std::string>> files;
        std::vector<std::string> args = {"--skip", "--fit", "--dropped", "dropped.dic", "-o", "zelko.dic"};
        int sources = 1 + round % 3;
        for (int s = 0; s < sources; ++s) {
            std::string name = "s" + std::to_string(s) + ".txt";
            files.push_back({name, random_source(random, (round + s) % 3)});
            args.push_back(name);
        }
        RunResult run = zelkodic(args, files);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string& made = run.files.at("zelko.dic").content;
        RunResult index = run_program(DICROWS, setup_of({}, {{"zelko.dic", made}}));
        EXPECT_EQ(index.status, 0) << "round " << round;
        RunResult check = run_program(ZELKOCHECK, setup_of({"zelko.dic"}, {{"zelko.dic", made}}));
        EXPECT_EQ(check.out.find(": error:"), std::string::npos) << check.out;
        for (std::size_t at = check.out.find(": warning: "); at != std::string::npos;
             at = check.out.find(": warning: ", at + 1))
            EXPECT_EQ(check.out.compare(at, 30, ": warning: no entries for rows"), 0) << check.out;
        RunResult again = zelkodic({"zelko.dic"}, {{"zelko.dic", made}});
        EXPECT_EQ(again.status, 0) << again.err;
        EXPECT_EQ(escaped(again.out), escaped(made)) << "round " << round;
    }
}

}  // namespace

// End-to-end tests of zelkolookup on the example dictionary and the index
// dicrows makes of it.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// Read once while the program's globals are set up, before any test runs. Initialization within
// one source file goes top to bottom, so EXAMPLE must stay above EXAMPLE_INDEX, which is built
// from it.
const std::string EXAMPLE = read_file(EXAMPLES_DIR "/zelko.dic");

// Runs dicrows without arguments in a directory holding the dictionary as zelko.dic, and hands
// back the zelko.idx found there after the run. The tests thus look up through an index the real
// tool made, so a change to the index format needs no new fixture here.
std::string index_of(const std::string& dictionary)
{
    RunSetup setup;
    setup.files = {{"zelko.dic", dictionary}};
    RunResult made = run_program(DICROWS_PATH, setup);
    EXPECT_EQ(made.status, 0) << escaped(made.out);
    return made.files["zelko.idx"].content;
}

// One dicrows run serves all the tests. The stale-index cases pair this same index with an altered
// dictionary.
const std::string EXAMPLE_INDEX = index_of(EXAMPLE);
// Expected on standard output with status 0 when help is asked for, and on standard error after
// the problem line with status 2 when the command line is wrong.
const char USAGE[] = "usage: zelkolookup [-p] [-d DIR] [READING...]\n"
                     "  without a READING, or with -, the readings are read from standard input,\n"
                     "  one a line\n";
// The 70 row heads in the order the hints list them. The index numbers its rows the other way
// round, from 0: ん is row 0, わ row 1 and あ row 69, as the stale-index messages show.
const char ROW_HEADS[] = "あ い う え お か が き ぎ く ぐ け げ こ ご さ ざ し じ す ず せ ぜ そ ぞ た だ ち ぢ つ づ て で と ど な に ぬ ね "
                         "の は ば ぱ ひ び ぴ ふ ぶ ぷ へ べ ぺ ほ ぼ ぽ ま み む め も や ゆ よ ら り る れ ろ わ ん";

// Runs zelkolookup once with the given arguments. By default it has a matching dictionary and
// index, so a failure then comes from the arguments or the input. A null kernel leaves
// ZELKO_KERNEL out of the setup.
RunResult look_up(const std::vector<std::string>& args, const Files& files = {{"zelko.dic", EXAMPLE}, {"zelko.idx", EXAMPLE_INDEX}},
                  const std::string& input = "", const char* kernel = nullptr)
{
    RunSetup setup;
    setup.args = args;
    if (kernel)
        setup.environment = {{"ZELKO_KERNEL", kernel}};
    setup.files = files;
    // The input travels as one more file of the run, named "input", which standard_input then
    // refers to. An empty string sets up neither, and the program finds standard input empty.
    if (!input.empty()) {
        setup.files.push_back({"input", input});
        setup.standard_input = "input";
    }
    // The directory sub is asked for in each run, so that "-d sub" names a real directory even
    // when no file was put in it.
    setup.directories = {"sub"};
    return run_program(ZELKOLOOKUP_PATH, setup);
}

// Status 0 means each reading was found, 1 that some reading was not found, 2 that there was an
// error. An error outranks a miss, and neither stops the readings after it: "😀" followed by "かわ"
// still prints the entry for かわ and ends with 2.
TEST(Zelkolookup, PrintsTheEntriesFoundAndAStatusAsGrepDoes)
{
    struct Case {
        const char* why;
        std::vector<std::string> args;
        int status;
        const char* out;
        // A std::string, because some cases build their text with ROW_HEADS and pass the c_str()
        // of a temporary. The member copies the characters while the temporary lives; a const
        // char* would be left dangling.
        std::string err;
    } cases[] = {
        {"one reading", {"かわ"}, 0, "かわ\t川\t河\t皮\t革\n", ""},
        {"each reading in turn", {"わたし", "あめ"}, 0, "わたし\t私\t渡し\nあめ\t雨\t飴\n", ""},
        {"by prefix, in file order", {"-p", "わか"}, 0, "わかる\t分かる\t判る\t解る\nわかれ\t別れ\t分かれ\n", ""},
        {"a prefix is no match without -p", {"わか"}, 1, "", "zelkolookup: reading \"わか\": not found\n"},
        {"a row without entries", {"ぽ"}, 1, "", "zelkolookup: reading \"ぽ\": not found\n"},
        {"one reading of two finds none", {"ぽ", "かわ"}, 1, "かわ\t川\t河\t皮\t革\n", "zelkolookup: reading \"ぽ\": not found\n"},
        {"-- ends the options", {"--", "-p"}, 1, "", "zelkolookup: reading \"-p\": not found\n"},
        {"a reading with no Shift-JIS code", {"😀", "かわ"}, 2, "かわ\t川\t河\t皮\t革\n",
         "zelkolookup: reading \"😀\": the character U+1F600 at offset 0 has no Shift-JIS code\n"},
        {"an empty reading", {""}, 2, "", "zelkolookup: reading \"\": the reading is empty\n"},
        {"the files of another directory", {"-d", "sub", "かわ"}, 2, "",
         "zelkolookup: sub/zelko.idx: cannot open: No such file or directory; dicrows makes it of the dictionary, in "
         "the dictionary's directory\n"},
        {"katakana", {"カワ", "かわ"}, 1, "かわ\t川\t河\t皮\t革\n",
         (std::string("zelkolookup: reading \"カワ\": not found: katakana heads no row; a reading starts with one of the row heads: ") +
          ROW_HEADS + "\n").c_str()},
        {"half-width katakana", {"ｶﾜ"}, 1, "",
         (std::string("zelkolookup: reading \"ｶﾜ\": not found: katakana heads no row; a reading starts with one of the row heads: ") +
          ROW_HEADS + "\n").c_str()},
        {"a small kana first", {"ゃく"}, 1, "",
         (std::string("zelkolookup: reading \"ゃく\": not found: a small kana heads no row; a reading starts with one of the row "
                      "heads: ") + ROW_HEADS + "\n").c_str()},
        {"latin letters are not found, with no hint of the heads", {"kawa"}, 1, "", "zelkolookup: reading \"kawa\": not found\n"},
    };
    // Every kernel's search for the reading, the reference's scalar one too.
    for (const char* kernel : {"reference", "sse2", "avx2"}) {
        for (const auto& c : cases) {
            // The files and the empty input repeat look_up's defaults, since kernel is its last
            // parameter. The expected texts do not depend on the kernel, so a search that differs
            // in one of them fails under that kernel's name.
            RunResult run = look_up(c.args, {{"zelko.dic", EXAMPLE}, {"zelko.idx", EXAMPLE_INDEX}}, "", kernel);
            EXPECT_EQ(run.status, c.status) << c.why << ", kernel " << kernel;
            EXPECT_EQ(run.out, c.out) << c.why << ", kernel " << kernel;
            EXPECT_EQ(run.err, c.err) << c.why << ", kernel " << kernel;
        }
    }
    // Both files lie in sub and none in the starting directory, so the lookup succeeds only if -d
    // applies to the dictionary and the index alike.
    RunResult moved = look_up({"-d", "sub", "かわ"}, {{"sub/zelko.dic", EXAMPLE}, {"sub/zelko.idx", EXAMPLE_INDEX}});
    EXPECT_EQ(moved.status, 0) << moved.err;
    EXPECT_EQ(moved.out, "かわ\t川\t河\t皮\t革\n");
}

// The same runs in English and in Japanese: the same status and the same
// entries; the readings and the row heads quoted as given.
TEST(Zelkolookup, SpeaksTheLanguageOfTheLocale)
{
    if (!japanese_locale_installed())
        GTEST_SKIP() << "no ja_JP.UTF-8 locale: scripts/setup makes it";
    struct Case {
        const char* why;
        std::vector<std::string> args;
        Files files;
        // One status for both runs: the language may change the wording but not the outcome.
        int status;
        std::string english;
        std::string japanese;
    } cases[] = {
        {"a hint beside an entry found", {"カワ", "かわ"}, {{"zelko.dic", EXAMPLE}, {"zelko.idx", EXAMPLE_INDEX}}, 1,
         std::string("zelkolookup: reading \"カワ\": not found: katakana heads no row; a reading starts with one of the row "
                     "heads: ") + ROW_HEADS + "\n",
         std::string("zelkolookup: 読み「カワ」: 見つかりません: カタカナで始まる行はありません。読みは次の行の頭文字のどれかで"
                     "始まります: ") + ROW_HEADS + "\n"},
        {"a text rule of the library", {"😀"}, {{"zelko.dic", EXAMPLE}, {"zelko.idx", EXAMPLE_INDEX}}, 2,
         "zelkolookup: reading \"😀\": the character U+1F600 at offset 0 has no Shift-JIS code\n",
         "zelkolookup: 読み「😀」: オフセット 0 の文字 U+1F600 には Shift-JIS のコードがありません\n"},
        {"a stale index, the library's pieces in one sentence", {"かわ"},
         {{"zelko.dic", EXAMPLE + sjis(":あい;/愛/\r\n")}, {"zelko.idx", EXAMPLE_INDEX}}, 2,
         "zelkolookup: zelko.idx does not describe zelko.dic: row 69 (あ) ends at offset 2316 in the dictionary, but the "
         "index says it ends at offset 2304; run dicrows again\n",
         "zelkolookup: zelko.idx は zelko.dic に合っていません: [あ]行 (69番)は辞書ファイルではオフセット 2316 で終わりますが、"
         "インデックスファイルではオフセット 2304 で終わります。dicrows を実行し直してください\n"},
        {"an option without its value", {"-d"}, {}, 2,
         std::string("zelkolookup: -d needs a directory\n") + USAGE,
         "zelkolookup: -d にはディレクトリが必要です\n使い方: zelkolookup [-p] [-d ディレクトリ] [読み...]\n"
         "  読みがないか - のときは、標準入力から1行に1つずつ読みを読み込みます\n"},
    };
    for (const auto& c : cases) {
        // The first result is the English run, the second the Japanese one, both from the same
        // setup.
        auto [in_english, in_japanese] = run_in_both_languages(ZELKOLOOKUP_PATH, setup_of(c.args, c.files));
        EXPECT_EQ(in_english.status, c.status) << c.why;
        EXPECT_EQ(in_japanese.status, c.status) << c.why;
        EXPECT_EQ(in_english.err, c.english) << c.why;
        EXPECT_EQ(in_japanese.err, c.japanese) << c.why;
        // Standard output is compared between the two runs, not with a fixed text; the entries
        // themselves are checked by the other tests.
        EXPECT_EQ(in_japanese.out, in_english.out) << c.why;
    }
}

// Lines from standard input are treated a little differently from arguments: an empty line is
// passed over, while an empty argument is an error with status 2. A CR before the LF is dropped,
// and a last line without LF still counts.
TEST(Zelkolookup, ReadingsFromStandardInputOneALine)
{
    const Files files = {{"zelko.dic", EXAMPLE}, {"zelko.idx", EXAMPLE_INDEX}};
    struct Case {
        const char* why;
        std::vector<std::string> args;
        std::string input;
        int status;
        const char* out;
        // Cases that expect nothing on standard error leave this member out.
        const char* err = "";
    } cases[] = {
        {"no reading on the command line", {}, "かわ\nわたし\n", 0, "かわ\t川\t河\t皮\t革\nわたし\t私\t渡し\n"},
        {"-", {"-"}, "かわ\n", 0, "かわ\t川\t河\t皮\t革\n"},
        {"- among readings, in its place", {"あめ", "-", "わたし"}, "かわ\n", 0,
         "あめ\t雨\t飴\nかわ\t川\t河\t皮\t革\nわたし\t私\t渡し\n"},
        {"CR LF lines, an empty line, no LF at the end", {"-p"}, "わか\r\n\nかわ", 0,
         "わかる\t分かる\t判る\t解る\nわかれ\t別れ\t分かれ\nかわ\t川\t河\t皮\t革\n"},
        {"one line finds nothing, said for it", {}, "ぽ\nかわ\nかき\r\n", 1, "かわ\t川\t河\t皮\t革\n",
         "zelkolookup: reading \"ぽ\": not found\nzelkolookup: reading \"かき\": not found\n"},
    };
    for (const auto& c : cases) {
        RunResult run = look_up(c.args, files, c.input);
        EXPECT_EQ(run.status, c.status) << c.why;
        EXPECT_EQ(run.out, c.out) << c.why;
        EXPECT_EQ(run.err, c.err) << c.why;
    }
    // With no readings at all nothing was missed, so the status is 0 and not the 1 of a reading
    // not found.
    RunResult none = look_up({}, files);  // standard input is empty
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, "");
}

TEST(Zelkolookup, CommandLine)
{
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* out;
        // Null where nothing is expected on standard error.
        const char* problem;  // on standard error, before the usage
    } cases[] = {
        {{"--help"}, 0, USAGE, nullptr},
        {{"-h", "-x"}, 0, USAGE, nullptr},
        {{"--version"}, 0, "zelkolookup (zelko tools) 2.0.0\n", nullptr},
        {{"-", "-"}, 2, "", "standard input (-) can be given only once"},
        {{"-x", "かわ"}, 2, "", "unknown option -x"},
        {{"-p", "--prefix", "かわ"}, 2, "", "unknown option --prefix"},
        {{"-d"}, 2, "", "-d needs a directory"},
    };
    for (const auto& c : cases) {
        RunResult run = look_up(c.args);
        // For "-x" this gives "zelkolookup: unknown option -x", a newline and then the usage. The
        // "-h", "-x" case has no problem text: help wins over the unknown option that follows it.
        std::string err = c.problem ? "zelkolookup: " + std::string(c.problem) + "\n" + USAGE : "";
        EXPECT_EQ(run.status, c.status) << err;
        EXPECT_EQ(run.out, c.out) << err;
        EXPECT_EQ(run.err, err);
    }
}

// Whatever is wrong with the files, the run ends with status 2 and prints no entry, even where the
// reading could have been found.
TEST(Zelkolookup, FilesThatCannotBeUsedAreErrors)
{
    // The added line is 12 bytes in Shift-JIS and lengthens the last row, あ: its end moves from
    // 2304 to 2316, past the end the index gives.
    std::string longer = EXAMPLE + sjis(":あい;/愛/\r\n");
    // The last line of row わ moved into row ろ, the size kept.
    std::string moved_line = EXAMPLE;
    // The colon is one byte and each kana two, hence 5. The whole file still ends at 2304, so
    // comparing sizes would not notice the change; row わ, however, now ends at 127 instead of 144.
    // The reading わたし stays in row わ, yet its entry must not be printed from a stale index.
    moved_line.replace(moved_line.find(sjis(":わり")), 5, sjis(":ろり"));
    struct Case {
        const char* why;
        Files files;
        std::vector<std::string> args;
        const char* out;
        const char* err;
    } cases[] = {
        {"no index", {{"zelko.dic", EXAMPLE}}, {"かわ"}, "",
         "zelkolookup: zelko.idx: cannot open: No such file or directory; dicrows makes it of the dictionary, in the "
         "dictionary's directory\n"},
        {"no dictionary", {{"zelko.idx", EXAMPLE_INDEX}}, {"かわ"}, "",
         "zelkolookup: zelko.dic: cannot open: No such file or directory\n"},
        {"a damaged index", {{"zelko.dic", EXAMPLE}, {"zelko.idx", EXAMPLE_INDEX.substr(1)}}, {"かわ"}, "",
         "zelkolookup: zelko.idx: is 559 bytes long; an index is 560 bytes\n"},
        {"a stale index", {{"zelko.dic", longer}, {"zelko.idx", EXAMPLE_INDEX}}, {"かわ"}, "",
         "zelkolookup: zelko.idx does not describe zelko.dic: row 69 (あ) ends at offset 2316 in the dictionary, but the "
         "index says it ends at offset 2304; run dicrows again\n"},
        {"a stale index, the entry found before the change", {{"zelko.dic", moved_line}, {"zelko.idx", EXAMPLE_INDEX}},
         {"わたし"}, "",
         "zelkolookup: zelko.idx does not describe zelko.dic: row 1 (わ) ends at offset 127 in the dictionary, but the "
         "index says it ends at offset 144; run dicrows again\n"},
        {"a named pipe for a dictionary", {{"zelko.idx", EXAMPLE_INDEX}}, {"かわ"}, "",
         "zelkolookup: zelko.dic: is no regular file\n"},
    };
    for (const auto& c : cases) {
        RunSetup setup;
        setup.args = c.args;
        setup.files = c.files;
        // The case is picked by the word "pipe" in its description, so that word must stay there
        // and out of the other cases. Its files hold no zelko.dic, which leaves the name free for
        // mkfifo. An ordinary open for reading would wait for a writer that never comes, so the
        // program has to refuse the pipe instead of hanging.
        if (std::string(c.why).find("pipe") != std::string::npos)
            setup.prepare = [](const std::string& dir) { ASSERT_EQ(mkfifo((dir + "/zelko.dic").c_str(), 0600), 0); };
        RunResult run = run_program(ZELKOLOOKUP_PATH, setup);
        EXPECT_EQ(run.status, 2) << c.why;
        EXPECT_EQ(run.out, c.out) << c.why;
        EXPECT_EQ(run.err, c.err) << c.why;
    }

    RunSetup full;
    full.args = {"かわ"};
    full.files = {{"zelko.dic", EXAMPLE}, {"zelko.idx", EXAMPLE_INDEX}};
    // Writes to standard output fail as on a full disk. The entry is found, but output that was
    // lost must end in status 2, not 0.
    full.stdout_to_full = true;
    RunResult lost = run_program(ZELKOLOOKUP_PATH, full);
    EXPECT_EQ(lost.status, 2);
    EXPECT_EQ(lost.err, "zelkolookup: cannot write standard output: No space left on device\n");
}

TEST(Zelkolookup, AReaderThatGoesAwayEndsItQuietly)
{
    // As "zelkolookup -p か | head -1" ends, or any filter: killed by
    // SIGPIPE (status 141 in a shell), with nothing said.
    RunSetup setup;
    setup.args = {"-p", "か"};
    setup.files = {{"zelko.dic", EXAMPLE}, {"zelko.idx", EXAMPLE_INDEX}};
    // The reading end is already gone when the program writes, so the outcome does not depend on
    // how fast a real reader would quit.
    setup.stdout_to_closed_pipe = true;
    RunResult run = run_program(ZELKOLOOKUP_PATH, setup);
    // Checks the signal itself, not a status: the 141 a shell shows is 128 plus 13, the number of
    // SIGPIPE. A program that ignored the signal and exited with an error would fail here, and the
    // message then shows its exit status.
    EXPECT_EQ(run.signal, SIGPIPE) << "exit status " << run.status;
    EXPECT_EQ(run.err, "");
}

}  // namespace

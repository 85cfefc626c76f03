// End-to-end tests of dicrows: each runs the built program in a fresh
// directory and looks at its console bytes, its status and the files left.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "dicrows_expected.h"
#include "test_support.h"

namespace {

const std::string DICROWS = DICROWS_PATH;

// A dictionary line as stored, from its UTF-8 text.
std::string entry(const std::string& text)
{
    return sjis(text) + "\r\n";
}

// Entry lines of one row, as long as lines may be, totalling exactly bytes
// (at least 9, the shortest line of a row).
std::string row_lines(int row, std::int64_t bytes)
{
    std::string start = sjis(":" + head(row) + ";/");
    std::string lines;
    while (bytes > 0) {
        std::int64_t length = bytes <= 1023 ? bytes : bytes - 1023 >= 9 ? 1023 : bytes - 9;
        lines += start + std::string(static_cast<std::size_t>(length - 8), 'x') + "/\r\n";
        bytes -= length;
    }
    return lines;
}

const std::string CREATED = crlf(sjis("\nDICROWS: インデックスファイル [zelko.idx] が正常に作成されました。\n"));

// The three-line report of a bad entry line, the line shown as stored.
std::string entry_report(long line_number, const std::string& line, const std::string& detail)
{
    return crlf(sjis("*****エントリーの書式が不正です。*****************\n") + "[Line:" +
                std::to_string(line_number) + "]" + line + "\n" + sjis(detail));
}

// One index record: SS, EB, SN and RB, 16 bits each, low byte first.
std::string record(unsigned ss, unsigned eb, unsigned sn, unsigned rb)
{
    std::string bytes;
    for (unsigned field : {ss, eb, sn, rb}) {
        bytes += static_cast<char>(field & 0xFF);
        bytes += static_cast<char>(field >> 8);
    }
    return bytes;
}

std::string times(int count, const std::string& text)
{
    std::string all;
    for (int i = 0; i < count; ++i)
        all += text;
    return all;
}

// An index that some earlier run left: a failed run must not touch it.
const std::string OLD_INDEX = times(70, record(1, 2, 1, 3));

// Bytes shown one console line to a line, so that a failure shows a diff.
std::string shown(const std::string& bytes)
{
    std::string lines = escaped(bytes);
    for (std::size_t at = 0; (at = lines.find("\\x0D\\x0A", at)) != std::string::npos; at += 9)
        lines.insert(at + 8, "\n");
    return lines;
}

using Names = std::vector<std::string>;

Names names(const RunResult& run)
{
    Names found;
    for (const auto& [name, file] : run.files)
        found.push_back(name);
    return found;
}

std::string index_of(const RunResult& run)
{
    auto found = run.files.find("zelko.idx");
    return found == run.files.end() ? "(none)" : escaped(found->second.content);
}

void expect_console(const RunResult& run, int status, const std::string& out, const std::string& why)
{
    EXPECT_EQ(run.status, status) << why;
    EXPECT_EQ(shown(run.out), shown(out)) << why;
    EXPECT_EQ(run.err, "") << why;
}

RunResult run_dicrows(const std::string& dictionary, std::vector<std::string> args = {})
{
    RunSetup setup;
    setup.args = std::move(args);
    setup.files = {{"zelko.dic", dictionary}};
    return run_program(DICROWS, setup);
}

// Entries of the rows わ, か and あ.
const std::string WA = entry(":わたし;/私/渡し/") + entry(":わかる;/分かる/判る/");
const std::string KA = entry(":かわ;/川/河/皮/");
const std::string A = entry(":あめ;/雨/飴/") + entry(":あ;/");  // a line without words is an entry
const std::string THREE_ROWS = WA + KA + A;

std::string three_rows_index()
{
    unsigned wa = static_cast<unsigned>(WA.size());
    unsigned ka = wa + static_cast<unsigned>(KA.size());
    unsigned all = static_cast<unsigned>(THREE_ROWS.size());
    return escaped(record(0, 0, 0, 0) + record(0, 0, 0, wa) + times(62, record(0, 0, 0, 0)) + record(0, 0, 0, ka) +
                   times(4, record(0, 0, 0, 0)) + record(0, 0, 0, all));
}

TEST(Dicrows, WritesTheIndexAndWarnsOfMissingRows)
{
    struct Case {
        const char* why;
        std::string dictionary;
    } cases[] = {
        {"plain end of file", THREE_ROWS},
        {"Ctrl-Z ends the input", THREE_ROWS + "\x1A" + entry(":ん;/x/")},
        {"a partial line before Ctrl-Z is dropped", THREE_ROWS + sjis(":あい;") + "\x1A"},
    };
    for (const auto& c : cases) {
        RunResult run = run_dicrows(c.dictionary);
        expect_console(run, 0, missing(2, 63) + missing(65, 68) + CREATED, c.why);
        EXPECT_EQ(names(run), (Names{"zelko.dic", "zelko.idx"})) << c.why;
        EXPECT_EQ(index_of(run), three_rows_index()) << c.why;
    }
}

TEST(Dicrows, DictionaryWithoutEntriesGivesAnEmptyIndex)
{
    struct Case {
        const char* why;
        std::string dictionary;
    } cases[] = {
        {"empty file", ""},
        {"Ctrl-Z first", "\x1A" + THREE_ROWS},
    };
    for (const auto& c : cases) {
        RunResult run = run_dicrows(c.dictionary);
        expect_console(run, 0, missing(1, 69) + CREATED, c.why);
        EXPECT_EQ(index_of(run), escaped(std::string(560, '\0'))) << c.why;
    }
}

TEST(Dicrows, ReportShowsEveryRow)
{
    // Rows ん 0-4000, わ 4000-4200, ろ 4200-8200, れ 8200-8300; the rest are
    // empty at 8300, 108 bytes into block 2.
    std::string dictionary = row_lines(0, 4000) + row_lines(1, 200) + row_lines(2, 4000) + row_lines(3, 100);
    std::string report = report_line(0, 0, 0, 0, 4000, 4000) + report_line(1, 4000, 0, 1, 104, 200) +
                         report_line(2, 104, 1, 1, 8, 4000) + report_line(3, 8, 2, 0, 108, 100);
    for (int row = 4; row < 70; ++row)
        report += report_line(row, 108, 2, 0, 0, 0);
    std::string index = record(0, 0, 0, 4000) + record(0, 1, 1, 104) + record(1, 2, 1, 8) + record(2, 2, 0, 108) +
                        times(66, record(2, 2, 0, 0));

    for (const auto& args : {Names{"-m"}, Names{"-m", "-x"}}) {  // arguments after the first are ignored
        RunResult run = run_dicrows(dictionary, args);
        expect_console(run, 0, missing(4, 69) + report + "\r\n" + CREATED, args.back());
        EXPECT_EQ(index_of(run), escaped(index)) << args.back();
    }
}

TEST(Dicrows, RowOfExactly16383BytesIsAccepted)
{
    RunResult run = run_dicrows(row_lines(0, 16383) + entry(":ろ;/x/"));
    expect_console(run, 0, missing(1, 1) + missing(3, 69) + CREATED, "");
    EXPECT_EQ(index_of(run), escaped(record(0, 3, 3, 4095) + record(3, 3, 0, 0) + record(3, 4, 1, 8) +
                                     times(67, record(4, 4, 0, 0))));
}

TEST(Dicrows, RejectsOptionsOtherThanM)
{
    for (const char* option : {"-M", "m", "-mm", ""}) {
        RunSetup setup;
        setup.args = {option, "-m"};
        setup.files = {{"zelko.dic", THREE_ROWS}, {"zelko.idx", OLD_INDEX}};
        RunResult run = run_program(DICROWS, setup);
        expect_console(run, 1, "Illegal Option: " + std::string(option) + "\r\nUSAGE: dicrows [-m]\r\n", option);
        EXPECT_EQ(index_of(run), escaped(OLD_INDEX)) << option;
    }
}

TEST(Dicrows, BadEntryEndsTheRunAndKeepsTheOldIndex)
{
    const std::string overflow = crlf(sjis("\n*************エラー（エントリー数オーバーフロー）**************\n\n")) +
                                 report_line(0, 0, 0, 4, 0, 16384) + "\r\n" +
                                 crlf(sjis("*****[ん]行のエントリー数が[1バイト]オーバーフローしました*****\n"));
    struct Case {
        const char* why;
        std::string dictionary;
        std::string out;
    } cases[] = {
        {"katakana first", WA + entry(":アイ;/愛/"),
         entry_report(2, entry(":アイ;/愛/"), "*****不正な文字[ア]で始まるエントリーがあります。***\n")},
        // the row key is refused whatever rows came before
        {"katakana after the last row", A + entry(":アメ;/飴/"),
         missing(1, 68) + entry_report(2, entry(":アメ;/飴/"), "*****不正な文字[ア]で始まるエントリーがあります。***\n")},
        {"kanji first", entry(":漢字;/漢字/"),
         entry_report(0, entry(":漢字;/漢字/"), "*****不正な文字[漢]で始まるエントリーがあります。***\n")},
        {"small kana first", entry(":ぁ;/x/"),
         entry_report(0, entry(":ぁ;/x/"), "*****不正な文字[ぁ]で始まるエントリーがあります。***\n")},
        {"を is no row", entry(":を;/x/"),
         entry_report(0, entry(":を;/x/"), "*****不正な文字[を]で始まるエントリーがあります。***\n")},
        // the key is then the ";" and the "/"
        {"empty header-text", entry(":;/x/"),
         entry_report(0, entry(":;/x/"), "*****不正な文字[;/]で始まるエントリーがあります。***\n")},
        {"a row going back", entry(":ようい;/用意/") + entry(":りす;/栗鼠/"),
         missing(1, 6) + crlf(sjis("*****エントリーの並びが不正です。*****************\n") + "[Line:1]" +
                              entry(":りす;/栗鼠/") + "\n")},
        {"empty word", WA + entry(":あい;/愛//藍/"),
         entry_report(2, entry(":あい;/愛//藍/"), "*****エントリー内に空文字列「//」があります。*****\n")},
        {"last line without line break", WA + sjis(":わに;/鰐/"),
         entry_report(2, sjis(":わに;/鰐/"), "*****エントリーの行末で改行されていません。*******\n")},
        {"row of 16384 bytes, next row follows", row_lines(0, 16384) + entry(":わ;/x/"), overflow},
        // the overflow ends the run before the skipped rows are reported
        {"row of 16384 bytes, rows skipped", row_lines(0, 16384) + entry(":あ;/x/"), overflow},
    };
    for (const auto& c : cases) {
        RunSetup setup;
        setup.args = {"-m"};
        setup.files = {{"zelko.dic", c.dictionary}, {"zelko.idx", OLD_INDEX}};
        RunResult run = run_program(DICROWS, setup);
        expect_console(run, 1, c.out, c.why);
        EXPECT_EQ(names(run), (Names{"zelko.dic", "zelko.idx"})) << c.why;
        EXPECT_EQ(index_of(run), escaped(OLD_INDEX)) << c.why;
    }
}

TEST(Dicrows, DictionaryThatCannotBeRead)
{
    const std::string cannot_open = crlf(sjis("*****辞書ファイル[zelko.dic] が開けません。*****************\n"));
    struct Case {
        const char* why;
        std::function<void(const std::string&)> make_dictionary;
        std::string out;
        Names left;
    } cases[] = {
        {"missing", [](const std::string&) {}, cannot_open, {"zelko.idx"}},
        {"a directory", [](const std::string& dir) { mkdir((dir + "/zelko.dic").c_str(), 0755); }, cannot_open,
         {"zelko.dic", "zelko.idx"}},
        // opens, but reading at offset 0 of its own memory fails
        {"read error", [](const std::string& dir) { symlink("/proc/self/mem", (dir + "/zelko.dic").c_str()); },
         crlf(sjis("*****辞書ファイル[zelko.dic] が読み込めません。*****************\n")), {"zelko.dic", "zelko.idx"}},
    };
    for (const auto& c : cases) {
        RunSetup setup;
        setup.files = {{"zelko.idx", OLD_INDEX}};
        setup.prepare = c.make_dictionary;
        RunResult run = run_program(DICROWS, setup);
        expect_console(run, 1, c.out, c.why);
        EXPECT_EQ(names(run), c.left) << c.why;
        EXPECT_EQ(index_of(run), escaped(OLD_INDEX)) << c.why;
    }
}

TEST(Dicrows, IndexThatCannotBeWrittenLeavesTheOldOneAndNoTemporaryFile)
{
    // The warnings of missing rows come before the index is written, the
    // report only after it.
    const std::string warnings = missing(2, 63) + missing(65, 68);
    const std::string cannot_write = crlf(sjis("*****インデックスファイル[zelko.idx] に書き込めません。***\n"));
    struct Case {
        const char* why;
        void (*spoil)(RunSetup&);  // what stands in the way of the index
        std::string left;          // the index afterwards, escaped; "" for the directory
        std::string out;
    } cases[] = {
        {"read-only directory", [](RunSetup& s) { s.read_only_directory = true; }, escaped(OLD_INDEX),
         warnings + crlf(sjis("*****インデックスファイル[zelko.idx] が開けません。***\n"))},
        {"file size limit", [](RunSetup& s) { s.file_size_limit = 100; }, escaped(OLD_INDEX), warnings + cannot_write},
        // the limit's signal would kill the run halfway through the write
        {"file size limit, signal not ignored",
         [](RunSetup& s) {
             s.file_size_limit = 100;
             s.ignore_size_signal = false;
         },
         escaped(OLD_INDEX), warnings + cannot_write},
        {"index is a directory", [](RunSetup& s) { s.files.pop_back(); s.directories = {"zelko.idx"}; }, "",
         warnings + cannot_write},
    };
    for (const auto& c : cases) {
        RunSetup setup;
        setup.args = {"-m"};
        setup.files = {{"zelko.dic", THREE_ROWS}, {"zelko.idx", OLD_INDEX}};
        c.spoil(setup);
        RunResult run = run_program(DICROWS, setup);
        expect_console(run, 1, c.out, c.why);
        EXPECT_EQ(names(run), (Names{"zelko.dic", "zelko.idx"})) << c.why;
        EXPECT_EQ(run.files["zelko.idx"].is_directory, c.left.empty()) << c.why;
        EXPECT_EQ(index_of(run), c.left) << c.why;
    }
}

TEST(Dicrows, NewIndexGetsTheModeOfANewFile)
{
    struct Case {
        mode_t umask;
        bool old_index;  // replaces one of mode 0600
        mode_t mode;
    } cases[] = {
        {022, false, 0644},
        {027, false, 0640},
        {0, false, 0666},
        {022, true, 0644},
    };
    for (const auto& c : cases) {
        RunSetup setup;
        setup.umask = c.umask;
        setup.files = {{"zelko.dic", THREE_ROWS}};
        if (c.old_index)
            setup.prepare = [](const std::string& dir) {
                std::string path = dir + "/zelko.idx";
                std::FILE* old = std::fopen(path.c_str(), "wb");
                std::fclose(old);
                chmod(path.c_str(), 0600);
            };
        RunResult run = run_program(DICROWS, setup);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(names(run), (Names{"zelko.dic", "zelko.idx"}));
        EXPECT_EQ(run.files["zelko.idx"].mode, c.mode) << std::oct << c.umask;
    }
}

TEST(Dicrows, UnwritableStandardOutputFailsButTheIndexIsWritten)
{
    RunSetup setup;
    setup.args = {"-m"};
    setup.files = {{"zelko.dic", THREE_ROWS}};
    setup.stdout_to_full = true;
    RunResult run = run_program(DICROWS, setup);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(index_of(run), three_rows_index());
}

// A dictionary of one ん row with exactly bytes of entry lines, written in
// pieces. Being the last row it is
// exempt from the row limit, and the rows after it are reported missing
// only at the end of the input.
void write_large_dictionary(const std::string& dir, std::int64_t bytes)
{
    const std::string piece = row_lines(0, 1025 * 1023);  // 1025 lines of the longest length
    std::FILE* file = std::fopen((dir + "/zelko.dic").c_str(), "wb");
    for (; bytes >= 2 * static_cast<std::int64_t>(piece.size()); bytes -= static_cast<std::int64_t>(piece.size()))
        std::fwrite(piece.data(), 1, piece.size(), file);
    std::string rest = row_lines(0, bytes);
    std::fwrite(rest.data(), 1, rest.size(), file);
    std::fclose(file);
}

TEST(Dicrows, IndexDescribesAtMost65536Blocks)
{
    struct Case {
        const char* why;
        std::int64_t size;
        int status;
        std::string out;
        std::string index;
    } cases[] = {
        {"one byte less than 65536 blocks", 268435455, 0, missing(1, 69) + CREATED,
         escaped(record(0, 65535, 65535, 4095) + times(69, record(65535, 65535, 0, 0)))},
        // no warnings, no index
        {"65536 blocks", 268435456, 1, crlf(sjis("*****辞書ファイル[zelko.dic] が大きすぎます。*****************\n")),
         escaped(OLD_INDEX)},
    };
    for (const auto& c : cases) {
        RunSetup setup;
        setup.files = {{"zelko.idx", OLD_INDEX}};
        setup.prepare = [&](const std::string& dir) { write_large_dictionary(dir, c.size); };
        RunResult run = run_program(DICROWS, setup);
        expect_console(run, c.status, c.out, c.why);
        EXPECT_EQ(names(run), (Names{"zelko.dic", "zelko.idx"})) << c.why;
        EXPECT_EQ(run.files["zelko.dic"].size, static_cast<std::size_t>(c.size)) << c.why;
        EXPECT_EQ(index_of(run), c.index) << c.why;
    }
}

}  // namespace

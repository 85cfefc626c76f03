// End-to-end tests of dicrows: each runs the built program in a fresh
// directory and looks at its console bytes, its status and the files left.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "dicrows_expected.h"
#include "index_test_support.h"
#include "test_support.h"

namespace {

// Most of the tests run this binary. The signal test runs the dynamically linked twin, because a
// library can be preloaded only into a program that the dynamic linker starts.
const std::string DICROWS = DICROWS_PATH;
const std::string DICROWS_PRELOADABLE = DICROWS_PRELOADABLE_PATH;  // the same, linked dynamically

// A dictionary line as stored, from its UTF-8 text.
std::string entry(const std::string& text)
{
    // The line break is added here after the conversion, so the texts passed in carry none. A test
    // that needs an unterminated line calls sjis directly instead.
    return sjis(text) + "\r\n";
}

// Entry lines of one row, as long as lines may be, totalling exactly bytes
// (at least 9, the shortest line of a row).
std::string row_lines(int row, std::int64_t bytes)
{
    // These are 5 bytes in Shift_JIS: the colon, a two-byte kana, the semicolon and the slash.
    // With the closing slash, CR and LF a line has 8 bytes besides its filler, hence the length -
    // 8 below.
    std::string start = sjis(":" + head(row) + ";/");
    std::string lines;
    while (bytes > 0) {
        // A full line of 1023 bytes is taken only if what remains after it can still form a line
        // of at least 9 bytes. For 1025 bytes a full line would leave 2, so the lines become 1016
        // and 9 instead.
        std::int64_t length = bytes <= 1023 ? bytes : bytes - 1023 >= 9 ? 1023 : bytes - 9;
        // With a length of 9 the filler is a single x. A length of 8 would give an empty word,
        // which dicrows refuses, and less than 8 would wrap around to a huge size in the cast, so
        // callers must keep to the minimum.
        lines += start + std::string(static_cast<std::size_t>(length - 8), 'x') + "/\r\n";
        bytes -= length;
    }
    return lines;
}

// The success message is the last output of a run that replaced the index. Expected outputs
// therefore append it after the warnings and, with -m, after the report and its blank line.
const std::string CREATED = crlf(sjis("\nDICROWS: インデックスファイル [zelko.idx] が正常に作成されました。\n"));

// One index record: SS, EB, SN and RB.
std::string record(unsigned ss, unsigned eb, unsigned sn, unsigned rb)
{
    return index_bytes({{ss, eb, sn, rb}});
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
    // The escaped form of CR LF is eight characters long, so the newline goes in at at + 8. The
    // step of 9 then passes both the escape and the inserted newline, and the search does not find
    // the same pair again.
    for (std::size_t at = 0; (at = lines.find("\\x0D\\x0A", at)) != std::string::npos; at += 9)
        lines.insert(at + 8, "\n");
    return lines;
}

using Names = std::vector<std::string>;

// The files are kept in a map, so the names come out sorted. Expected lists have to be written in
// that byte order or the comparison fails.
Names names(const RunResult& run)
{
    Names found;
    for (const auto& [name, file] : run.files)
        found.push_back(name);
    return found;
}

// A missing index gives "(none)", which differs from the empty string of an index that exists but
// has no content. The test with a directory at zelko.idx relies on that difference.
std::string index_of(const RunResult& run)
{
    auto found = run.files.find("zelko.idx");
    return found == run.files.end() ? "(none)" : escaped(found->second.content);
}

// Uses EXPECT rather than ASSERT, so that a wrong status still shows the output that goes with it.
// Standard error must be empty in failing runs too, since dicrows prints its error messages on
// standard output.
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
// The rows run backwards through the kana, from ん as row 0 and わ as row 1 to か as row 64 and あ as
// row 69. The three parts must be joined in this order, because a row that goes back is an error.
const std::string KA = entry(":かわ;/川/河/皮/");
const std::string A = entry(":あめ;/雨/飴/") + entry(":あ;/");  // a line without words is an entry
const std::string THREE_ROWS = WA + KA + A;

// Builds the 70 expected records from the sizes of the parts. The rows end at bytes 42, 60 and 82,
// all within block 0, so only RB differs from zero. An empty row has an RB of 0, not the offset
// reached so far.
std::string three_rows_index()
{
    unsigned wa = static_cast<unsigned>(WA.size());
    unsigned ka = wa + static_cast<unsigned>(KA.size());
    unsigned all = static_cast<unsigned>(THREE_ROWS.size());
    // Row 0 is empty, row 1 is わ, 62 empty rows are 2 to 63, row 64 is か, four empty rows are 65
    // to 68, and row 69 is あ. That makes 70 records.
    return escaped(record(0, 0, 0, 0) + record(0, 0, 0, wa) + times(62, record(0, 0, 0, 0)) + record(0, 0, 0, ka) +
                   times(4, record(0, 0, 0, 0)) + record(0, 0, 0, all));
}

// The three dictionaries must give identical results. An entry for ん after the Ctrl-Z would be a
// row going back if it were read, so the second case also fails visibly when the input does not
// end there.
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
        // Row 0 is empty as well but gets no warning. The warnings cover the gaps between わ and か
        // and between か and あ.
        expect_console(run, 0, missing(2, 63) + missing(65, 68) + CREATED, c.why);
        EXPECT_EQ(names(run), (Names{"zelko.dic", "zelko.idx"})) << c.why;
        EXPECT_EQ(index_of(run), three_rows_index()) << c.why;
    }
}

// No entries is not an error: the run succeeds, warns of rows 1 to 69 and still writes a full
// index. Its 560 zero bytes are 70 records of 8 bytes each.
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
    // The numbers after the row are the offset in its first block, that block, the count of block
    // boundaries crossed, the offset at its end and its size in bytes. Row 2 starts at 4200, so it
    // shows 104, 1, 1, 8 and 4000.
    std::string report = report_line(0, 0, 0, 0, 4000, 4000) + report_line(1, 4000, 0, 1, 104, 200) +
                         report_line(2, 104, 1, 1, 8, 4000) + report_line(3, 8, 2, 0, 108, 100);
    for (int row = 4; row < 70; ++row)
        report += report_line(row, 108, 2, 0, 0, 0);
    // SS is the block a row starts in, EB the block it ends in, SN is EB minus SS, and RB the
    // offset of its end within EB. The empty rows repeat block 2 in SS and EB, with SN and RB at
    // 0.
    std::string index = record(0, 0, 0, 4000) + record(0, 1, 1, 104) + record(1, 2, 1, 8) + record(2, 2, 0, 108) +
                        times(66, record(2, 2, 0, 0));

    for (const auto& args : {Names{"-m"}, Names{"-m", "-x"}}) {  // arguments after the first are ignored
        RunResult run = run_dicrows(dictionary, args);
        expect_console(run, 0, missing(4, 69) + report + "\r\n" + CREATED, args.back());
        EXPECT_EQ(index_of(run), escaped(index)) << args.back();
    }
}

// 16383 bytes is the largest size accepted for a row that another row follows. It ends at 3 * 4096
// + 4095, the last byte offset of block 3. The 9-byte entry of ろ then ends at 16392, which is 8
// bytes into block 4.
TEST(Dicrows, RowOfExactly16383BytesIsAccepted)
{
    RunResult run = run_dicrows(row_lines(0, 16383) + entry(":ろ;/x/"));
    expect_console(run, 0, missing(1, 1) + missing(3, 69) + CREATED, "");
    EXPECT_EQ(index_of(run), escaped(record(0, 3, 3, 4095) + record(3, 3, 0, 0) + record(3, 4, 1, 8) +
                                     times(67, record(4, 4, 0, 0))));
}

// Only the first argument is examined, so a valid -m after it does not help. The output has no
// missing-row warnings, which shows that the option is refused before the dictionary is worked
// through. An empty argument counts as a wrong option, not as none.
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

// Each dictionary has one fault, and the number in the expected message is the count of lines
// before the faulty one, starting from 0. After the two lines of WA or A it is therefore 2. The
// runs use -m, yet the usual report must not appear when an entry is refused.
TEST(Dicrows, BadEntryEndsTheRunAndKeepsTheOldIndex)
{
    // 16384 bytes is 4 * 4096 + 0, so the report line shows four blocks crossed and an end offset
    // of 0, and the excess over 16383 is 1 byte. The overflow is the one failure here that prints
    // a report line, and only for the row concerned.
    const std::string overflow = crlf(sjis("\n*************エラー（エントリー数オーバーフロー）**************\n\n")) +
                                 report_line(0, 0, 0, 4, 0, 16384) + "\r\n" +
                                 crlf(sjis("*****[ん]行のエントリー数が[1バイト]オーバーフローしました*****\n"));
    struct Case {
        const char* why;
        std::string dictionary;
        std::string out;
    } cases[] = {
        {"katakana first", WA + entry(":アイ;/愛/"),
         fatal_report(2, entry(":アイ;/愛/"), "*****不正な文字[ア]で始まるエントリーがあります。***\n")},
        // the row key is refused whatever rows came before
        {"katakana after the last row", A + entry(":アメ;/飴/"),
         missing(1, 68) + fatal_report(2, entry(":アメ;/飴/"), "*****不正な文字[ア]で始まるエントリーがあります。***\n")},
        {"kanji first", entry(":漢字;/漢字/"),
         fatal_report(0, entry(":漢字;/漢字/"), "*****不正な文字[漢]で始まるエントリーがあります。***\n")},
        {"small kana first", entry(":ぁ;/x/"),
         fatal_report(0, entry(":ぁ;/x/"), "*****不正な文字[ぁ]で始まるエントリーがあります。***\n")},
        {"を is no row", entry(":を;/x/"),
         fatal_report(0, entry(":を;/x/"), "*****不正な文字[を]で始まるエントリーがあります。***\n")},
        // the key is then the ";" and the "/"
        {"empty header-text", entry(":;/x/"),
         fatal_report(0, entry(":;/x/"), "*****不正な文字[;/]で始まるエントリーがあります。***\n")},
        {"a row going back", entry(":ようい;/用意/") + entry(":りす;/栗鼠/"),
         missing(1, 6) + crlf(sjis("*****エントリーの並びが不正です。*****************\n") + "[Line:1]" +
                              entry(":りす;/栗鼠/") + "\n")},
        {"empty word", WA + entry(":あい;/愛//藍/"),
         fatal_report(2, entry(":あい;/愛//藍/"), "*****エントリー内に空文字列「//」があります。*****\n")},
        {"last line without line break", WA + sjis(":わに;/鰐/"),
         fatal_report(2, sjis(":わに;/鰐/"), "*****エントリーの行末で改行されていません。*******\n")},
        {"row of 16384 bytes, next row follows", row_lines(0, 16384) + entry(":わ;/x/"), overflow},
        // the overflow ends the run before the skipped rows are reported
        {"row of 16384 bytes, rows skipped", row_lines(0, 16384) + entry(":あ;/x/"), overflow},
    };
    for (const auto& c : cases) {
        RunSetup setup;
        // With the report requested, a run that carried on after the error would show up as
        // additional output.
        setup.args = {"-m"};
        setup.files = {{"zelko.dic", c.dictionary}, {"zelko.idx", OLD_INDEX}};
        RunResult run = run_program(DICROWS, setup);
        expect_console(run, 1, c.out, c.why);
        EXPECT_EQ(names(run), (Names{"zelko.dic", "zelko.idx"})) << c.why;
        EXPECT_EQ(index_of(run), escaped(OLD_INDEX)) << c.why;
    }
}

// The dictionary fails before any row is known, so no missing-row warnings are expected. Failing
// to open it and failing to read it have different messages.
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
        // The harness places only the old index. The dictionary, if there is one, comes from the
        // prepare callback, since a directory or a link cannot be given as plain file content.
        RunSetup setup;
        setup.files = {{"zelko.idx", OLD_INDEX}};
        setup.prepare = c.make_dictionary;
        RunResult run = run_program(DICROWS, setup);
        expect_console(run, 1, c.out, c.why);
        EXPECT_EQ(names(run), c.left) << c.why;
        EXPECT_EQ(index_of(run), escaped(OLD_INDEX)) << c.why;
    }
}

// Whatever stops the replacement, the run must end with status 1, keep what stood at zelko.idx and
// leave no other file. The limit of 100 bytes is below the 560 of an index, so the write fails
// partway.
TEST(Dicrows, IndexThatCannotBeWrittenLeavesTheOldOneAndNoTemporaryFile)
{
    // The warnings of missing rows come before the index is written, the
    // report only after it.
    const std::string warnings = missing(2, 63) + missing(65, 68);
    // Kept apart from the message for an index that cannot be opened. The read-only directory
    // gives that other one, because no new file can be created there, while the remaining cases
    // get as far as writing or replacing.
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
             // With the signal at its default action, exceeding the limit would terminate the
             // process unless the program deals with it itself. The expected result is the same
             // ordinary failure as in the case above.
             s.ignore_size_signal = false;
         },
         escaped(OLD_INDEX), warnings + cannot_write},
        {"index is a directory", [](RunSetup& s) { s.files.pop_back(); s.directories = {"zelko.idx"}; }, "",
         warnings + cannot_write},
    };
    for (const auto& c : cases) {
        RunSetup setup;
        setup.args = {"-m"};
        // The index must stay the last element, because the directory case removes it with
        // pop_back before putting a directory in its place.
        setup.files = {{"zelko.dic", THREE_ROWS}, {"zelko.idx", OLD_INDEX}};
        c.spoil(setup);
        RunResult run = run_program(DICROWS, setup);
        expect_console(run, 1, c.out, c.why);
        // The names are compared before run.files is indexed, since operator[] adds an empty entry
        // for a name that is not there and would hide a missing file.
        EXPECT_EQ(names(run), (Names{"zelko.dic", "zelko.idx"})) << c.why;
        EXPECT_EQ(run.files["zelko.idx"].is_directory, c.left.empty()) << c.why;
        EXPECT_EQ(index_of(run), c.left) << c.why;
    }
}

// Without an old index the mode is 0666 less the umask, so 027 gives 0640. With an old index its
// mode is taken over exactly, whatever the umask says.
TEST(Dicrows, NewIndexGetsTheOldModeAndGroupOrThoseOfANewFile)
{
    struct Case {
        mode_t umask;
        // Zero doubles as the marker for no old index, so an old index of mode 0000 cannot be
        // expressed in this table.
        mode_t old_mode;  // of an old index; 0 for none
        mode_t mode;
    } cases[] = {
        {022, 0, 0644},
        {027, 0, 0640},
        {0, 0, 0666},
        {022, 0600, 0600},
        {022, 0640, 0640},
        {077, 0666, 0666},  // the umask does not narrow the old bits
    };
    for (const auto& c : cases) {
        RunSetup setup;
        setup.umask = c.umask;
        setup.files = {{"zelko.dic", THREE_ROWS}};
        if (c.old_mode != 0)
            setup.prepare = [&c](const std::string& dir) {
                std::string path = dir + "/zelko.idx";
                std::FILE* old = std::fopen(path.c_str(), "wb");
                std::fclose(old);
                // The mode is set with chmod because the one fopen creates depends on the umask of
                // the test process, while chmod applies the bits as given.
                chmod(path.c_str(), c.old_mode);
                // root may give it a group of its own; anyone else keeps theirs
                if (chown(path.c_str(), static_cast<uid_t>(-1), 4321) != 0) {
                }
            };
        RunResult run = run_program(DICROWS, setup);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(names(run), (Names{"zelko.dic", "zelko.idx"}));
        EXPECT_EQ(run.files["zelko.idx"].mode, c.mode) << std::oct << c.umask << " " << c.old_mode;
        // The group is checked only for root, who can give the old file group 4321. For anyone
        // else the chown above may have failed, and its failure is ignored there.
        if (c.old_mode != 0 && geteuid() == 0) {
            EXPECT_EQ(run.files["zelko.idx"].group, 4321u) << std::oct << c.old_mode;
        }
    }
}

// Makes a link at name in dir that names names.
void link_at(const std::string& dir, const std::string& name, const std::string& names)
{
    // The target is stored as given and need not exist; a relative one is resolved from the
    // directory of the link, not from dir. A failed ASSERT returns only from this helper, so the
    // calling test goes on.
    ASSERT_EQ(symlink(names.c_str(), (dir + "/" + name).c_str()), 0) << name;
}

// A file at name in dir holding bytes, of mode 0644 and owned by owner.
void file_at(const std::string& dir, const std::string& name, const std::string& bytes, uid_t owner = 0)
{
    std::string path = dir + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << name;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    // Only root can give files away, so for other users the owner argument has no effect and the
    // file stays theirs. The owner's number serves as the group too.
    if (geteuid() == 0) {
        ASSERT_EQ(chown(path.c_str(), owner, owner), 0) << name;
    }
}

// The identity that files get when the program, run as an ordinary user, is to own them.
const uid_t NOBODY = 65534;
// File type bits as in st_mode under S_IFMT, for comparison with the type recorded for each file
// left.
const mode_t REGULAR = S_IFREG;
const mode_t LINK = S_IFLNK;

// In every case the links must survive unchanged, and the file at their end must hold the new
// index. Renaming a temporary file onto zelko.idx itself would replace the link by a regular file
// and leave the old target stale.
TEST(Dicrows, IndexIsWrittenWhereItsSymbolicLinksLead)
{
    struct Case {
        const char* why;
        void (*make)(const std::string& dir);  // the links and the old index they lead to
        std::string written;                   // where the new index lands
        Names left;                            // every name afterwards: no temporary file anywhere
        bool read_only = false;                // the links' directory is read-only to the program
    } cases[] = {
        {"relative",
         [](const std::string& dir) {
             mkdir((dir + "/shared").c_str(), 0755);
             file_at(dir, "shared/real.idx", OLD_INDEX);
             link_at(dir, "zelko.idx", "shared/real.idx");
         },
         "shared/real.idx", {"shared", "shared/real.idx", "zelko.dic", "zelko.idx"}},
        {"absolute",
         [](const std::string& dir) {
             mkdir((dir + "/shared").c_str(), 0755);
             file_at(dir, "shared/real.idx", OLD_INDEX);
             link_at(dir, "zelko.idx", dir + "/shared/real.idx");
         },
         "shared/real.idx", {"shared", "shared/real.idx", "zelko.dic", "zelko.idx"}},
        {"a chain, each link read from its own directory",
         [](const std::string& dir) {
             mkdir((dir + "/shared").c_str(), 0755);
             mkdir((dir + "/links").c_str(), 0755);
             file_at(dir, "shared/real.idx", OLD_INDEX);
             // The second link starts with ../, which leads to shared only when taken from links/.
             // Resolved from the directory of the first link it would point outside the test
             // directory.
             link_at(dir, "zelko.idx", "links/next");
             link_at(dir, "links/next", "../shared/real.idx");
         },
         "shared/real.idx", {"links", "links/next", "shared", "shared/real.idx", "zelko.dic", "zelko.idx"}},
        {"dangling: the file it names is made",
         [](const std::string& dir) {
             mkdir((dir + "/shared").c_str(), 0755);
             link_at(dir, "zelko.idx", "shared/new.idx");
         },
         "shared/new.idx", {"shared", "shared/new.idx", "zelko.dic", "zelko.idx"}},
        // the temporary file is made beside the file replaced, not beside the link
        {"the link's directory is read-only",
         [](const std::string& dir) {
             mkdir((dir + "/shared").c_str(), 0755);
             if (geteuid() == 0) {
                 // The program needs write permission in shared to create its temporary file
                 // there, while the directory of the link denies it. Without root there is no
                 // change of user, and shared already belongs to the right one.
                 ASSERT_EQ(chown((dir + "/shared").c_str(), NOBODY, NOBODY), 0);
             }
             file_at(dir, "shared/real.idx", OLD_INDEX, NOBODY);
             link_at(dir, "zelko.idx", "shared/real.idx");
         },
         "shared/real.idx", {"shared", "shared/real.idx", "zelko.dic", "zelko.idx"}, true},
    };
    for (const auto& c : cases) {
        std::string link;  // zelko.idx's link as made
        RunSetup setup;
        setup.files = {{"zelko.dic", THREE_ROWS}};
        setup.read_only_directory = c.read_only;
        // The target is read back here because the absolute case contains the name of the fresh
        // directory, which is known only once the callback runs.
        setup.prepare = [&](const std::string& dir) {
            c.make(dir);
            char target[4096];
            ssize_t length = readlink((dir + "/zelko.idx").c_str(), target, sizeof target);
            // readlink adds no terminating zero and returns the length, or -1 on failure. A
            // failure leaves an empty string, which cannot match the link expected later.
            link.assign(target, static_cast<std::size_t>(length > 0 ? length : 0));
        };
        RunResult run = run_program(DICROWS, setup);
        expect_console(run, 0, missing(2, 63) + missing(65, 68) + CREATED, c.why);
        EXPECT_EQ(names(run), c.left) << c.why;
        EXPECT_EQ(run.files["zelko.idx"].type, LINK) << c.why;
        EXPECT_EQ(run.files["zelko.idx"].link_target, link) << c.why;
        EXPECT_EQ(escaped(run.files[c.written].content), three_rows_index()) << c.why;
        EXPECT_EQ(run.files[c.written].type, REGULAR) << c.why;
    }
}

// Renaming over a file needs write permission on its directory, not on the file, so the kernel
// would let this user replace even a 0444 index. The program has to refuse by itself, and the
// first case shows that it does not refuse too much.
TEST(Dicrows, IndexThatThisUserMayNotWriteIsLeftAlone)
{
    // The run is an ordinary user's, in a directory of its own: root may write any file.
    struct Case {
        const char* why;
        void (*make)(const std::string& dir);  // what stands at zelko.idx
        bool refused;
        Names left;
    } cases[] = {
        {"a file it may write is replaced", [](const std::string& dir) { file_at(dir, "zelko.idx", OLD_INDEX, NOBODY); },
         false, {"zelko.dic", "zelko.idx"}},
        {"write-protected (0444)",
         [](const std::string& dir) {
             file_at(dir, "zelko.idx", OLD_INDEX, NOBODY);
             chmod((dir + "/zelko.idx").c_str(), 0444);
         },
         true, {"zelko.dic", "zelko.idx"}},
        {"a link to a write-protected file",
         [](const std::string& dir) {
             file_at(dir, "locked.idx", OLD_INDEX, NOBODY);
             chmod((dir + "/locked.idx").c_str(), 0444);
             link_at(dir, "zelko.idx", "locked.idx");
         },
         true, {"locked.idx", "zelko.dic", "zelko.idx"}},
        // these two it may write, but they are no regular files
        {"a named pipe",
         [](const std::string& dir) {
             // Created without permissions and then opened up by chmod, so that the umask cannot
             // take away write permission. A refusal then has to come from the file type.
             ASSERT_EQ(mkfifo((dir + "/zelko.idx").c_str(), 0), 0);
             chmod((dir + "/zelko.idx").c_str(), 0666);
         },
         true, {"zelko.dic", "zelko.idx"}},
        {"a link to a directory",
         [](const std::string& dir) {
             mkdir((dir + "/sub").c_str(), 0);
             chmod((dir + "/sub").c_str(), 0777);
             link_at(dir, "zelko.idx", "sub");
         },
         true, {"sub", "zelko.dic", "zelko.idx"}},
        {"a link to itself", [](const std::string& dir) { link_at(dir, "zelko.idx", "zelko.idx"); }, true,
         {"zelko.dic", "zelko.idx"}},
    };
    const std::string warnings = missing(2, 63) + missing(65, 68);
    for (const auto& c : cases) {
        RunSetup setup;
        setup.files = {{"zelko.dic", THREE_ROWS}};
        setup.ordinary_user = true;
        mode_t type = 0;  // zelko.idx as made
        setup.prepare = [&](const std::string& dir) {
            if (geteuid() == 0) {
                // The run's user owns the directory and could create a temporary file in it, so a
                // refusal must be caused by what stands at zelko.idx.
                ASSERT_EQ(chown(dir.c_str(), NOBODY, NOBODY), 0);
            }
            c.make(dir);
            struct stat info;
            // lstat describes the link itself. stat would report the type of the target and would
            // fail on the link that leads to itself.
            lstat((dir + "/zelko.idx").c_str(), &info);
            type = info.st_mode & S_IFMT;
        };
        RunResult run = run_program(DICROWS, setup);
        expect_console(run, c.refused ? 1 : 0,
                       warnings + (c.refused ? crlf(sjis("*****インデックスファイル[zelko.idx] が開けません。***\n")) : CREATED),
                       c.why);
        EXPECT_EQ(names(run), c.left) << c.why;
        EXPECT_EQ(run.files["zelko.idx"].type, c.refused ? type : REGULAR) << c.why;
        for (const auto& [name, file] : run.files) {
            if (name != "zelko.dic" && file.type == REGULAR) {
                // Covers the index under whichever name it has, zelko.idx or locked.idx. The pipe,
                // the directory and the links are not regular and are skipped.
                EXPECT_EQ(escaped(file.content), c.refused ? escaped(OLD_INDEX) : three_rows_index()) << c.why;
            }
        }
        // Of the refused cases only the write-protected file is regular at zelko.idx itself. Its
        // mode must still be 0444, so the program may not have loosened it on the way.
        if (c.refused && type == REGULAR) {
            EXPECT_EQ(run.files["zelko.idx"].mode, 0444u) << c.why;
        }
    }
}

// This is the Linux rule for protected symbolic links: in a directory that is both sticky and
// world-writable, a link is followed only if it belongs to the user following it or to the owner
// of the directory. The cases change one of these conditions at a time.
TEST(Dicrows, LinkIsFollowedOnlyWhereTheKernelWouldFollowIt)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root, to give links to other users";
    // The index lies in shared/, the program's own; the links' owners and the
    // modes of their directories vary.
    struct Case {
        const char* why;
        mode_t mode;      // of the directory holding zelko.idx
        uid_t owner;      // of zelko.idx, a link to shared/real.idx
        bool via_public;  // zelko.idx leads first to public/next, a link of user 1234 in a sticky,
                          // world-writable directory of root's
        bool followed;
    } cases[] = {
        {"its own link in a sticky, world-writable directory", 01777, NOBODY, false, true},
        {"a link of the directory's owner there", 01777, 0, false, true},
        {"another user's link there", 01777, 1234, false, false},
        {"another user's link in a directory that is not sticky", 0777, 1234, false, true},
        {"another user's link in a directory that is not world-writable", 01755, 1234, false, true},
        {"the second link of a chain is checked too", 0755, NOBODY, true, false},
    };
    for (const auto& c : cases) {
        RunSetup setup;
        setup.files = {{"zelko.dic", THREE_ROWS}};
        setup.ordinary_user = true;
        setup.prepare = [&c](const std::string& dir) {
            mkdir((dir + "/shared").c_str(), 0755);
            // The target's directory belongs to the run's user, so replacing the index works
            // whenever the links are followed, and the mode of the outer directory matters only
            // for the link check.
            ASSERT_EQ(chown((dir + "/shared").c_str(), NOBODY, NOBODY), 0);
            file_at(dir, "shared/real.idx", OLD_INDEX, NOBODY);
            if (c.via_public) {
                mkdir((dir + "/public").c_str(), 0);
                // mkdir's mode is narrowed by the umask, which would normally remove the
                // world-writable bit the case depends on, so chmod sets the full mode afterwards.
                chmod((dir + "/public").c_str(), 01777);
                link_at(dir, "public/next", "../shared/real.idx");
                ASSERT_EQ(lchown((dir + "/public/next").c_str(), 1234, 1234), 0);
            }
            link_at(dir, "zelko.idx", c.via_public ? "public/next" : "shared/real.idx");
            // lchown changes the link itself. chown would follow it and change the owner of the
            // index instead, leaving the link with root.
            ASSERT_EQ(lchown((dir + "/zelko.idx").c_str(), c.owner, c.owner), 0);
            chmod(dir.c_str(), c.mode);
        };
        RunResult run = run_program(DICROWS, setup);
        expect_console(run, c.followed ? 0 : 1,
                       missing(2, 63) + missing(65, 68) +
                           (c.followed ? CREATED : crlf(sjis("*****インデックスファイル[zelko.idx] が開けません。***\n"))),
                       c.why);
        EXPECT_EQ(run.files["zelko.idx"].link_target, c.via_public ? "public/next" : "shared/real.idx") << c.why;
        EXPECT_EQ(escaped(run.files["shared/real.idx"].content), c.followed ? three_rows_index() : escaped(OLD_INDEX))
            << c.why;
        Names left = {"shared", "shared/real.idx", "zelko.dic", "zelko.idx"};  // no temporary file
        // Inserted at the front to keep the list sorted, as "public" comes before "shared".
        if (c.via_public)
            left.insert(left.begin(), {"public", "public/next"});
        EXPECT_EQ(names(run), left) << c.why;
    }
}

// While the sync is held, the temporary file exists and the old index is still in place. A signal
// then must remove the temporary file and still end the process as that signal does, which callers
// see as death by signal rather than an exit status.
TEST(Dicrows, SignalDuringTheReplacementEndsTheRunAndLeavesTheOldIndex)
{
    struct Case {
        const char* why;
        // The zero case is the control: it shows that holding the sync does not by itself prevent
        // the replacement.
        int signal;  // sent while the new index is being synced; 0 for none
    } cases[] = {
        {"interrupt", SIGINT},
        {"terminate", SIGTERM},
        {"hang up", SIGHUP},
        {"no signal: the held sync goes on to replace the index", 0},
    };
    for (const auto& c : cases) {
        RunSetup setup;
        setup.files = {{"zelko.dic", THREE_ROWS}, {"zelko.idx", OLD_INDEX}};
        setup.stop_in_fsync = true;
        setup.signal_in_fsync = c.signal;
        RunResult run = run_program(DICROWS_PRELOADABLE, setup);
        EXPECT_EQ(run.signal, c.signal) << c.why;
        // A run ended by a signal has no exit status, and the harness reports -1 for it.
        EXPECT_EQ(run.status, c.signal != 0 ? -1 : 0) << c.why;
        EXPECT_EQ(names(run), (Names{"zelko.dic", "zelko.idx"})) << c.why;
        EXPECT_EQ(index_of(run), c.signal != 0 ? escaped(OLD_INDEX) : three_rows_index()) << c.why;
    }
}

// The temporary name is predictable, made of the process number and a counter, so something may
// already stand there. The run must pass over it, use another name and succeed, leaving the
// planted entry and anything it points to as they were.
TEST(Dicrows, FilesPlantedAtTheTemporaryNameAreNeitherFollowedNorOverwritten)
{
    struct Case {
        const char* why;
        void (*plant)(const std::string& name);  // at the first temporary name the run tries
        mode_t type;                             // what stands there afterwards
        std::string held;                        // a file's content, a link's target
    } cases[] = {
        {"a file", [](const std::string& name) { file_at(".", name, "planted"); }, REGULAR, "planted"},
        {"a link to a file", [](const std::string& name) { link_at(".", name, "victim"); }, LINK, "victim"},
        // the name is free, so an open that follows the link would make it
        {"a dangling link", [](const std::string& name) { link_at(".", name, "made-through-link"); }, LINK,
         "made-through-link"},
    };
    for (const auto& c : cases) {
        RunSetup setup;
        setup.files = {{"zelko.dic", THREE_ROWS}, {"zelko.idx", OLD_INDEX}, {"victim", "victim"}};
        // The name contains the process number, which exists only once the process does, so the
        // planting is done in this callback before the program starts. The paths are relative to
        // the current directory, which must be that of the run.
        setup.before_start = [&c](pid_t program) { c.plant("zelko.idx." + std::to_string(program) + "-0.tmp"); };
        RunResult run = run_program(DICROWS, setup);
        std::string planted = "zelko.idx." + std::to_string(run.pid) + "-0.tmp";
        expect_console(run, 0, missing(2, 63) + missing(65, 68) + CREATED, c.why);
        // The planted name sorts after zelko.idx, its own prefix. The list also shows that
        // made-through-link was not created and that the temporary file really used is gone.
        EXPECT_EQ(names(run), (Names{"victim", "zelko.dic", "zelko.idx", planted})) << c.why;
        EXPECT_EQ(index_of(run), three_rows_index()) << c.why;
        EXPECT_EQ(run.files["victim"].content, "victim") << c.why;
        const FileLeft& left = run.files[planted];
        EXPECT_EQ(left.type, c.type) << c.why;
        EXPECT_EQ(c.type == REGULAR ? left.content : left.link_target, c.held) << c.why;
    }
}

// Lost output has to show in the status, but it must not cost the index, even though the warnings
// are printed before the index is written. Status 1 on the closed pipe also means that SIGPIPE did
// not end the run.
TEST(Dicrows, UnwritableStandardOutputFailsButTheIndexIsWritten)
{
    for (bool closed_pipe : {false, true}) {  // /dev/full, or a pipe that nobody reads
        RunSetup setup;
        setup.args = {"-m"};
        setup.files = {{"zelko.dic", THREE_ROWS}};
        setup.stdout_to_full = !closed_pipe;
        setup.stdout_to_closed_pipe = closed_pipe;
        RunResult run = run_program(DICROWS, setup);
        EXPECT_EQ(run.status, 1) << closed_pipe;
        EXPECT_EQ(run.err, "") << closed_pipe;
        EXPECT_EQ(index_of(run), three_rows_index()) << closed_pipe;
    }
}

// A dictionary of one ん row with exactly bytes of entry lines, written in
// pieces. Being the last row it is
// exempt from the row limit, and the rows after it are reported missing
// only at the end of the input.
void write_large_dictionary(const std::string& dir, std::int64_t bytes)
{
    const std::string piece = row_lines(0, 1025 * 1023);  // 1025 lines of the longest length
    std::FILE* file = std::fopen((dir + "/zelko.dic").c_str(), "wb");
    // The loop stops while between one and two pieces remain, so the rest is never too short for a
    // valid line. For 268435455 bytes it writes 255 pieces of 1048575 and leaves 1048830, and only
    // about a piece at a time is held in memory.
    for (; bytes >= 2 * static_cast<std::int64_t>(piece.size()); bytes -= static_cast<std::int64_t>(piece.size()))
        std::fwrite(piece.data(), 1, piece.size(), file);
    std::string rest = row_lines(0, bytes);
    std::fwrite(rest.data(), 1, rest.size(), file);
    std::fclose(file);
}

// 65536 blocks of 4096 bytes are 268435456 bytes. One byte less ends at offset 4095 of block
// 65535, the largest number a 16-bit field holds; one byte more would need block 65536.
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
        // The writing helper does not check its writes, so a full disk would leave a shorter
        // dictionary. Comparing the size makes that show up as its own failure.
        EXPECT_EQ(run.files["zelko.dic"].size, static_cast<std::size_t>(c.size)) << c.why;
        EXPECT_EQ(index_of(run), c.index) << c.why;
    }
}

}  // namespace

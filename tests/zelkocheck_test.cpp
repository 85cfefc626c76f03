// End-to-end tests of zelkocheck: each runs the built program on small
// files in a fresh directory and compares its whole report, its standard
// error and its exit status.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

// Runs the built checker on files made in memory and compares what comes back with reports written
// out in full. Case tables hold text as UTF-8; file_of turns it into Shift-JIS lines, and setup_of
// and run_program carry the files, arguments and environment to the program and return its output,
// error text, status and signal. Dictionary tests often start from every_row and then insert, move
// or damage lines, so the line numbers they expect follow from vector positions, index plus one.
// The tests share constants and helpers but no changing state, so they can run in any order.
const std::string ZELKOCHECK = ZELKOCHECK_PATH;

// The 70 row heads in dictionary order, ん first.
const std::vector<std::string> HEADS = {
    "ん", "わ", "ろ", "れ", "る", "り", "ら", "よ", "ゆ", "や", "も", "め", "む", "み", "ま", "ぽ", "ぼ", "ほ",
    "ぺ", "べ", "へ", "ぷ", "ぶ", "ふ", "ぴ", "び", "ひ", "ぱ", "ば", "は", "の", "ね", "ぬ", "に", "な", "ど",
    "と", "で", "て", "づ", "つ", "ぢ", "ち", "だ", "た", "ぞ", "そ", "ぜ", "せ", "ず", "す", "じ", "し", "ざ",
    "さ", "ご", "こ", "げ", "け", "ぐ", "く", "ぎ", "き", "が", "か", "お", "え", "う", "い", "あ",
};

// One entry for each row, so that no row is missing: lines 1 to 70.
std::vector<std::string> every_row()
{
    std::vector<std::string> lines;
    for (const auto& head : HEADS)
        lines.push_back(":" + head + ";/字/");
    return lines;
}

// Lines given as UTF-8, stored as Shift-JIS with CR LF.
std::string file_of(const std::vector<std::string>& lines, const std::string& end = "\r\n")
{
    // The line end is added after the last line too, so two results can be joined into one
    // well-formed file. A test that wants an unfinished last line, a lone LF or bytes that are not
    // Shift-JIS appends them to the result itself.
    std::string bytes;
    for (const auto& line : lines)
        bytes += sjis(line) + end;
    return bytes;
}

RunResult check(const std::vector<std::pair<std::string, std::string>>& files, std::vector<std::string> args = {})
{
    // With no arguments given, the files are named on the command line in the order they are
    // listed. A run with a truly empty command line therefore cannot be made through this helper;
    // the exit status test calls run_program directly for that.
    if (args.empty()) {
        for (const auto& file : files)
            args.push_back(file.first);
    }
    return run_program(ZELKOCHECK, setup_of(args, files));
}

// A dictionary of every row with one line put in before line `before` (from
// 1), and the report that zelkocheck gives for that line.
struct DictionaryCase {
    const char* why;
    std::string line;  // Shift-JIS bytes, without the CR LF
    // The message, the quoted line and the caret line. The summary is left out, because the test
    // adds the same one to every case.
    std::string report;
};

// Columns count Shift-JIS bytes from 1, so a kana or kanji takes two. In ":い;/字:/" the colon is
// byte 1, い 2-3, ";" 4, "/" 5 and 字 6-7, which puts the second colon at column 8.
TEST(Zelkocheck, ReportsEachProblemOfADictionaryLine)
{
    // The bytes add up as 1 for the colon, 2 for あ, 2 for ";/", 1016 of x and 1 for the last
    // slash: 1022, one above the 1021 allowed. The reported column is that of the first byte too
    // many.
    const std::string long_text = ":" + sjis("あ") + ";/" + std::string(1016, 'x') + "/";  // 1022 bytes
    // The caret follows the line as it is shown, not its bytes. In the last case the byte \x80 is
    // printed as four characters, so the error at column 7 has its caret three places further
    // right, under the tenth.
    const DictionaryCase cases[] = {
        {"a TAB anywhere", sjis(":い\tう;/字/"),
         "z.dic:5:4: error: TAB character in the entry\n:い\\x09う;/字/\n   ^\n"},
        {"no colon first", sjis("い;/字/"),
         "z.dic:5:1: error: the entry does not start with \":\"\nい;/字/\n^\n"},
        {"a colon after the first byte", sjis(":い;/字:/"),
         "z.dic:5:8: error: \":\" inside the entry; only its first byte may be \":\"\n:い;/字:/\n       ^\n"},
        {"the header does not end in ';'", sjis(":い/字/"),
         "z.dic:5:4: error: no \";\" before the first \"/\"; the header ends in \";\"\n:い/字/\n   ^\n"},
        {"a second ';'", sjis(":い;/字;/"),
         "z.dic:5:8: error: second \";\" in the entry; only the header ends in \";\"\n:い;/字;/\n       ^\n"},
        {"an empty word", sjis(":い;/字//"),
         "z.dic:5:9: error: empty word (\"//\")\n:い;/字//\n        ^\n"},
        {"no slash at the end", sjis(":い;/字/ "),
         "z.dic:5:9: error: the entry does not end in \"/\"\n:い;/字/ \n        ^\n"},
        {"no slash at all", sjis(":い"),
         "z.dic:5:4: error: no \"/\" in the entry; the words follow the header, each closed by \"/\"\n:い\n   ^\n"},
        {"a katakana row key", sjis(":ア;/字/"),
         "z.dic:5:2: error: \"ア\" heads no row; an entry starts with one of the hiragana row heads\n:ア;/字/\n ^\n"},
        {"an empty header-text: the key is \";/\"", sjis(":;/字/"),
         "z.dic:5:2: error: \";/\" heads no row; an entry starts with one of the hiragana row heads\n:;/字/\n ^\n"},
        {"an entry of row ん after row れ", sjis(":ん;/後/"),
         "z.dic:5:2: error: entry of row ん out of order, after row れ; the entries of row ん stand at line 1\n:ん;/後/\n ^\n"},
        {"a line one byte too long", long_text,
         "z.dic:5:1022: error: line of 1022 bytes; a line holds at most 1021 before its CR LF\n:あ;/" +
             std::string(1016, 'x') + "/\n" + std::string(1021, ' ') + "^\n"},
        {"a byte that is no character, shown as an escape", ":" + sjis("い") + "\x80;/x",
         "z.dic:5:7: error: the entry does not end in \"/\"\n:い\\x80;/x\n         ^\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> lines = every_row();
        std::string bytes = file_of({lines.begin(), lines.begin() + 4}) + c.line + "\r\n" +
                            file_of({lines.begin() + 4, lines.end()});
        RunResult run = check({{"z.dic", bytes}});
        // Comparing the whole output also shows that a line has one error and no second one.
        // Several cases put an entry of row い between れ and る, where it would be out of order too,
        // yet only the fault in its syntax is reported.
        EXPECT_EQ(run.out, c.report + "z.dic: 1 error, 0 warnings\n") << c.why;
        EXPECT_EQ(run.status, 1) << c.why;
        EXPECT_EQ(run.err, "") << c.why;
    }
}

// These files are given whole, not built on every_row, because the subject is the rows themselves:
// which are missing, and which line is blamed when the order can be mended in more than one way.
TEST(Zelkocheck, ReportsTheRowsOfADictionary)
{
    struct Case {
        const char* why;
        std::vector<std::string> lines;
        std::string report;
        // The expected exit status, which also steers the comparison: with 1 the report is cut
        // before the warning of missing rows, with 0 that warning is the thing tested and the
        // report is compared whole.
        int status;
    } cases[] = {
        {"rows without entries: one warning, and no error",
         {":ん;/字/", ":あ;/字/"},
         "z.dic: warning: no entries for rows わ, ろ, れ, る, り, ら, よ, ゆ, や, も, め, む, み, ま, ぽ, ぼ, ほ, ぺ, "
         "べ, へ, ぷ, ぶ, ふ, ぴ, び, ひ, ぱ, ば, は, の, ね, ぬ, に, な, ど, と, で, て, づ, つ, ぢ, ち, だ, た, ぞ, そ, "
         "ぜ, せ, ず, す, じ, し, ざ, さ, ご, こ, げ, け, ぐ, く, ぎ, き, が, か, お, え, う, い\n"
         "z.dic: 0 errors, 1 warning\n",
         0},
        {"of two ways to put the rows in order, the one that keeps a row's lines together",
         {":ん;/字/", ":わ;/字/", ":る;/字/", ":ろ;/字/", ":るい;/字/"},
         "z.dic:3:2: error: entry of row る out of order, after row わ; the entries of row る stand at line 5\n:る;/字/\n ^\n",
         1},
        {"an entry of a row that has no other: where it belongs",
         {":ん;/字/", ":わ;/字/", ":る;/字/", ":るい;/字/", ":ろ;/字/", ":り;/字/"},
         "z.dic:5:2: error: entry of row ろ out of order, after row る; row ろ belongs before line 3\n:ろ;/字/\n ^\n",
         1},
    };
    for (auto& c : cases) {
        std::string bytes = file_of(c.lines);
        RunResult run = check({{"z.dic", bytes}});
        // A copy, so that the cut below leaves run.out as it came. If the warning is not found,
        // find gives npos and substr keeps the whole report, so the comparison still works on
        // everything printed.
        std::string report = run.out;
        if (c.status == 1) {
            // The missing rows after る are warned of as well; only the error is of interest.
            report = report.substr(0, report.find("z.dic: warning:"));
        }
        EXPECT_EQ(report, c.report) << c.why;
        EXPECT_EQ(run.status, c.status) << c.why;
    }
}

TEST(Zelkocheck, ReportsARowTooLargeAtItsFirstLineAndGoesOn)
{
    // Row ん of 16 lines of 1023 bytes and one of 16: 16384 bytes, one too many.
    std::vector<std::string> lines = every_row();
    // Each long line is 1 + 2 + 2 + 1015 + 1 + 2 = 1023 bytes with its CR LF, and 16 of them make
    // 16368. The 16 bytes of the short line bring the row to 16384. The letter changes with i
    // because equal lines would be warned of as repeats.
    std::string bytes;
    for (int i = 0; i < 16; ++i)
        bytes += ":" + sjis("ん") + ";/" + std::string(1015, static_cast<char>('a' + i)) + "/\r\n";
    bytes += ":" + sjis("ん") + ";/" + std::string(8, 'x') + "/\r\n";
    // Starts at the second head, since row ん is already there in its large form. The other rows
    // follow so that none is missing and the summary can be exact.
    bytes += file_of({lines.begin() + 1, lines.end()});
    RunResult run = check({{"z.dic", bytes}});
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "z.dic:1:2: error: row ん holds 16384 bytes, 1 more than 16383 (lines 1-17); it passes the limit at line 17");
    // The last "z.dic:" in the output opens the summary. One error and no warning there means that
    // the row was reported once, not again for each later line, and that the rows after it passed.
    EXPECT_EQ(run.out.substr(run.out.rfind("z.dic:")), "z.dic: 1 error, 0 warnings\n");
    EXPECT_EQ(run.status, 1);
}

// Row head (one kana) of lines of 1023 bytes, distinct, then one of length
// bytes (CR LF included).
std::string large_row(const std::string& head, int full_lines, std::size_t length)
{
    std::string bytes;
    // The letters run from 'a' upward and the closing line uses 'z', so all lines differ while
    // full_lines is 25 or less. Equal lines would bring in warnings of repeats that the callers do
    // not expect.
    for (int i = 0; i < full_lines; ++i)
        bytes += ":" + sjis(head) + ";/" + std::string(1015, static_cast<char>('a' + i)) + "/\r\n";
    // Eight bytes are fixed: colon, two for the kana, ";/", the closing slash and CR LF. So length
    // must be above 8, or the word would be empty or the unsigned subtraction would wrap. For a
    // row of 16383 bytes the callers pass 16383 - 16 * 1023 = 15, which gives seven z.
    return bytes + ":" + sjis(head) + ";/" + std::string(length - 8, 'z') + "/\r\n";
}

// Row ん so, then one entry of every other row.
std::string large_first_row(int full_lines, std::size_t length)
{
    std::vector<std::string> lines = every_row();
    // Row ん comes from large_row, so its usual line is skipped. Its size is then exactly
    // full_lines * 1023 + length, which lets a caller set the total to the byte.
    return large_row("ん", full_lines, length) + file_of({lines.begin() + 1, lines.end()});
}

// The sizes sit on both sides of each boundary. Five percent of 16383 is 819.15, so 819 bytes of
// room (a row of 15564) still gives a note and 820 (a row of 15563) gives none; 16383 is the last
// size accepted and 16384 is an error.
TEST(Zelkocheck, NotesTheRowsNearTheirLimitAndNamesTheLineThatPassesIt)
{
    // The wording for a single row; the case with two rows spells out its own text because the
    // verb and the noun change with the number.
    const std::string ONE_NOTE = "z.dic: note: 1 row is within 5% of the limit of 16383 bytes, the bytes of room left "
                                 "after each: ";
    const std::string AT_ROOM = "; --room notes each at its first line";
    std::vector<std::string> lines = every_row();
    // Every case is run twice, with --room and without, and has one expected line for each run.
    // The last case gives row あ 16 * 1023 = 16368 bytes, only 15 below the limit that other rows
    // have, to show that the last row with entries gets no note.
    struct Case {
        const char* why;
        std::string bytes;
        std::string first_line;  // of the report with --room
        std::string last_line;   // of the report without
        int status;
    } cases[] = {
        {"16383 bytes: the limit itself, no room left", large_first_row(16, 16383 - 16 * 1023),
         "z.dic:1:2: note: row ん holds 16383 bytes, within 5% of its limit of 16383: 0 bytes of room left",
         ONE_NOTE + "ん 0" + AT_ROOM, 0},
        {"16382 bytes: one byte", large_first_row(16, 16382 - 16 * 1023),
         "z.dic:1:2: note: row ん holds 16382 bytes, within 5% of its limit of 16383: 1 byte of room left",
         ONE_NOTE + "ん 1" + AT_ROOM, 0},
        {"15564 bytes: just within 5%", large_first_row(15, 15564 - 15 * 1023),
         "z.dic:1:2: note: row ん holds 15564 bytes, within 5% of its limit of 16383: 819 bytes of room left",
         ONE_NOTE + "ん 819" + AT_ROOM, 0},
        {"two rows, in the file's order",
         large_row("ん", 15, 16000 - 15 * 1023) + large_row("わ", 15, 16300 - 15 * 1023) +
             file_of({lines.begin() + 2, lines.end()}),
         "z.dic:1:2: note: row ん holds 16000 bytes, within 5% of its limit of 16383: 383 bytes of room left",
         "z.dic: note: 2 rows are within 5% of the limit of 16383 bytes, the bytes of room left after each: ん 383, "
         "わ 83" + AT_ROOM, 0},
        {"15563 bytes: no note, nothing to report", large_first_row(15, 15563 - 15 * 1023), "", "", 0},
        {"16384 bytes: the line at which it passes", large_first_row(16, 16384 - 16 * 1023),
         "z.dic:1:2: error: row ん holds 16384 bytes, 1 more than 16383 (lines 1-17); it passes the limit at line 17",
         "z.dic: 1 error, 0 warnings", 1},
        {"the last row with entries has no limit, and no note", file_of({":ん;/字/"}) + large_row("あ", 15, 1023),
         "z.dic: warning: no entries for rows", "z.dic: 0 errors, 1 warning", 0},
    };
    for (const auto& c : cases) {
        // The arguments are given in full here, since check names the files by itself only when it
        // gets none.
        RunResult each = check({{"z.dic", c.bytes}}, {"--room", "z.dic"});
        std::string first = each.out.substr(0, each.out.find('\n'));
        // An empty first_line means that nothing at all may be printed, so the whole output is
        // compared. Otherwise only the start of the line is, which lets the case of missing rows
        // stop before the long list of their names.
        EXPECT_EQ(c.first_line.empty() ? each.out : first.substr(0, c.first_line.size()), c.first_line) << c.why;
        EXPECT_EQ(each.status, c.status) << c.why;
        RunResult together = check({{"z.dic", c.bytes}});
        // Drops the final newline, so that the search below finds the one before the last line.
        // The test for empty output keeps size() - 1 from wrapping.
        std::string last = together.out.empty() ? "" : together.out.substr(0, together.out.size() - 1);
        // When the output is a single line, rfind gives npos, and npos + 1 is 0, so the whole line
        // is kept.
        last = last.substr(last.rfind('\n') + 1);
        EXPECT_EQ(last, c.last_line) << c.why;
        EXPECT_EQ(together.status, c.status) << c.why;
        // The one note stands alone, where --room gives three lines a row.
        if (c.status == 0 && c.first_line.find("note") != std::string::npos) {
            // Without --room the rows near their limit share one line that quotes nothing, and
            // with nothing else to report there is no summary either. Comparing the whole output
            // holds both.
            EXPECT_EQ(together.out, c.last_line + "\n") << c.why;
        }
    }
}

TEST(Zelkocheck, WarnsOfRepeatsThatDicrowsAccepts)
{
    // Lines put in after the line of row か (65): from line 66 on. The
    // lines after the first of a row are those the fast path proves.
    struct Case {
        const char* why;
        std::vector<std::string> lines;
        // The whole output for the case. In the case of the long entry the word stands first at
        // byte 8 and again at byte 24, sixteen bytes apart, so the two cannot both lie in one
        // block of sixteen.
        std::string report;
    } cases[] = {
        {"an entry line twice in its row", {":かい;/貝/", ":かき;/柿/", ":かい;/貝/"},
         "z.dic:68:1: warning: the same entry line as line 66\n:かい;/貝/\n^\n"
         "z.dic: 0 errors, 1 warning\n"},
        {"a word twice in its entry", {":かい;/貝/介/貝/"},
         "z.dic:66:14: warning: word 3 \"貝\" is the same as word 1 of the entry\n:かい;/貝/介/貝/\n             ^\n"
         "z.dic: 0 errors, 1 warning\n"},
        {"a word twice in an entry longer than a vector's sixteen bytes", {":かい;/貝殻/介/甲斐/櫂/貝殻/"},
         "z.dic:66:24: warning: word 5 \"貝殻\" is the same as word 1 of the entry\n:かい;/貝殻/介/甲斐/櫂/貝殻/\n"
         "                       ^\nz.dic: 0 errors, 1 warning\n"},
        {"a reading back on a line not next to its last: a note", {":かい;/貝/", ":かき;/柿/", ":かい;/介/"},
         "z.dic:68:2: note: reading \"かい\" also on line 66, not next to this one; the entries of a reading usually "
         "stand together\n:かい;/介/\n ^\n"},
        {"a reading on lines next to each other, and a word in two entries: nothing",
         {":かい;/貝/", ":かい;/介/", ":かき;/貝/"}, ""},
        {"the words of line 65 under another reading: nothing", {":かい;/字/"}, ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> lines = every_row();
        lines.insert(lines.begin() + 65, c.lines.begin(), c.lines.end());
        // Both ways through the pass: line by line, and proven by the fast
        // path, whose words are read with each kernel's loops, the
        // reference's scalar ones too.
        for (const char* fast : {"on", "off"}) {
            for (const char* kernel : {"reference", "sse2", "avx2"}) {
                // The environment chooses the way through the program, and each case runs in all
                // six combinations against the same expected text. A difference between two of
                // them is thus a failure even if the report looks reasonable.
                RunSetup setup = setup_of({"z.dic"}, {{"z.dic", file_of(lines)}});
                setup.environment = {{"ZELKO_FAST_PATH", fast}, {"ZELKO_KERNEL", kernel}};
                RunResult run = run_program(ZELKOCHECK, setup);
                EXPECT_EQ(run.out, c.report) << c.why << ", fast path " << fast << ", kernel " << kernel;
                EXPECT_EQ(run.status, 0) << c.why;
            }
        }
    }
}

TEST(Zelkocheck, FindsRepeatsFarApartInALargeLastRow)
{
    // After the 70 rows, 140000 entries of row あ, each of a reading of its
    // own ("あ" and four kana that count them), from line 71 on; three of
    // them made slips long after the first 8192 of the row, and one after
    // the 131072 entries of a row that are compared (the row's first entry
    // is on line 70, so from line 131142 on), which only the note names.
    const std::vector<std::string> kana = {"い", "う", "え", "お", "か", "き", "く", "け", "こ", "さ",
                                           "し", "す", "せ", "そ", "た", "ち", "つ", "て", "と", "な"};
    // Writes n in base 20 with one kana for each digit, lowest digit first. Four digits count to
    // 160000, above the 140000 entries needed, so no two readings are equal: reading(20) has the
    // digits 0, 1, 0, 0 and is あいういい. Since n is taken by value, dividing it leaves the caller's
    // counter alone.
    auto reading = [&](int n) {
        std::string text = "あ";
        for (int digit = 0; digit < 4; ++digit, n /= 20)
            text += kana[static_cast<std::size_t>(n % 20)];
        return text;
    };
    // Row あ comes last in the order, so it can grow this large without an error for its size, and
    // adding to the end keeps every line in its place.
    std::vector<std::string> lines = every_row();
    for (int n = 0; n < 140000; ++n)
        lines.push_back(":" + reading(n) + ";/字/");
    lines[70 + 30000] = lines[70 + 10];                        // line 30071 repeats line 81
    lines[70 + 35000] = ":" + reading(20) + ";/時/";           // line 35071 takes line 91's reading
    lines[70 + 39000] = ":" + reading(39000) + ";/字/時/字/";  // line 39071 repeats a word
    lines[70 + 135000] = lines[70 + 10];                       // line 135071 too, not compared
    std::string expected = "z.dic:30071:1: warning: the same entry line as line 81\n:" + reading(10) + ";/字/\n^\n" +
                           "z.dic:35071:2: note: reading \"" + reading(20) +
                           "\" also on line 91, not next to this one; the entries of a reading usually stand "
                           "together\n:" +
                           reading(20) + ";/時/\n ^\n" +
                           "z.dic:39071:20: warning: word 3 \"字\" is the same as word 1 of the entry\n:" +
                           reading(39000) + ";/字/時/字/\n                   ^\n" +
                           "z.dic:131142:1: note: row あ: this entry and those after it are not compared for "
                           "repeats; the first 131072 entries of a row are\n:" +
                           reading(131071) + ";/字/\n^\n" + "z.dic: 0 errors, 2 warnings\n";
    // The repeats lie far from their first lines, so both ways through the program have to
    // remember early entries for a long time; they must give the same report to the byte.
    for (const char* fast : {"on", "off"}) {
        RunSetup setup = setup_of({"z.dic"}, {{"z.dic", file_of(lines)}});
        setup.environment = {{"ZELKO_FAST_PATH", fast}};
        RunResult run = run_program(ZELKOCHECK, setup);
        EXPECT_EQ(run.out, expected) << "fast path " << fast;
        EXPECT_EQ(run.status, 0) << "fast path " << fast;
    }
}

// Three entries for each row: lines 3k+1 to 3k+3 are those of row k.
std::vector<std::string> three_of_every_row()
{
    std::vector<std::string> lines;
    for (const auto& head : HEADS) {
        // The second kana makes three different readings in each row, so the lines are neither
        // repeats nor entries of one reading. Each is 10 bytes in Shift-JIS, which the columns
        // expected for the damaged lines depend on.
        for (const char* next : {"あ", "い", "う"})
            lines.push_back(":" + head + next + ";/字/");
    }
    return lines;
}

// The lines with count of them from index from (from 0) put before the
// line that stood at index to.
std::vector<std::string> moved(std::vector<std::string> lines, std::size_t from, std::size_t count, std::size_t to)
{
    // The block is copied before the erase, which would shift or destroy what the iterators point
    // at. The range from + count must lie within lines, and to must not fall inside the block.
    std::vector<std::string> block(lines.begin() + from, lines.begin() + from + count);
    lines.erase(lines.begin() + from, lines.begin() + from + count);
    if (to > from)
        to -= count;
    lines.insert(lines.begin() + to, block.begin(), block.end());
    return lines;
}

// The first line of each error of a report.
std::string error_lines(const std::string& report)
{
    // Keeps the message lines and drops the quoted lines, carets, warnings, notes and the summary,
    // so a test can list errors compactly. The scan goes on one past each newline, so the report
    // must end in one.
    std::string errors;
    for (std::size_t at = 0; at < report.size();) {
        std::size_t end = report.find('\n', at);
        std::string line = report.substr(at, end - at);
        if (line.find(": error: ") != std::string::npos)
            errors += line + "\n";
        at = end + 1;
    }
    return errors;
}

// A single line out of place could make every line between its old and new position look wrong.
// Exact equality of the errors holds the program to naming just the lines that were moved, and not
// the many correct ones around them.
TEST(Zelkocheck, NamesTheLinesOutOfOrderAndNotTheirEchoes)
{
    // Rows ゆ (8) and げ (57): lines 25-27 and 172-174. Each file also
    // has an empty word on line 200 and a line without its final slash on
    // line 205, which are still reported.
    const std::vector<std::string> rows = three_of_every_row();
    struct Case {
        const char* why;
        std::vector<std::string> lines;
        std::string errors;
    } cases[] = {
        {"a line of row げ moved up into row ゆ", moved(rows, 172, 1, 26),
         "z.dic:27:2: error: entry of row げ out of order, after row ゆ; the entries of row げ stand at lines 173-174\n"},
        {"a line of row ゆ moved down into row げ", moved(rows, 25, 1, 173),
         "z.dic:173:2: error: entry of row ゆ out of order, after row げ; the entries of row ゆ stand at lines 25-26\n"},
        {"a block of row げ moved up into row ゆ", moved(rows, 171, 3, 25),
         "z.dic:26:2: error: entry of row げ out of order, after row ゆ; row げ belongs before line 175\n"
         "z.dic:27:2: error: entry of row げ out of order, after row ゆ; row げ belongs before line 175\n"
         "z.dic:28:2: error: entry of row げ out of order, after row ゆ; row げ belongs before line 175\n"},
        {"a line of row ゆ and one of row げ swapped", moved(moved(rows, 25, 1, 173), 171, 1, 25),
         "z.dic:26:2: error: entry of row げ out of order, after row ゆ; the entries of row げ stand at lines 172-174\n"
         "z.dic:173:2: error: entry of row ゆ out of order, after row げ; the entries of row ゆ stand at lines 25-27\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> lines = c.lines;
        lines[199] = lines[199].substr(0, lines[199].size() - 1) + "//";
        lines[204] = lines[204].substr(0, lines[204].size() - 1);
        RunResult run = check({{"z.dic", file_of(lines)}}, {"--max-errors", "0", "z.dic"});
        EXPECT_EQ(error_lines(run.out), c.errors +
                                            "z.dic:200:11: error: empty word (\"//\")\n"
                                            "z.dic:205:8: error: the entry does not end in \"/\"\n")
            << c.why;
        EXPECT_EQ(run.status, 1) << c.why;
    }
}

TEST(Zelkocheck, ReadsStandardInputAndAnyNameWithItsType)
{
    std::string broken = file_of({":ア;/字/"});
    // Holds everything after the file's name up to the first semicolon, so the same text serves
    // for standard input and for a named file.
    std::string error = ":1:2: error: \"ア\" heads no row";
    RunSetup from_stdin = setup_of({"-"}, {{"in", broken}});
    // The bytes are stored as a file called "in" and fed to the program from there; the argument
    // "-" makes it read standard input, and the report then says "standard input" in place of a
    // name.
    from_stdin.standard_input = "in";
    RunResult run = run_program(ZELKOCHECK, from_stdin);
    EXPECT_EQ(run.out.substr(0, run.out.find(';')), "standard input" + error);
    EXPECT_EQ(run.status, 1);

    // Standard input has no name to tell its kind by, so --type is what makes the program apply
    // the rules for definitions. The expected message, a count of words, exists only for those.
    RunSetup as_definition = setup_of({"--type", "def", "-"}, {{"in", file_of({":K01;/a/"})}});
    as_definition.standard_input = "in";
    run = run_program(ZELKOCHECK, as_definition);
    EXPECT_EQ(run.out.substr(0, run.out.find(';')), "standard input:1:8: error: 1 word");
    EXPECT_EQ(run.status, 1);

    // A name without an extension is read as a dictionary: the row error could not come from the
    // rules for definitions.
    run = run_program(ZELKOCHECK, setup_of({"notes"}, {{"notes", broken}}));
    EXPECT_EQ(run.out.substr(0, run.out.find(';')), "notes" + error);
}

// Standard input that is a pipe is read once, as it comes, and reported
// as a file given by name is: the lines quoted at the end (the order, a
// row's size) are read again from what was kept of it.
TEST(Zelkocheck, ReportsAPipeAsAFile)
{
    std::vector<std::string> lines = every_row();
    // Over a megabyte of the last row, so that the quotes come from far in;
    // a line of row ん moved near the end, and a slip in the middle.
    std::vector<std::string> large(lines.begin(), lines.end() - 1);
    // The number in the reading makes each entry of row あ unique, so the 60000 lines add no
    // repeats. The expression takes the text between the colon and the semicolon of the last line,
    // which is あ.
    for (int i = 0; i < 60000; ++i)
        large.push_back(":" + lines.back().substr(1, lines.back().find(';') - 1) + std::to_string(i) + ";/字/");
    large[40000] += "/";
    // Puts an entry of row ん among the last entries of row あ, with three of them after it. Because
    // this goes in after the slip was made, the index used for the slip still holds.
    large.insert(large.end() - 3, lines.front());
    // The table has no expected text: the report for the same bytes read from a file is the
    // standard. The UTF-16 bytes need their length spelled out, since a string made from the
    // literal alone would stop at its first NUL.
    struct Case {
        const char* why;
        std::vector<std::string> args;
        std::string bytes;
    } cases[] = {
        {"a large dictionary with a line out of order", {"-"}, file_of(large)},
        {"a row over its limit", {"-"}, file_of({lines.begin(), lines.end() - 2}) + file_of(std::vector<std::string>(2000, lines[lines.size() - 2]))},
        {"UTF-16", {"-"}, std::string("\xFF\xFE:\0\x42\x30;\0/\0W\x5B/\0\r\0\n\0", 18)},
        {"a definition", {"--type", "def", "-"}, file_of({":K01;/a/"})},
    };
    for (const auto& c : cases) {
        RunSetup setup = setup_of(c.args, {{"in", c.bytes}});
        setup.standard_input = "in";
        RunResult from_file = run_program(ZELKOCHECK, setup);
        // The same setup is used again with just this flag changed, so the name, the arguments and
        // the bytes are equal in both runs and a difference can come only from the pipe.
        setup.standard_input_pipe = true;
        RunResult from_pipe = run_program(ZELKOCHECK, setup);
        // Makes sure that there is a report to compare; two empty outputs would be equal as well.
        EXPECT_NE(from_file.out.find("error"), std::string::npos) << c.why;
        EXPECT_EQ(from_pipe.out, from_file.out) << c.why;
        EXPECT_EQ(from_pipe.err, from_file.err) << c.why;
        EXPECT_EQ(from_pipe.status, from_file.status) << c.why;
    }
}

TEST(Zelkocheck, ReportsEveryProblemOfADictionaryOnItsLineAndColumn)
{
    // The rows go on past each problem: the ろ of line 4 is refused, so
    // the る of line 7 and the ろ of line 8 disagree; either could go, and
    // the earlier is named.
    std::string bytes = file_of({":ん;/字/", ":わ\t;/字/", ":わ;/字/", ":ろ;/字//", ":ア;/字/", ":る;/字", ":る;/字/",
                                 ":ろ;/字/"}) +
                        sjis(":り;/字/");
    RunResult run = check({{"z.dic", bytes}});
    // The text is cut before the warning of missing rows, as this short file leaves a long list of
    // them; the summary after it is looked for separately.
    EXPECT_EQ(run.out.substr(0, run.out.find("z.dic: warning")),
              "z.dic:2:4: error: TAB character in the entry\n:わ\\x09;/字/\n   ^\n"
              "z.dic:4:9: error: empty word (\"//\")\n:ろ;/字//\n        ^\n"
              "z.dic:5:2: error: \"ア\" heads no row; an entry starts with one of the hiragana row heads\n:ア;/字/\n ^\n"
              "z.dic:6:6: error: the entry does not end in \"/\"\n:る;/字\n     ^\n"
              "z.dic:7:2: error: entry of row る out of order, after row わ; row る belongs after line 8\n:る;/字/\n ^\n"
              "z.dic:9:9: error: the last line does not end in CR LF\n:り;/字/\n        ^\n");
    EXPECT_NE(run.out.find("z.dic: 6 errors, 1 warning\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.status, 1);
}

// The same files in English and in Japanese: the same FILE:LINE:COL:, the
// same error: and warning:, the same quoted lines and carets and the same
// status; the texts whole sentences in each language.
TEST(Zelkocheck, SpeaksTheLanguageOfTheLocale)
{
    // Without the locale there would be no Japanese text to compare, so the test is skipped and
    // not failed.
    if (!japanese_locale_installed())
        GTEST_SKIP() << "no ja_JP.UTF-8 locale: scripts/setup makes it";
    std::vector<std::string> repeats = every_row();
    repeats.insert(repeats.end(), {":あ;/字/", ":か;/x/", ":あ\t;/x/"});
    struct Case {
        const char* why;
        std::vector<std::pair<std::string, std::string>> files;
        // One status for both languages: the language may change the wording, not the result.
        int status;
        std::string english;
        std::string japanese;
    } cases[] = {
        {"a warning, an entry after the row before it, an error, and the summary's counts",
         {{"z.dic", file_of(repeats)}}, 1,
         "z.dic:71:1: warning: the same entry line as line 70\n:あ;/字/\n^\n"
         "z.dic:72:2: error: entry of row か out of order, after row あ; the entries of row か stand at line 65\n"
         ":か;/x/\n ^\n"
         "z.dic:73:4: error: TAB character in the entry\n:あ\\x09;/x/\n   ^\n"
         "z.dic: 2 errors, 1 warning\n",
         "z.dic:71:1: warning: 70行目と同じエントリーです\n:あ;/字/\n^\n"
         "z.dic:72:2: error: [か]行のエントリーの並びが不正です: [あ]行の後にあります。[か]行のエントリーは65行目にあります\n"
         ":か;/x/\n ^\n"
         "z.dic:73:4: error: エントリー内に TAB が含まれています\n:あ\\x09;/x/\n   ^\n"
         "z.dic: エラー 2 個、警告 1 個\n"},
        {"an entry before the row after it, whose row belongs after a line",
         {{"z.dic", file_of({":わ;/字/", ":ん;/字/", ":んい;/字/"})}}, 1,
         "z.dic:1:2: error: entry of row わ out of order, before row ん; row わ belongs after line 3\n:わ;/字/\n ^\n",
         "z.dic:1:2: error: [わ]行のエントリーの並びが不正です: [ん]行の前にあります。[わ]行は3行目の後に置きます\n"
         ":わ;/字/\n ^\n"},
        {"a key class named inside the sentence, one error",
         {{"k.def", file_of({":OPT;/-G/////", ":K01;/あ/い/う/え/お/", ":K02;//Ａ////"})}}, 1,
         "k.def:3:8: error: word 2: \"Ａ\" is a character of the alphanumeric keys, not of key K02\n:K02;//Ａ////\n"
         "       ^\nk.def: 1 error, 0 warnings\n",
         "k.def:3:8: error: 2番目の語: 「Ａ」は英数のキーの文字で、キー K02 の文字ではありません\n:K02;//Ａ////\n"
         "       ^\nk.def: エラー 1 個、警告 0 個\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args;
        for (const auto& file : c.files)
            args.push_back(file.first);
        // Both runs get the same setup, so their files and arguments cannot differ.
        auto [in_english, in_japanese] = run_in_both_languages(ZELKOCHECK, setup_of(args, c.files));
        EXPECT_EQ(in_english.status, c.status) << c.why;
        EXPECT_EQ(in_japanese.status, c.status) << c.why;
        // The rows without entries are warned of after the first report.
        std::string english_report = in_english.out.substr(0, in_english.out.find("z.dic: warning: no entries"));
        std::string japanese_report = in_japanese.out.substr(0, in_japanese.out.find("z.dic: warning: 次の行"));
        EXPECT_EQ(english_report, c.english) << c.why;
        EXPECT_EQ(japanese_report, c.japanese) << c.why;
    }
    // A file that cannot be read, and the C library's reason in the same language.
    auto [english, japanese] = run_in_both_languages(ZELKOCHECK, setup_of({"absent.dic"}));
    // A file that cannot be opened gives status 2 in either language. The reason after the last
    // colon has to be translated too, or the message would mix two languages.
    EXPECT_EQ(english.status, 2);
    EXPECT_EQ(japanese.status, 2);
    EXPECT_EQ(english.err, "zelkocheck: absent.dic: cannot open: No such file or directory\n");
    EXPECT_EQ(japanese.err, "zelkocheck: absent.dic: 開けません: そのようなファイルやディレクトリはありません\n");
}

TEST(Zelkocheck, ReportsEachProblemOfADefinitionLine)
{
    const struct {
        const char* why;
        std::string line;
        // Here too the column counts bytes. In ":K02;/あ/い/う/え/" the header and first slash take 6,
        // and each word with its slash takes 3, so the last slash, where four words turn out too
        // few, is at 6 + 4 * 3 = 18.
        std::string report;
    } cases[] = {
        {"four words", ":K02;/あ/い/う/え/",
         "k.def:3:18: error: 4 words; a definition line has exactly 5\n:K02;/あ/い/う/え/\n                 ^\n"},
        {"six words: where the sixth begins", ":K02;//////x/",
         "k.def:3:12: error: 6 words; a definition line has exactly 5\n:K02;//////x/\n           ^\n"},
        {"no key of that name", ":K15;//////",
         "k.def:3:2: error: \"K15\" names no key (K00-K14, A00-A14) and no option line (OPT)\n:K15;//////\n ^\n"},
        {"a header too short to name a key", ":K1;//////",
         "k.def:3:2: error: \"K1\" names no key (K00-K14, A00-A14) and no option line (OPT)\n:K1;//////\n ^\n"},
        {"a key twice, in another case", ":k01 again;//////",
         "k.def:3:2: error: key K01 is defined twice (first at line 2)\n:k01 again;//////\n ^\n"},
        {"an option that is none", ":OPT;/-G/-x////",
         "k.def:3:10: error: word 2 \"-x\" is no option; an option line takes -G, -g or empty words\n"
         ":OPT;/-G/-x////\n         ^\n"},
        {"single-byte text that is no special token", ":K02;/cr/////",
         "k.def:3:7: error: word 1 \"cr\" holds single-byte characters and is no special token (CR, TAB, SP, UP, "
         "YMD, MDH, HMS)\n:K02;/cr/////\n      ^\n"},
        {"a character of the other key class", ":K02;//Ａ////",
         "k.def:3:8: error: word 2: \"Ａ\" is a character of the alphanumeric keys, not of key K02\n:K02;//Ａ////\n"
         "       ^\n"},
        {"a character of neither class", ":A02;///ア///",
         "k.def:3:9: error: word 3: \"ア\" is not allowed for key A02, which takes full-width letters and digits, "
         "the full-width space and punctuation\n:A02;///ア///\n        ^\n"},
        {"a word too long", ":K02;////ABCDE//",
         "k.def:3:10: error: word 4 \"ABCDE\" is too long for a word (4 bytes at most)\n:K02;////ABCDE//\n         ^\n"},
    };
    for (const auto& c : cases) {
        std::string bytes = file_of({":OPT;/-G/////", ":K01;/あ/い/う/え/お/", c.line});
        RunResult run = check({{"k.def", bytes}});
        EXPECT_EQ(run.out, c.report + "k.def: 1 error, 0 warnings\n") << c.why;
        EXPECT_EQ(run.status, 1) << c.why;
    }
}

TEST(Zelkocheck, ReportsEveryWordOfADefinitionLineAndTheKeysAfterIt)
{
    // A lone lead byte is shown as its escape; a key refused for its words
    // is still its definition.
    std::string bytes = file_of({":K03;/ab/あ/CR/ABCDE/ア/"}) + ":K04;/" + std::string("\x82") + "/////\r\n" +
                        file_of({":K03;//////"});
    RunResult run = check({{"k.def", bytes}});
    EXPECT_EQ(run.out,
              "k.def:1:7: error: word 1 \"ab\" holds single-byte characters and is no special token (CR, TAB, SP, "
              "UP, YMD, MDH, HMS)\n:K03;/ab/あ/CR/ABCDE/ア/\n      ^\n"
              "k.def:1:16: error: word 4 \"ABCDE\" is too long for a word (4 bytes at most)\n"
              ":K03;/ab/あ/CR/ABCDE/ア/\n               ^\n"
              "k.def:1:22: error: word 5: \"ア\" is not allowed for key K03, which takes hiragana, full-width digits, "
              "ー, ヴ, ∴, … and punctuation\n:K03;/ab/あ/CR/ABCDE/ア/\n                     ^\n"
              "k.def:2:7: error: word 1 ends in \\x82, the first byte of a double-byte character without its second\n"
              ":K04;/\\x82/////\n      ^\n"
              "k.def:3:2: error: key K03 is defined twice (first at line 1)\n:K03;//////\n ^\n"
              "k.def: 5 errors, 0 warnings\n");
    EXPECT_EQ(run.status, 1);
}

// A fault that touches every line, such as LF line ends, must not be repeated for each of them.
// The cases also fix what happens next: after a byte order mark or LF line ends the lines are
// still checked, while a file taken for UTF-8 or UTF-16 is not checked further.
TEST(Zelkocheck, ReportsAProblemOfTheWholeFileOnce)
{
    std::vector<std::string> lines = every_row();
    std::string crlf_file = file_of(lines);
    struct Case {
        const char* why;
        std::string name;
        std::string bytes;
        // Columns count the bytes of the file, carets the places on the screen. The UTF-8 line
        // ":ん;/字/" has 10 bytes, so its LF is at column 11, but it is shown 8 places wide and the
        // caret stands at the ninth.
        std::string report;
    } cases[] = {
        {"a byte order mark: reported, then the file is checked without it", "z.dic",
         "\xEF\xBB\xBF" + crlf_file,
         "z.dic:1:1: error: the file starts with a UTF-8 byte order mark; dicrows reads it as part of the first "
         "line\n:ん;/字/\n^\nz.dic: 1 error, 0 warnings\n"},
        {"LF line ends: reported at the first line, then lines are split at LF", "z.dic",
         file_of(lines, "\n") + sjis(":あ;/字//\n"),
         "z.dic:1:9: error: the file has LF line ends; dicrows needs CR LF\n:ん;/字/\n        ^\n"
         "z.dic:71:9: error: empty word (\"//\")\n:あ;/字//\n        ^\nz.dic: 2 errors, 0 warnings\n"},
        {"LF line ends in a definition, from its second line on", "k.def",
         file_of({":K01;//////"}) + file_of({":K02;//////", ":K03;//////"}, "\n"),
         "k.def:2:12: error: the file has LF line ends; padgen needs CR LF\n:K02;//////\n           ^\n"
         "k.def: 1 error, 0 warnings\n"},
        {"UTF-8: reported once, the line shown as UTF-8, and the rest of the file is not checked", "z.dic",
         ":ん;/字/\n:あ;/字/\n:ア;/字/\n",
         "z.dic:1:11: error: the file has LF line ends; dicrows needs CR LF\n"
         ":ん;/字/\n        ^\n"
         "z.dic:1:2: error: the file looks like UTF-8; convert it with iconv -f UTF-8 -t CP932\n"
         ":ん;/字/\n ^\nz.dic: 2 errors, 0 warnings\n"},
        {"a line of UTF-8 that the program accepts proves nothing yet", "k.def",
         ":K01 特殊;/CR/////\r\n:K02;/あ/////\r\n",
         "k.def:2:7: error: the file looks like UTF-8; convert it with iconv -f UTF-8 -t CP932\n"
         ":K02;/あ/////\n      ^\nk.def: 1 error, 0 warnings\n"},
        {"a byte order mark, UTF-8 and LF line ends: each said once, quoting the first line only", "z.dic",
         "\xEF\xBB\xBF:ん;/字/\n:あ;/字/\n",
         "z.dic:1:1: error: the file starts with a UTF-8 byte order mark; dicrows reads it as part of the first line\n"
         ":ん;/字/\n^\n"
         "z.dic:1:11: error: the file has LF line ends; dicrows needs CR LF\n:ん;/字/\n        ^\n"
         "z.dic:1:2: error: the file looks like UTF-8; convert it with iconv -f UTF-8 -t CP932\n:ん;/字/\n ^\n"
         "z.dic: 3 errors, 0 warnings\n"},
        {"a line of UTF-8 in a Shift-JIS file: that line's one error, shown as UTF-8", "z.dic",
         file_of({lines.begin(), lines.begin() + 69}) + ":あい;/愛/\r\n" + file_of({lines.back()}),
         "z.dic:70:2: error: the line is UTF-8 in a Shift-JIS file; convert it with iconv -f UTF-8 -t CP932\n"
         ":あい;/愛/\n ^\nz.dic: 1 error, 0 warnings\n"},
        {"one line that ends in LF alone: its error, and the lines after it read at CR LF", "z.dic",
         file_of({lines.begin(), lines.begin() + 69}) + sjis(":あい;/愛/\n:あお;/青//\r\n") + file_of({lines.back()}),
         "z.dic:70:11: error: the line ends in LF without CR; dicrows needs CR LF, and reads the next line as part of "
         "this one\n:あい;/愛/\n          ^\n"
         "z.dic:71:11: error: empty word (\"//\")\n:あお;/青//\n          ^\nz.dic: 2 errors, 0 warnings\n"},
        {"UTF-16 with its byte order mark: one error that says how to convert it", "z.dic",
         std::string("\xFF\xFE:\0\x42\x30;\0/\0W\x5B/\0\r\0\n\0", 18),
         "z.dic: error: the file is UTF-16 (little-endian); convert it with iconv -f UTF-16 -t CP932\n"
         "z.dic: 1 error, 0 warnings\n"},
        {"UTF-16 without the mark, told by its NULs", "k.def",
         std::string("\0:\0K\0\x30\0\x31\0;\0/\0/\0/\0/\0/\0/\0\r\0\n", 26),
         "k.def: error: the file is UTF-16 (big-endian); convert it with iconv -f UTF-16BE -t CP932\n"
         "k.def: 1 error, 0 warnings\n"},
    };
    for (const auto& c : cases) {
        RunResult run = check({{c.name, c.bytes}});
        // The whole output is compared, so a second mention of the same fault, or an error for a
        // line that should be passed over, makes the case fail.
        EXPECT_EQ(run.out, c.report) << c.why;
        EXPECT_EQ(run.status, 1) << c.why;
    }
}

// What these files contain is ignored by the programs that read them, not refused, so the findings
// are warnings and the status stays 0. Even the byte order mark, an error elsewhere, is a warning
// when a Ctrl-Z cuts off its line.
TEST(Zelkocheck, WarnsOfWhatTheProgramsDoNotRead)
{
    std::vector<std::string> lines = every_row();
    std::string all = file_of(lines);
    std::string head = file_of({lines.begin(), lines.begin() + 69});
    struct Case {
        const char* why;
        std::string bytes;
        // Empty when nothing may be printed. In the case with the byte order mark, the Ctrl-Z is
        // at column 4 after a colon and a kana, so the mark's own bytes are not counted; and row あ
        // is listed as missing, because the line that names it is passed over.
        std::string report;
    } cases[] = {
        {"a Ctrl-Z at the very end is the old end-of-file mark: nothing to say", all + "\x1A", ""},
        {"text after a Ctrl-Z", all + "\x1A" + "more\r\n",
         "z.dic:71:1: warning: text after a Ctrl-Z; dicrows ends the input at the Ctrl-Z\n\n^\n"
         "z.dic: 0 errors, 1 warning\n"},
        {"a Ctrl-Z inside a line: the line is passed over", all + sjis(":あ;/") + "\x1A",
         "z.dic:71:6: warning: Ctrl-Z inside a line; dicrows ends the input here and passes over the line\n"
         ":あ;/\n     ^\nz.dic: 0 errors, 1 warning\n"},
        {"a byte order mark in a first line that a Ctrl-Z cuts off", "\xEF\xBB\xBF" + sjis(":あ") + "\x1A",
         "z.dic:1:1: warning: the file starts with a UTF-8 byte order mark; dicrows reads it as part of the first "
         "line\n:あ\n^\n"
         "z.dic:1:4: warning: Ctrl-Z inside a line; dicrows ends the input here and passes over the line\n:あ\n   ^\n"
         "z.dic: warning: no entries for rows わ, ろ, れ, る, り, ら, よ, ゆ, や, も, め, む, み, ま, ぽ, ぼ, ほ, ぺ, "
         "べ, へ, ぷ, ぶ, ふ, ぴ, び, ひ, ぱ, ば, は, の, ね, ぬ, に, な, ど, と, で, て, づ, つ, ぢ, ち, だ, た, ぞ, そ, "
         "ぜ, せ, ず, す, じ, し, ざ, さ, ご, こ, げ, け, ぐ, く, ぎ, き, が, か, お, え, う, い, あ\n"
         "z.dic: 0 errors, 3 warnings\n"},
        {"a NUL hides the rest of a line from the checks", head + sjis(":あ;/字/") + std::string(1, '\0') + "\t/\r\n",
         "z.dic:70:9: warning: NUL byte in the line; dicrows does not check what follows it\n"
         ":あ;/字/\\x00\\x09/\n        ^\nz.dic: 0 errors, 1 warning\n"},
    };
    for (const auto& c : cases) {
        RunResult run = check({{"z.dic", c.bytes}});
        EXPECT_EQ(run.out, c.report) << c.why;
        EXPECT_EQ(run.status, 0) << c.why;
    }
}

TEST(Zelkocheck, StopsAFileAfterMaxErrors)
{
    // Sixty lines with one error each lie above the default limit of 50, so the same file serves
    // for limits that are reached and limits that are not.
    std::vector<std::string> bad(60, ":ア;/字/");
    std::string sixty = file_of(bad);
    // A file that is stopped early gets no warning of missing rows, since the rest was not read:
    // the summary says 0 warnings, against 1 when all 60 errors are reported.
    std::string stop50 = "z.dic: note: stopped after 50 errors; --max-errors 0 reports them all\n"
                         "z.dic: 50 errors, 0 warnings\n";
    struct Case {
        const char* why;
        std::vector<std::string> args;
        int errors;
        // The end of the report. Where the limit is reached it starts with the note that says so,
        // and a limit of one checks that "error" is in the singular there.
        std::string end;
    } cases[] = {
        {"50 by default", {"z.dic"}, 50, stop50},
        {"a limit given", {"--max-errors", "2", "z.dic"}, 2,
         "z.dic: note: stopped after 2 errors; --max-errors 0 reports them all\nz.dic: 2 errors, 0 warnings\n"},
        {"a limit of one", {"--max-errors", "1", "z.dic"}, 1,
         "z.dic: note: stopped after 1 error; --max-errors 0 reports them all\nz.dic: 1 error, 0 warnings\n"},
        {"the limit joined to the option", {"--max-errors=3", "z.dic"}, 3,
         "z.dic: note: stopped after 3 errors; --max-errors 0 reports them all\nz.dic: 3 errors, 0 warnings\n"},
        {"0: every error", {"--max-errors", "0", "z.dic"}, 60, "z.dic: 60 errors, 1 warning\n"},
        {"a limit above the errors", {"--max-errors", "61", "z.dic"}, 60, "z.dic: 60 errors, 1 warning\n"},
    };
    for (const auto& c : cases) {
        RunResult run = check({{"z.dic", sixty}}, c.args);
        int errors = 0;
        // Counts the errors themselves, so the number printed in the summary is not simply
        // believed. Moving on by one character after a match is enough to find the next.
        for (std::size_t at = 0; (at = run.out.find(": error: ", at)) != std::string::npos; ++at)
            errors += 1;
        EXPECT_EQ(errors, c.errors) << c.why;
        // Compares the tail of the output, which has to be at least as long as the expected end.
        EXPECT_EQ(run.out.substr(run.out.size() - c.end.size()), c.end) << c.why;
        EXPECT_EQ(run.status, 1) << c.why;
    }
}

// The statuses rank: 0 for clean files, 1 when a file has an error, 2 when something could not be
// read or the command line is wrong. A missing file together with a broken one gives 2, so the 2
// wins over the 1.
TEST(Zelkocheck, ExitStatusSaysWhetherEveryFileWasCleanAndReadable)
{
    std::string clean = file_of(every_row());
    std::string broken = file_of({":ア;/字/"});
    struct Case {
        const char* why;
        std::vector<std::string> args;
        int status;
        // Empty for status 0 and 1, where the findings go to standard output and standard error
        // must stay silent.
        std::string err;  // the first line of standard error
    } cases[] = {
        {"clean files", {"a.dic", "k.def"}, 0, ""},
        {"a file with an error", {"a.dic", "b.dic"}, 1, ""},
        {"a file that is missing; the others are still checked", {"missing.dic", "b.dic"}, 2,
         "zelkocheck: missing.dic: cannot open: No such file or directory"},
        {"a directory is no file", {"d.dic"}, 2, "zelkocheck: d.dic: cannot open: Is a directory"},
        {"a name that tells no kind is a dictionary", {"a.dic", "notes.txt"}, 0, ""},
        {"--type tells the kind", {"--type", "def", "k.def", "keys"}, 0, ""},
        {"a type of no kind", {"--type", "txt", "a.dic"}, 2, "zelkocheck: --type takes dic or def, not \"txt\""},
        {"an unknown option", {"-m"}, 2, "zelkocheck: unknown option -m"},
        {"a count that is no number", {"--max-errors", "x", "a.dic"}, 2,
         "zelkocheck: --max-errors takes a number from 0 up, not \"x\""},
        {"a negative count", {"--max-errors=-1", "a.dic"}, 2,
         "zelkocheck: --max-errors takes a number from 0 up, not \"-1\""},
        {"no count", {"--max-errors"}, 2, "zelkocheck: --max-errors needs a number"},
        {"-- ends the options", {"--", "-x.dic"}, 0, ""},
        {"no file: zelko.dic, the file dicrows reads", {}, 1, ""},
    };
    for (const auto& c : cases) {
        // The same files lie ready in every case, and only the arguments choose among them.
        // zelko.dic is broken on purpose: with no arguments, status 1 shows that it was read. The
        // file keys is a definition whose name does not say so, which is why its case needs
        // --type.
        RunSetup setup = setup_of(c.args, {{"a.dic", clean}, {"b.dic", broken}, {"k.def", file_of({":K01;//////"})},
                                           {"notes.txt", clean}, {"keys", file_of({":K01;//////"})},
                                           {"-x.dic", clean}, {"zelko.dic", broken}});
        // A directory with the name of a dictionary, so that the refusal must come from what it is
        // and not from its name.
        setup.directories = {"d.dic"};
        RunResult run = run_program(ZELKOCHECK, setup);
        EXPECT_EQ(run.status, c.status) << c.why;
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.err) << c.why;
        // A wrong command line also prints the usage after its message. Files that cannot be
        // opened have status 2 as well, but the command line was right, so they are left out of
        // this check.
        if (c.status == 2 && c.err.find("cannot open") == std::string::npos) {
            EXPECT_NE(run.err.find("usage: zelkocheck [--max-errors N] [--type dic|def] [--room] [FILE...]"), std::string::npos) << c.why;
        }
    }
    // The status alone cannot show that the run went on after the missing file, because it is 2
    // either way. The report on b.dic does.
    RunResult both = run_program(ZELKOCHECK, setup_of({"missing.dic", "b.dic"}, {{"b.dic", broken}}));
    EXPECT_NE(both.out.find("b.dic: 1 error"), std::string::npos) << "the file after a missing one is checked";
}

TEST(Zelkocheck, HelpAndVersionGoToStandardOutput)
{
    // Both spellings have to give the same help, on standard output and with status 0, unlike the
    // usage printed after a wrong option.
    for (const char* asked : {"--help", "-h"}) {
        RunResult help = run_program(ZELKOCHECK, setup_of({asked}, {}));
        EXPECT_EQ(help.out.substr(0, help.out.find('\n')), "usage: zelkocheck [--max-errors N] [--type dic|def] [--room] [FILE...]")
            << asked;
        EXPECT_NE(help.out.find("--max-errors N  report at most N errors of a file (default 50, 0: no limit)"),
                  std::string::npos)
            << asked;
        EXPECT_EQ(help.err, "") << asked;
        EXPECT_EQ(help.status, 0) << asked;
    }

    RunResult version = run_program(ZELKOCHECK, setup_of({"--version"}, {}));
    // ZELKO_VERSION is joined to the texts beside it when this is compiled, so it has to be a
    // string literal.
    EXPECT_EQ(version.out, "zelkocheck (zelko tools) " ZELKO_VERSION "\n");
    EXPECT_EQ(version.status, 0);
}

TEST(Zelkocheck, AFailedWriteOfTheReportIsStatus2)
{
    RunSetup setup = setup_of({"b.dic"}, {{"b.dic", file_of({":ア;/字/"})}});
    // Makes the writing of the report fail for lack of space. The file has an error, which would
    // give status 1, but a report that was not written counts for more and gives 2.
    setup.stdout_to_full = true;
    RunResult run = run_program(ZELKOCHECK, setup);
    EXPECT_EQ(run.err, "zelkocheck: cannot write standard output: No space left on device\n");
    EXPECT_EQ(run.status, 2);
}

TEST(Zelkocheck, AReaderThatGoesAwayEndsItQuietly)
{
    // As "zelkocheck b.dic | head -1" ends, or any filter: killed by
    // SIGPIPE, with nothing said.
    RunSetup setup = setup_of({"b.dic"}, {{"b.dic", file_of({":ア;/字/"})}});
    // Standard output is a pipe that nobody reads any more, so the first write to it raises
    // SIGPIPE.
    setup.stdout_to_closed_pipe = true;
    RunResult run = run_program(ZELKOCHECK, setup);
    // The signal must end the program: catching it or carrying on would show up as an exit status,
    // which the message prints. Unlike the full device, this ending leaves no message on standard
    // error.
    EXPECT_EQ(run.signal, SIGPIPE) << "exit status " << run.status;
    EXPECT_EQ(run.err, "");
}

}  // namespace

// End-to-end tests of zelkodic's command line and of what it says of a
// run: options anywhere, a limit on the notices shown of each source,
// --stats on a source it cannot write whole, and the summary.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "test_support.h"

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// Every run in these tests goes through here, including the ones that only fetch text to compare
// with. The files are name and bytes pairs, placed where the program runs, so the arguments can
// name them without a directory.
RunResult zelkodic(const std::vector<std::string>& args, const Files& files)
{
    return run_program(ZELKODIC_PATH, setup_of(args, files));
}

// A tab-separated source of count lines whose one word holds a ';', which
// no entry line may, then the entry い B.
std::string forbidden_words(int count)
{
    // The good entry comes last, on line count + 1, so the bad lines are numbered 1 to count, as
    // notices() expects.
    std::string text;
    // The number makes each word differ, so the bad lines are not repeats of one another.
    for (int i = 1; i <= count; ++i)
        text += "あ\tA;" + std::to_string(i) + "\n";
    return text + "い\tB\n";
}

// The notices of lines first to last of such a source, as said.
std::string notices(const std::string& name, int first, int last, bool warnings)
{
    std::string said;
    // Column 5 is that of the ";". A kana takes two columns and a TAB one, so あ fills 1 and 2, the
    // TAB 3, "A" 4 and ";" 5. A change to the reading or to the letter before the ";" in
    // forbidden_words() moves it.
    for (int line = first; line <= last; ++line)
        said += name + ":" + std::to_string(line) + ":5: " + (warnings ? "warning" : "error") +
                ": the word holds \";\", which an entry line may not hold" + (warnings ? "; left out\n" : "\n");
    return said;
}

// The line that follows the last notice shown of a source. The caller gives shown with its noun in
// the right number, "1 error" or "50 errors"; more is the count beyond the limit, so 52 errors at
// a limit of 50 give 2.
std::string hidden(const std::string& name, const std::string& shown, long more)
{
    return name + ": note: stopped after " + shown + ", " + std::to_string(more) +
           " more not shown; --max-errors 0 reports them all\n";
}

// Follows the count of errors, as in "zelkodic: 5 errors", in the runs that end with status 1.
const std::string REFUSED = "; nothing written (--skip leaves out what cannot be written)\n";

struct Case {
    const char* why;
    std::vector<std::string> args;
    Files files;
    // In the cases below, 0 is a run that did its work, 1 a source refused for its errors, and 2 a
    // wrong command line.
    int status;
    // Compared whole, so a message too many or in another order fails the case.
    std::string err;
    std::string out;
    Files written;  // the files the run makes or replaces, with their bytes; no other changes
};

// Runs each case and holds its status, messages and files to it.
void run_cases(const std::vector<Case>& cases)
{
    for (const auto& c : cases) {
        RunResult run = zelkodic(c.args, c.files);
        EXPECT_EQ(run.status, c.status) << c.why;
        EXPECT_EQ(run.err, c.err) << c.why;
        EXPECT_EQ(escaped(run.out), escaped(c.out)) << c.why;
        // Gathers the name of each file that may be there after the run: those written, then the
        // sources.
        std::set<std::string> names;
        for (const auto& [name, bytes] : c.written) {
            names.insert(name);
            auto file = run.files.find(name);
            // A file that is missing is passed over here, as there are no bytes to compare; the
            // comparison of names at the end reports it.
            if (file != run.files.end()) {
                EXPECT_EQ(escaped(file->second.content), escaped(bytes)) << c.why << ": " << name;
            }
        }
        for (const auto& [name, bytes] : c.files) {
            auto file = run.files.find(name);
            // The insert has to stand first in the condition: it must add the name even when the
            // file is gone. It gives false for a source that is also in written, which is then
            // held to its new bytes alone and not to its old ones.
            if (names.insert(name).second && file != run.files.end()) {
                EXPECT_EQ(file->second.content, bytes) << c.why << ": " << name;
            }
        }
        std::set<std::string> left;
        for (const auto& [name, file] : run.files)
            left.insert(name);
        // Catches both a file that was expected and not made, and one that was made and not
        // expected, such as the output of a refused run.
        EXPECT_EQ(left, names) << c.why;
    }
}

// What a wrong command line says after its problem.
const std::string& usage()
{
    // Static, so the program runs for it once, at the first call. A wrong command line is expected
    // to put on standard error the same text that --help puts on standard output.
    static const std::string text = zelkodic({"--help"}, {}).out;
    return text;
}

TEST(ZelkodicReport, TakesOptionsAnywhereAndEachValueOnce)
{
    const Files three = {{"a.txt", "あ\tA\nい\tB\nう\tC\n"}};
    // The readings come out in descending byte order, う before い before あ, the reverse of the
    // source.
    const std::string all = sjis(":う;/C/\r\n:い;/B/\r\n:あ;/A/\r\n");
    const std::string counted = "zelkodic: 3 entries, 3 words in 3 rows\n";
    // In the --remove case the lists name three words, but い X is not in the source, so 2 are
    // counted as removed: A and B. Both entries lose their only word, and う alone is left. The
    // cases with status 2 expect no file, so an output made before the refusal would fail them.
    run_cases({
        {"-o after the source", {"a.txt", "-o", "out.dic"}, three, 0, counted, "", {{"out.dic", all}}},
        {"--remove after the sources, twice, next and after =",
         {"a.txt", "--remove", "r1.txt", "--remove=r2.txt"},
         {three[0], {"r1.txt", "あ\tA\n"}, {"r2.txt", "い\tB\nい\tX\n"}}, 0,
         "zelkodic: 1 entry, 1 word in 1 row\nzelkodic: removed 2 words (2 entries left without words)\n",
         sjis(":う;/C/\r\n"), {}},
        {"-- makes a name that begins with - a source", {"--", "-o"}, {{"-o", "あ\tA\n"}}, 0,
         "zelkodic: 1 entry, 1 word in 1 row\n", sjis(":あ;/A/\r\n"), {}},
        {"an option after -- is a source", {"a.txt", "--", "--skip"}, {three[0], {"--skip", "え\tE\n"}}, 0,
         "zelkodic: 4 entries, 4 words in 4 rows\n", sjis(":え;/E/\r\n:う;/C/\r\n:い;/B/\r\n:あ;/A/\r\n"), {}},
        {"a second -o, which would put the first out", {"-o", "x.dic", "a.txt", "-o", "y.dic"}, three, 2,
         "zelkodic: -o can be given only once\n" + usage(), "", {}},
        {"a second --dropped", {"--fit", "--dropped", "d1.dic", "--dropped=d2.dic", "a.txt"}, three, 2,
         "zelkodic: --dropped can be given only once\n" + usage(), "", {}},
        {"a second --from, the same value", {"--from", "tab", "a.txt", "--from", "tab"}, three, 2,
         "zelkodic: --from can be given only once\n" + usage(), "", {}},
        {"an unknown option after the source", {"a.txt", "--quiet"}, three, 2,
         "zelkodic: unknown option --quiet\n" + usage(), "", {}},
        {"a limit that is no number", {"a.txt", "--max-errors", "x"}, three, 2,
         "zelkodic: --max-errors takes a number from 0 up, not \"x\"\n" + usage(), "", {}},
        {"--stats with -o, which it would not write", {"--stats", "-o", "o.dic", "a.txt"}, three, 2,
         "zelkodic: --stats writes no dictionary: -o has nothing to write\n" + usage(), "", {}},
        {"--stats --fit with --dropped, which it would not write either",
         {"--stats", "--fit", "--dropped", "d.dic", "a.txt"}, three, 2,
         "zelkodic: --stats writes no file: --dropped has nothing to write\n" + usage(), "", {}},
    });
}

TEST(ZelkodicReport, ShowsAtMostMaxErrorsNoticesOfEachSource)
{
    // Two lines more than the default limit of 50.
    const Files many = {{"b.txt", forbidden_words(52)}};
    // At a limit of 1 these hide 2 and 1 notices, while the total still counts 3 + 2 = 5.
    const Files two = {{"b1.txt", forbidden_words(3)}, {"b2.txt", forbidden_words(2)}};
    // Both sources end with い B, so with --skip the second one is joined to the first and its word
    // counted as repeated, and one entry is left.
    const std::string kept = sjis(":い;/B/\r\n");
    run_cases({
        {"50 by default, with the count of the others", {"b.txt"}, many, 1,
         notices("b.txt", 1, 50, false) + hidden("b.txt", "50 errors", 2) + "zelkodic: 52 errors" + REFUSED, "", {}},
        {"0: no limit", {"--max-errors", "0", "b.txt"}, many, 1,
         notices("b.txt", 1, 52, false) + "zelkodic: 52 errors" + REFUSED, "", {}},
        {"as many as the limit: nothing hidden", {"--max-errors=3", "b1.txt"}, {two[0]}, 1,
         notices("b1.txt", 1, 3, false) + "zelkodic: 3 errors" + REFUSED, "", {}},
        {"errors of each source bounded apart, all counted", {"--max-errors=1", "b1.txt", "b2.txt"}, two, 1,
         notices("b1.txt", 1, 1, false) + hidden("b1.txt", "1 error", 2) + notices("b2.txt", 1, 1, false) +
             hidden("b2.txt", "1 error", 1) + "zelkodic: 5 errors" + REFUSED,
         "", {}},
        {"--skip: the warnings of each source bounded apart", {"--skip", "b1.txt", "--max-errors=1", "b2.txt"}, two,
         0,
         notices("b1.txt", 1, 1, true) + hidden("b1.txt", "1 warning", 2) + notices("b2.txt", 1, 1, true) +
             hidden("b2.txt", "1 warning", 1) +
             "zelkodic: 1 entry, 1 word in 1 row\nzelkodic: joined 1 line to an earlier line of its reading\n"
             "zelkodic: 1 repeated word kept once\n"
             "zelkodic: skipped what cannot be written: 5 words\n",
         kept, {}},
    });
}

TEST(ZelkodicReport, StatsCountASourceItCannotWriteWhole)
{
    // What --stats shows of the source without its unwritable lines.
    RunResult whole = zelkodic({"--stats", "good.txt"}, {{"good.txt", "い\tB\n"}});
    ASSERT_EQ(whole.status, 0) << whole.err;
    // The cases below expect this very text, so an empty one would let them pass without any
    // table.
    ASSERT_NE(whole.out, "");
    // The good entry of both sources is the one in good.txt, so the rows of either, or of the two
    // joined, must equal the table above.
    const Files two = {{"b1.txt", forbidden_words(3)}, {"b2.txt", "い\tB\n"}};
    const std::string stats_of = "; the rows count only what can be\n";
    // The status is 0 although lines cannot be written, and their notices are warnings. The count
    // of lines is not bounded by the limit: at --max-errors 2, two are shown, one is hidden and 3
    // are counted.
    run_cases({
        {"warned, counted, the rows shown", {"--stats", "b1.txt"}, {two[0]}, 0,
         notices("b1.txt", 1, 3, true) + "zelkodic: b1.txt: 3 lines cannot be written whole" + stats_of, whole.out,
         {}},
        {"bounded by --max-errors; a source written whole says nothing", {"b1.txt", "b2.txt", "--stats", "--max-errors", "2"},
         two, 0,
         notices("b1.txt", 1, 2, true) + hidden("b1.txt", "2 warnings", 1) +
             "zelkodic: b1.txt: 3 lines cannot be written whole" + stats_of,
         whole.out, {}},
        {"one line", {"--stats", "b1.txt"}, {{"b1.txt", forbidden_words(1)}}, 0,
         notices("b1.txt", 1, 1, true) + "zelkodic: b1.txt: 1 line cannot be written whole" + stats_of, whole.out,
         {}},
    });
}

}  // namespace

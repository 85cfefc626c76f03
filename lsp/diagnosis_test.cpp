/*
 * Feeds small Shift-JIS documents to the diagnosis and compares its findings, flattened to
 * strings, with lists written out here. UTF-8 lines are converted by sjis_lines, loaded by
 * diagnosed as one change to an empty diagnosis, and rendered by texts. Lines of a finding count
 * from 0, while the line numbers inside its message count from 1. The last test instead edits one
 * diagnosis step by step and holds it against a new one built from the same lines.
 */
#include "diagnosis.h"

#include <gtest/gtest.h>

#include <random>

#include "line_text.h"

static std::vector<std::string> sjis_lines(const std::vector<std::string>& utf8)
{
    std::vector<std::string> lines;
    for (const std::string& line : utf8)
        lines.push_back(sjis_line(line).bytes);
    return lines;
}

// The findings as "line:column message", a * for a whole-line one.
static std::vector<std::string> texts(const Diagnosis& diagnosis)
{
    std::vector<std::string> all;
    for (const LineFinding& f : diagnosis_findings(diagnosis))
        all.push_back(std::to_string(f.line) + ":" + (f.whole_line ? "*" : std::to_string(f.column)) + " " +
                      (f.level == FindingLevel::Error ? "E " : f.level == FindingLevel::Warning ? "W " : "N ") + f.message);
    return all;
}

static DocumentLines lines_of(const std::vector<std::string>& lines)
{
    DocumentLines all;
    for (const std::string& line : lines)
        append_line(all, line);
    return all;
}

static Diagnosis diagnosed(DocumentKind kind, const std::vector<std::string>& lines)
{
    Diagnosis diagnosis = start_diagnosis(kind);
    update_diagnosis(diagnosis, lines_of(lines), 0, 0, lines.size());
    return diagnosis;
}

TEST(Diagnosis, ZelkocheckFindingsWithTheirFixes)
{
    // One line of row わ among those of row か: it alone is out of order.
    auto lines = sjis_lines({":ん;/x/", ":か;/蚊", ":か;/a//b/", ":か;/可/", ":か;/加/", ":わ;/和/", ":か;/化/"});
    Diagnosis diagnosis = diagnosed(DocumentKind::Dictionary, lines);
    // Columns count Shift-JIS bytes from 1. In ":か;/a//b/" the kana takes bytes 2 and 3, so the
    // second slash of the empty word is byte 8, though only the seventh character.
    std::vector<std::string> expected = {
        "1:6 E the entry does not end in \"/\"",
        "2:8 E empty word (\"//\")",
        "5:* E entry of row わ out of order, after row か; row わ belongs before line 4",
        "-1:0 W no entries for rows わ, ろ, れ, る, り, ら, よ, ゆ, や, も, め, む, み, ま, ぽ, ぼ, ほ, ぺ, べ, へ, ぷ, ぶ, ふ, "
        "ぴ, び, ひ, ぱ, ば, は, の, ね, ぬ, に, な, ど, と, で, て, づ, つ, ぢ, ち, だ, た, ぞ, そ, ぜ, せ, ず, す, じ, "
        "し, ざ, さ, ご, こ, げ, け, ぐ, く, ぎ, き, が, お, え, う, い, あ",
    };
    EXPECT_EQ(texts(diagnosis), expected);
    std::vector<LineFinding> found = diagnosis_findings(diagnosis);
    EXPECT_EQ(found[0].fix, Fix::AddFinalSlash);
    EXPECT_EQ(found[1].fix, Fix::DropEmptyWord);
    // What target counts depends on the remedy: a line index for MoveLine, a byte length for
    // DropRepeatedWord. Hence the assertion before target is read as a line.
    ASSERT_EQ(found[2].fix, Fix::MoveLine);
    EXPECT_EQ(found[2].target, 3);  // before the first line of か, the next row with entries
    RowInfo info = row_info(diagnosis, 3);
    EXPECT_EQ(info.row, 64);
    EXPECT_EQ(info.size, 30);  // ":か;/可/", ":か;/加/", ":か;/化/" and their CR LFs
    EXPECT_TRUE(info.last);
    EXPECT_EQ(row_info(diagnosis, 5).row, -1);  // out of order: the rows pass over it
    EXPECT_EQ(row_info(diagnosis, 6).row, 64);
    EXPECT_FALSE(row_info(diagnosis, 0).last);
}

TEST(Diagnosis, RepeatsAsZelkocheckFindsThem)
{
    auto lines = sjis_lines({":ん;/字/", ":かい;/貝/介/貝/", ":かき;/柿/", ":かい;/貝/介/貝/", ":かき;/牡蠣/", ":かく;/書/"});
    Diagnosis diagnosis = diagnosed(DocumentKind::Dictionary, lines);
    std::vector<std::string> found = texts(diagnosis);
    found.pop_back();  // the rows without entries
    EXPECT_EQ(found, (std::vector<std::string>{
                         "1:14 W word 3 \"貝\" is the same as word 1 of the entry",
                         "3:14 W word 3 \"貝\" is the same as word 1 of the entry",
                         "3:1 W the same entry line as line 2",
                         "4:2 N reading \"かき\" also on line 3, not next to this one; the entries of a reading usually "
                         "stand together",
                     }));
    LineFinding word = diagnosis_findings(diagnosis)[0];
    EXPECT_EQ(word.fix, Fix::DropRepeatedWord);
    EXPECT_EQ(word.target, 2);  // the bytes of 貝
}

TEST(Diagnosis, DefinitionFindings)
{
    // The first two lines are equal in full, yet the finding is about the key. In the last line
    // the closing slash is byte 18: six bytes up to the first slash, then four words of two bytes
    // with a slash each. Definitions have no finding about rows, so nothing is popped here.
    auto lines = sjis_lines({":K00;/あ/い/う/え/お/", ":K00;/あ/い/う/え/お/", ":K01;/あ/い/う/え/"});
    EXPECT_EQ(texts(diagnosed(DocumentKind::Definition, lines)),
              (std::vector<std::string>{"1:2 E key K00 is defined twice (first at line 1)",
                                        "2:18 E 4 words; a definition line has exactly 5"}));
}

TEST(Diagnosis, PairsWithNoCharacterAsZelkocheckTellsThem)
{
    // か is 0x82A9; 0x8540 and 0xEB40 name no character, 0xF040 is user-defined.
    std::vector<std::string> dictionary = {":\x82\xA9;/\x85\x40/\r\n", ":\x82\xA9\xEB\x40;/\xF0\x40/\r\n",
                                           ":\x82\xA9;/\x85\x40\r\n"};
    std::vector<std::string> found = texts(diagnosed(DocumentKind::Dictionary, dictionary));
    found.pop_back();  // the rows without entries
    const std::string NONE = " name no character of code page 932; iconv and the library's conversion refuse them";
    EXPECT_EQ(found, (std::vector<std::string>{"0:6 W the bytes \\x85\\x40" + NONE, "1:4 W the bytes \\xEB\\x40" + NONE,
                                               "2:6 E the entry does not end in \"/\"",
                                               "2:6 E the bytes \\x85\\x40" + NONE}));
    std::vector<std::string> definition = {":K01 \x85\x40;/\x82\xA0/\x82\xA2/\x82\xA4/\x82\xA6/\x82\xA8/\r\n"};
    EXPECT_EQ(texts(diagnosed(DocumentKind::Definition, definition)),
              (std::vector<std::string>{"0:6 W the bytes \\x85\\x40" + NONE}));
}

// Changed line by line, the diagnosis is the one a fresh start gives, over
// many saved states of the rows.
TEST(Diagnosis, ChangesGiveWhatAFreshStartGives)
{
    // ゐ is no row of its own: the list of rows without entries in the first test does not name it.
    // The random lines thus include readings outside the rows.
    const char* heads[] = {"ん", "わ", "か", "あ", "ゐ"};
    // A fixed seed gives the same lines and edits on each run, so a failing step can be repeated.
    std::mt19937 random(19);
    auto some_line = [&] {
        std::string line = ":";
        line += heads[random() % 5];
        line += std::string(random() % 3, 'x') + ";/";
        // The random lines are faulty at times: no words leaves ":か;/", a word of length 0 gives
        // "//", and about one line in fifty loses its last slash.
        int words = static_cast<int>(random() % 3);
        for (int w = 0; w < words; ++w)
            line += std::string(random() % 400, 'w') + "/";
        if (random() % 50 == 0)
            line.pop_back();
        return sjis_line(line).bytes;
    };
    std::vector<std::string> lines;
    // 3000 equal lines of ん, then 5000 of か, then 1000 random ones: long runs in row order with a
    // disordered tail, so that edits fall both far from the end and among the disorder.
    for (int i = 0; i < 9000; ++i)
        lines.push_back(i < 3000 ? sjis_line(":ん;/a/").bytes : i < 8000 ? sjis_line(":か;/b/").bytes : some_line());
    Diagnosis diagnosis = diagnosed(DocumentKind::Dictionary, lines);
    for (int step = 0; step < 40; ++step) {
        std::size_t first = random() % lines.size();
        // The cap keeps the removal inside the document: at the last line at most one line can go.
        // Removing and inserting nothing is possible too, and must leave the findings as they
        // were. Forty steps take at most 80 lines, so lines never becomes empty for the modulo
        // above.
        std::size_t removed = std::min<std::size_t>(random() % 3, lines.size() - first);
        std::size_t inserted = random() % 3;
        lines.erase(lines.begin() + static_cast<long>(first), lines.begin() + static_cast<long>(first + removed));
        for (std::size_t i = 0; i < inserted; ++i)
            lines.insert(lines.begin() + static_cast<long>(first), some_line());
        // The lines passed are those after the edit, while first, removed and inserted tell how
        // they came from the earlier ones. The edit of lines therefore has to come first.
        update_diagnosis(diagnosis, lines_of(lines), first, removed, inserted);
        ASSERT_EQ(texts(diagnosis), texts(diagnosed(DocumentKind::Dictionary, lines))) << step;
    }
}

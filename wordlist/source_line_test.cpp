/*
 * Checks the two cutters of source lines by turning what they return into text and comparing
 * strings, so that one comparison covers the ranges and the counts together. The first test holds
 * cut_source_line to results written out by hand for the three formats. The second holds
 * cut_skk_checked to an expected verdict and, where it takes a line, to what cut_source_line makes
 * of the same bytes. The second test thus leans on the SKK rows of the first: a fault common to
 * both cutters shows only there.
 */
#include "source_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The pieces of the line that a cut names, as text: the reading, each word
// after "|", then the counts of what SKK leaves out.
std::string pieces(const std::string& line, ByteRange reading, const ByteRange* words, std::size_t count, int computed,
                   int annotations, int okuri_blocks)
{
    // substr throws if a range starts past the end of the line, but allows a start right at the
    // end, as the empty word of "あい\t" needs.
    std::string shown = line.substr(reading.at, reading.size);
    // The bar goes before each word, even an empty one, so "あ|" (one empty word) differs from "あ"
    // (no words).
    for (std::size_t i = 0; i < count; ++i)
        shown += "|" + line.substr(words[i].at, words[i].size);
    // Left out when the counts add up to 0, so an expected text without parentheses also says that
    // nothing was left out of the line.
    if (computed + annotations + okuri_blocks > 0)
        shown += " (" + std::to_string(computed) + " computed, " + std::to_string(annotations) + " annotations, " +
                 std::to_string(okuri_blocks) + " okuri blocks)";
    return shown;
}

// What cut_source_line makes of a line: "blank", the pieces of an entry,
// or "at N: WHY" of a malformed line.
std::string cut_of(SourceFormat format, const std::string& line)
{
    SourceLine cut;
    // Were it kept, the line's first byte would show up as an extra word in front of the expected
    // ones.
    cut.words.push_back({0, 1});  // replaced, never added to
    cut_source_line(format, line.data(), line.size(), &cut);
    switch (cut.kind) {
    case SourceLine::Kind::Blank:
        return "blank";
    case SourceLine::Kind::Malformed:
        // The place is a byte offset from 0, not a column of characters.
        return "at " + std::to_string(cut.at) + ": " + cut.why;
    case SourceLine::Kind::Entry:
        break;
    }
    return pieces(line, cut.reading, cut.words.data(), cut.words.size(), cut.computed, cut.annotations,
                  cut.okuri_blocks);
}

struct LineCase {
    SourceFormat format;
    const char* line;
    const char* cut;
    const char* why;
};

// Offsets count UTF-8 bytes, three to each kana or kanji here. In ":あ;/亜" the colon takes 1, the
// reading 3, ";/" 2 and the word 3, so the missing slash is reported at 9, the line's length. A
// new row needs its offset counted the same way.
const LineCase LINE_CASES[] = {
    {SourceFormat::Zelko, ":あい;/愛/藍/", "あい|愛|藍", "an entry of two words"},
    {SourceFormat::Zelko, ":あ;//", "あ|", "an empty word is cut, for the checks to refuse"},
    {SourceFormat::Zelko, ":;/亜/", "|亜", "an empty reading is cut, for the checks to refuse"},
    {SourceFormat::Zelko, "", "blank", "an empty line"},
    {SourceFormat::Zelko, "あ;/亜/", "at 0: the line does not start with \":\"", "no colon"},
    {SourceFormat::Zelko, ":あ/亜/", "at 4: no \";/\" after the reading", "the slash without its semicolon"},
    {SourceFormat::Zelko, ":/亜/", "at 1: no \";/\" after the reading", "the slash right after the colon"},
    {SourceFormat::Zelko, ":あ;", "at 5: no \";/\" after the reading", "no slash at all: the end is named"},
    {SourceFormat::Zelko, ":あ;/亜", "at 9: the line does not end in \"/\"", "the last word unclosed"},
    {SourceFormat::Skk, "あい /愛/藍/", "あい|愛|藍", "an entry of two words"},
    {SourceFormat::Skk, "あい /愛/ \t", "あい|愛", "spaces and TABs after the last slash"},
    {SourceFormat::Skk, "あい /愛;love/藍/", "あい|愛|藍 (0 computed, 1 annotations, 0 okuri blocks)",
     "an annotation cut off"},
    {SourceFormat::Skk, "あr /有/[る/有/]/", "あr|有 (0 computed, 0 annotations, 1 okuri blocks)",
     "an okuri block left out whole"},
    {SourceFormat::Skk, "きょう /(skk-current-date)/今日/", "きょう|今日 (1 computed, 0 annotations, 0 okuri blocks)",
     "a computed candidate left out"},
    {SourceFormat::Skk, "かぶ /(株)/", "かぶ|(株)", "parentheses that start no Lisp form are a word"},
    {SourceFormat::Skk, ";; okuri-ari entries.", "blank", "a comment"},
    {SourceFormat::Skk, "あい", "at 6: no \" /\" after the reading", "no space: the end is named"},
    {SourceFormat::Skk, "あい 愛/", "at 7: no \" /\" after the reading", "the space without its slash"},
    {SourceFormat::Skk, "あい /", "at 8: the line does not end in \"/\"", "a slash alone after the reading"},
    {SourceFormat::Skk, "あい /愛", "at 11: the line does not end in \"/\"", "the last word unclosed"},
    {SourceFormat::Tab, "あい\t愛", "あい|愛", "a reading and its word"},
    {SourceFormat::Tab, "あい\t愛\t名詞", "あい|愛", "the part of speech after a second TAB left out"},
    {SourceFormat::Tab, "あい\t", "あい|", "an empty word is cut, for the checks to refuse"},
    {SourceFormat::Tab, "# a comment", "blank", "a comment of # "},
    {SourceFormat::Tab, "!a comment", "blank", "a comment of !"},
    {SourceFormat::Tab, "あい 愛", "at 10: no TAB after the reading", "a space is no TAB"},
};

TEST(SourceLine, CutsEachFormatsLines)
{
    // The line becomes a std::string up to its first NUL, so a row of this table cannot test a NUL
    // inside a line.
    for (const LineCase& c : LINE_CASES)
        EXPECT_EQ(cut_of(c.format, c.line), c.cut) << c.why << ": " << c.line;
}

// The places of the bytes below 0x40, as the straight conversion notes them.
std::vector<std::uint32_t> low_bytes(const std::string& line)
{
    // Filled in ascending order, which cut_skk_checked requires. For "\x82\xA0
    // /\x88\x9F/\x88\xA2/" it holds 2, 3, 6 and 9: the space and the three slashes.
    std::vector<std::uint32_t> low;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // Without the cast, where char is signed, a lead byte such as 0x82 would be negative and
        // pass for a low one.
        if (static_cast<unsigned char>(line[i]) < 0x40)
            low.push_back(static_cast<std::uint32_t>(i));
    }
    return low;
}

TEST(SourceLine, CheckedSkkCutIsTheCutOrDeclines)
{
    // Shift-JIS lines: what cut_skk_checked takes it cuts as
    // cut_source_line does; what take_line would have to say, it declines.
    struct Case {
        // A std::string, not a pointer as in LineCase, because the overlong lines are built at run
        // time.
        std::string line;
        SkkLineCheck check;
        const char* why;
    };
    // A hex escape runs on through every hex digit after it, so a letter from a to f right behind
    // one would need its literal split. In the case of two 600s each part fits alone, but together
    // they make 1 + 600 + 2 + 600 + 1 + 2 = 1206 bytes, over the 1023 that word_fits names.
    const Case CASES[] = {
        {"\x82\xA0 /\x88\x9F/\x88\xA2/", SkkLineCheck::Taken, "an entry of two words"},
        {"\x82\xA0 /\x88\x9F;note/\x88\xA2/  ", SkkLineCheck::Taken, "an annotation, and spaces after"},
        {"\x82\xA0r /\x97\x4C/[\x82\xE9/\x97\x4C/]/", SkkLineCheck::Taken, "an okuri block"},
        {";; comment", SkkLineCheck::Blank, "a comment"},
        {"", SkkLineCheck::Blank, "an empty line"},
        {"\x82\xA0 //", SkkLineCheck::Declined, "an empty word"},
        {"\x82\xA0 /;note/", SkkLineCheck::Declined, "a word that its annotation leaves empty"},
        {"\x82\xA0:x /\x88\x9F/", SkkLineCheck::Declined, "a colon in the reading"},
        {"\x82\xA0 /\x88\x9F:/", SkkLineCheck::Declined, "a colon in a word"},
        {"\x82\xA0 /\x88\x9F\t/", SkkLineCheck::Declined, "a TAB in a word"},
        {"\x82\xA0", SkkLineCheck::Declined, "no space after the reading"},
        {"\x82\xA0 /\x88\x9F", SkkLineCheck::Declined, "the last word unclosed"},
        {std::string(600, 'a') + " /" + std::string(600, 'b') + "/", SkkLineCheck::Declined,
         "a word too long for a line with its reading"},
        {std::string(1100, 'a') + " /b/", SkkLineCheck::Declined, "a reading too long for a line"},
    };
    for (const Case& c : CASES) {
        std::vector<std::uint32_t> low = low_bytes(c.line);
        CheckedSkkLine checked;
        std::vector<ByteRange> words{{0, 1}};  // appended to, and left as it was where declined
        SkkLineCheck check = cut_skk_checked(c.line.data(), c.line.size(), low.data(), low.size(), &checked, words);
        // As plain numbers a failure prints 0, 1 or 2, for Blank, Taken or Declined.
        EXPECT_EQ(static_cast<int>(check), static_cast<int>(c.check)) << c.why;
        // Goes by the verdict returned, not the one expected, so a line taken by mistake still has
        // its pieces compared.
        if (check != SkkLineCheck::Taken) {
            EXPECT_EQ(words.size(), 1u) << c.why;
            continue;
        }
        SourceLine cut;
        cut_source_line(SourceFormat::Skk, c.line.data(), c.line.size(), &cut);
        // Skips the word put in beforehand, which sits in front of those appended.
        EXPECT_EQ(pieces(c.line, checked.reading, words.data() + 1, words.size() - 1, checked.computed,
                         checked.annotations, checked.okuri_blocks),
                  pieces(c.line, cut.reading, cut.words.data(), cut.words.size(), cut.computed, cut.annotations,
                         cut.okuri_blocks))
            << c.why;
    }
}

}  // namespace

/*
 * Tests that a document edited in place ends up the same as one opened afresh on the resulting
 * text. The table tests open the text before, apply change_document or replace_document, open the
 * text after as a second document, and compare the two by text, Shift-JIS bytes and findings. A
 * fault shared by both paths would go unseen that way, so the last two tests state the expected
 * lines outright, for line ends and for characters Shift-JIS does not give back. The tests share
 * no state; each case starts from its own open_document.
 */
#include "open_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The findings as "line:column message".
std::vector<std::string> findings_of(const OpenDocument& document)
{
    // The order of the findings counts too, since the vectors made here are compared element by
    // element.
    std::vector<std::string> all;
    for (const LineFinding& f : diagnosis_findings(document.diagnosis))
        all.push_back(std::to_string(f.line) + ":" + std::to_string(f.column) + " " + f.message);
    return all;
}

// Every editor line, as the document gives it back.
std::vector<std::string> lines_of(const OpenDocument& document)
{
    // The bound is editor_lines, not sjis.size(), so a last line end shows: ":ん;/x/\n" gives two
    // strings, the second empty, and ":ん;/x/" gives one.
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < editor_lines(document); ++i)
        lines.push_back(line_text(document, i));
    return lines;
}

// after is written with LF alone, whatever line ends text brings in, because document_text is
// compared with it directly.
struct ChangeCase {
    const char* why;
    std::string before;
    TextPosition start, end;  // in UTF-16 units
    std::string text;
    std::string after;  // the whole text, lines joined with LF
};

const ChangeCase CHANGE_CASES[] = {
    {"a character typed inside a line", ":ん;/x/\n:か;/蚊/\n", {1, 4}, {1, 4}, "可", ":ん;/x/\n:か;/可蚊/\n"},
    {"two lines joined", ":ん;/x/\n:か;/蚊/\n:あ;/亜/\n", {0, 6}, {1, 0}, "", ":ん;/x/:か;/蚊/\n:あ;/亜/\n"},
    {"a line split, CR LF", ":ん;/x/:か;/蚊/\n", {0, 6}, {0, 6}, "\r\n", ":ん;/x/\n:か;/蚊/\n"},
    {"lines added with CR alone", ":ん;/x/\n", {1, 0}, {1, 0}, ":か;/a/\r:あ;/b/\r", ":ん;/x/\n:か;/a/\n:あ;/b/\n"},
    {"text after the last line end", ":ん;/x/\n", {1, 0}, {1, 0}, ":か;/a/", ":ん;/x/\n:か;/a/"},
    {"the last line end taken", ":ん;/x/\n:か;/a/\n", {1, 6}, {2, 0}, "", ":ん;/x/\n:か;/a/"},
    {"an empty line last of the file", ":ん;/x/\n", {1, 0}, {1, 0}, "\n", ":ん;/x/\n\n"},
    {"everything replaced by nothing", ":ん;/x/\n:か;/a/\n", {0, 0}, {2, 0}, "", ""},
    {"positions past the end", ":ん;/x/", {5, 9}, {7, 0}, "\n:あ;/b/", ":ん;/x/\n:あ;/b/"},
    {"an end before the start", ":ん;/xy/\n", {0, 6}, {0, 5}, "", ":ん;/x/\n"},
    // ¥, 〜 and — go to codes that come back as \, ～ and ―: kept as they are.
    {"characters code page 932 maps one way", ":ん;/x/\n:か;/¥〜—/\n", {0, 5}, {0, 5}, "z",
     ":ん;/xz/\n:か;/¥〜—/\n"},
    {"after a character mapped one way", ":か;/¥1/\n", {0, 5}, {0, 6}, "2", ":か;/¥2/\n"},
    {"a character code page 932 lacks, then taken out", ":か;/𠮷/\n:あ;/𠮷/\n", {0, 4}, {0, 6}, "吉",
     ":か;/吉/\n:あ;/𠮷/\n"},
    {"bytes that are no UTF-8", ":か;/a/\n", {0, 5}, {0, 5}, "\xFF", ":か;/a\xFF/\n"},
};

TEST(OpenDocument, AChangeGivesWhatOpeningItsTextGives)
{
    for (const ChangeCase& c : CHANGE_CASES) {
        OpenDocument document = open_document(DocumentKind::Dictionary, c.before, 1);
        change_document(document, c.start, c.end, c.text, PositionUnits::Utf16);
        OpenDocument fresh = open_document(DocumentKind::Dictionary, c.after, 1);
        EXPECT_EQ(document_text(document), c.after) << c.why;
        EXPECT_EQ(lines_of(document), lines_of(fresh)) << c.why;
        EXPECT_EQ(document.sjis.bytes, fresh.sjis.bytes) << c.why;
        EXPECT_EQ(document.unmapped_lines, fresh.unmapped_lines) << c.why;
        EXPECT_EQ(findings_of(document), findings_of(fresh)) << c.why;
        // Runs over the lines of the file only; the empty editor line after a last line end is not
        // one of them, and unmapped_at takes a line of the file.
        for (std::size_t i = 0; i < fresh.sjis.size(); ++i)
            EXPECT_EQ(unmapped_at(document, i).offset, unmapped_at(fresh, i).offset) << c.why << ", line " << i;
    }
}

// after may hold CR or CR LF here, so the test compares document_text with that of the fresh
// document and not with after itself.
struct ReplaceCase {
    const char* why;
    std::string before;
    std::string after;
};

// Many cases aim at lines found alike from the front and from the end. When one line is doubled,
// the old line matches at both ends; counted twice, it would make two unchanged lines out of a
// text that had one. When ":か;/蚊/" becomes ":か;/蚊/x", all the old line's bytes match, yet the line
// has changed, so a match must reach the line end.
const ReplaceCase REPLACE_CASES[] = {
    {"one line changed", ":ん;/x/\n:か;/蚊/\n:あ;/亜/\n", ":ん;/x/\n:か;/可/\n:あ;/亜/\n"},
    {"a line added first", ":か;/蚊/\n:あ;/亜/\n", ":ん;/x/\n:か;/蚊/\n:あ;/亜/\n"},
    {"a line taken last", ":か;/蚊/\n:あ;/亜/\n", ":か;/蚊/\n"},
    {"the same lines, the last line end taken", ":か;/蚊/\n:あ;/亜/\n", ":か;/蚊/\n:あ;/亜/"},
    {"a repeat made of lines alike", ":か;/蚊/\n:か;/蚊/\n", ":か;/蚊/\n:か;/蚊/\n:か;/蚊/\n"},
    {"a text wholly new", ":か;/蚊/\n", ":わ;/和/\n:ん;/ん/\n"},
    // \ and ¥ have one Shift-JIS code: alike in bytes, not as the editor has them.
    {"a backslash become a yen sign", ":か;/a\\b/\n:あ;/亜/\n", ":か;/a¥b/\n:あ;/亜/\n"},
    {"a yen sign become a backslash", ":か;/a¥b/\n:あ;/亜/\n", ":か;/a\\b/\n:あ;/亜/\n"},
    {"a character code page 932 lacks put in", ":か;/吉/\n", ":か;/𠮷/\n"},
    {"everything taken", ":か;/蚊/\n", ""},
    {"lines held beside their Shift-JIS alike at both ends", ":か;/𠮷/\n:か;/蚊/\n:あ;/¥〜/\n",
     ":か;/𠮷/\n:か;/可/\n:あ;/¥〜/\n"},
    {"a line held beside its Shift-JIS become one that gives it back", ":か;/𠮷/\n:あ;/亜/\n", ":か;/吉/\n:あ;/亜/\n"},
    {"the same Shift-JIS, bytes that are no UTF-8 in place of ？", ":か;/？/\n:あ;/亜/\n", ":か;/\xFF/\n:あ;/亜/\n"},
    {"a line last alike, the first not", ":か;/蚊/\n:あ;/亜/\n", ":が;/蛾/\n:あ;/亜/\n"},
    {"a line grown at its end: its start alike is not the line", ":か;/蚊/\n:あ;/亜/\n", ":か;/蚊/x\n:あ;/亜/x\n"},
    {"the lines alike, their line ends CR LF and CR", ":か;/蚊/\n:あ;/亜/\n:ん;/x/\n", ":か;/蚊/\r\n:あ;/可/\r:ん;/x/\r\n"},
    {"empty lines between lines alike", ":か;/蚊/\n\n:あ;/亜/\n", ":か;/蚊/\n\n\n:あ;/亜/\n"},
    {"a line doubled: the lines alike at both ends do not overlap", ":か;/蚊/\n", ":か;/蚊/\n:か;/蚊/\n"},
    {"a lone CR ends the lines alike at the front", ":か;/蚊/\n:わ;/x/\n:あ;/亜/\n", ":か;/蚊/\r:あ;/亜/\n"},
    {"a line taken from the middle, no line end last", ":か;/蚊/\n:わ;/x/\n:あ;/亜/", ":か;/蚊/\n:あ;/亜/"},
};

TEST(OpenDocument, AWholeTextGivesWhatOpeningItGives)
{
    for (const ReplaceCase& c : REPLACE_CASES) {
        OpenDocument document = open_document(DocumentKind::Dictionary, c.before, 1);
        replace_document(document, c.after);
        OpenDocument fresh = open_document(DocumentKind::Dictionary, c.after, 1);
        EXPECT_EQ(document_text(document), document_text(fresh)) << c.why;
        EXPECT_EQ(lines_of(document), lines_of(fresh)) << c.why;
        EXPECT_EQ(document.sjis.bytes, fresh.sjis.bytes) << c.why;
        // An entry left in kept for a line that no longer needs it, as when 𠮷 becomes 吉, could
        // still give back the right text; only the count shows it.
        EXPECT_EQ(document.kept.size(), fresh.kept.size()) << c.why;
        EXPECT_EQ(document.unmapped_lines, fresh.unmapped_lines) << c.why;
        EXPECT_EQ(findings_of(document), findings_of(fresh)) << c.why;
    }
}

// A text large enough that its two ends are compared at once.
std::string large_text(std::size_t lines)
{
    static const char* const KANA[] = {"か", "き", "く", "け", "こ"};
    std::string text;
    for (std::size_t i = 0; i < lines; ++i)
        text += std::string(":") + KANA[i * 5 / lines] + std::to_string(i) + ";/語" + std::to_string(i % 97) + "/\n";
    return text;
}

// Text with the line that starts at offset at replaced by line.
std::string with_line(const std::string& text, std::size_t at, const std::string& line)
{
    // Drops the bytes from at through the next LF, so line must bring its own LF, and an empty
    // line removes the old one. An LF must follow at: without one, find gives npos, the + 1 wraps
    // to 0 and the whole text is appended.
    return text.substr(0, at) + line + text.substr(text.find('\n', at) + 1);
}

TEST(OpenDocument, ALargeTextSentAgainGivesWhatOpeningItGives)
{
    // Large enough to be compared in four parts at once, from its ends and
    // from the marks of the text before, a quarter from each end.
    const std::string text = large_text(120000);
    // Asserted because on a smaller text the cases below could pass without the comparison in
    // parts ever being reached. The bound is 2097152 bytes.
    ASSERT_GT(text.size(), 2u << 20);
    // Gives the start of the first line after that many eighths of text. 2 and 6 fall at the
    // quarters, where the marks are; 1 and 7 fall outside them, 4 between.
    auto line_at = [&](std::size_t fraction_of_8) { return text.find('\n', text.size() * fraction_of_8 / 8) + 1; };
    const std::size_t middle = line_at(4);
    // Includes its LF, so the line can be doubled, cut out or prefixed without joining its
    // neighbours.
    const std::string line = text.substr(middle, text.find('\n', middle) + 1 - middle);
    std::string same_lines;
    // The opposite of large_text: with all lines equal, a comparison started at a shifted place
    // still finds matches, so matching bytes alone do not show that the line numbers agree.
    while (same_lines.size() < text.size())
        same_lines += ":か;/蚊/\n";
    // With two texts in sent, the second is compared with what the first replace_document left
    // behind, its marks included.
    struct {
        const char* why;
        std::string before;
        std::vector<std::string> sent;  // whole, one after the other
    } const CASES[] = {
        {"a line changed in the middle, then back", text, {with_line(text, middle, "x" + line), text}},
        {"the same text", text, {text, text}},
        {"a line doubled in the middle", text, {text.substr(0, middle) + line + text.substr(middle)}},
        {"a line taken from the middle", text, {text.substr(0, middle) + text.substr(middle + line.size())}},
        {"every line alike, one more", same_lines, {same_lines + ":か;/蚊/\n"}},
        {"every line alike, one fewer", same_lines, {same_lines.substr(0, same_lines.size() - 9)}},
        {"a line added last, then first", text, {text + ":ん;/x/\n", ":ん;/x/\n" + text + ":ん;/x/\n"}},
        // The marks no longer where they stood: what is walked from them must not count.
        {"a line before the first mark grown", text,
         {with_line(text, middle, "x" + line), with_line(with_line(text, line_at(1), ":か;/長い語/\n"), middle, "y" + line)}},
        {"the first line's LF become CR LF", text,
         {with_line(text, middle, "x" + line), with_line(with_line(text, 0, text.substr(0, text.find('\n')) + "\r\n"),
                                                          middle, "y" + line)}},
        {"a line after the last mark taken", text,
         {with_line(text, middle, "x" + line), with_line(with_line(text, line_at(7), ""), middle, "y" + line)}},
        // Every line after it a line on: at the marks' places stand lines alike to those before.
        {"lines alike everywhere, one as long added near the front", same_lines,
         {same_lines + ":ん;/x/\n", ":か;/蚊/\n:ん;/xyz/\n" + same_lines.substr(11) + ":ん;/x/\n"}},
        {"lines alike everywhere, one as long added near the end", same_lines,
         {":ん;/x/\n" + same_lines, ":ん;/x/\n" + same_lines.substr(11) + ":ん;/xyz/\n:か;/蚊/\n"}},
        {"changes at both marks", text,
         {with_line(text, middle, "x" + line), with_line(with_line(text, line_at(2), ":こ;/x/\n"), line_at(6), ":こ;/y/\n")}},
    };
    for (const auto& c : CASES) {
        OpenDocument document = open_document(DocumentKind::Dictionary, c.before, 1);
        // The document is carried from step to step and checked after each, so a wrong state is
        // reported at the text that caused it.
        for (std::size_t step = 0; step < c.sent.size(); ++step) {
            replace_document(document, c.sent[step]);
            OpenDocument fresh = open_document(DocumentKind::Dictionary, c.sent[step], 1);
            // EXPECT_TRUE on == keeps a failure short; EXPECT_EQ would print both operands, here
            // the contents of a text of megabytes.
            EXPECT_TRUE(document.sjis.bytes == fresh.sjis.bytes) << c.why << ", text " << step;
            EXPECT_TRUE(document.sjis.starts == fresh.sjis.starts) << c.why << ", text " << step;
            EXPECT_EQ(document.ends_in_line_end, fresh.ends_in_line_end) << c.why << ", text " << step;
            EXPECT_EQ(findings_of(document), findings_of(fresh)) << c.why << ", text " << step;
        }
    }
}

TEST(OpenDocument, LineEndsSplitAlikeWhereverTheyStand)
{
    // A CR LF, a CR and an LF before and across every place a run of
    // sixteen bytes ends.
    for (std::size_t pad = 0; pad < 40; ++pad) {
        // With pad 15 the CR is byte 15 and its LF byte 16, so the pair lies across the end of the
        // first sixteen; pad 31 does the same at the next. The LF after c followed by CR LF must
        // count as two line ends, which gives the empty line, and the closing CR has nothing after
        // it to look at.
        const std::string first(pad, 'a');
        OpenDocument document = open_document(DocumentKind::Definition, first + "\r\nb\rc\n\r\n" + first + "\r", 1);
        EXPECT_EQ(lines_of(document), (std::vector<std::string>{first, "b", "c", "", first, ""})) << pad;
    }
}

TEST(OpenDocument, ALineComesBackAsTheEditorSentIt)
{
    const std::string text = ":か;/¥〜—‖/\n:が;/𠮷/\r\n:あ;/a\xFF/\n\n:ん;/ん/";
    OpenDocument document = open_document(DocumentKind::Dictionary, text, 1);
    // The text has no last line end, so no empty line follows and the editor's five lines are the
    // file's five.
    EXPECT_EQ(lines_of(document), (std::vector<std::string>{":か;/¥〜—‖/", ":が;/𠮷/", ":あ;/a\xFF/", "", ":ん;/ん/"}));
    EXPECT_EQ(document.sjis.size(), 5u);
    EXPECT_EQ(unmapped_at(document, 1).point, U'\U00020BB7');
    // A UTF-8 offset, not a character count: in ":あ;/a" the あ takes three bytes and the other four
    // one each, so \xFF stands at 7.
    EXPECT_EQ(unmapped_at(document, 2).offset, 7);
    EXPECT_EQ(document.unmapped_lines, 2u);
    // Only what its Shift-JIS would not give back is held twice.
    EXPECT_EQ(document.kept.size(), 3u);
    replace_document(document, ":ん;/ん/\n");
    EXPECT_EQ(lines_of(document), (std::vector<std::string>{":ん;/ん/", ""}));
    EXPECT_TRUE(document.kept.empty());
    EXPECT_EQ(document.unmapped_lines, 0u);
}

}  // namespace

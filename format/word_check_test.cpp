#include "word_check.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace {

using Kind = WordCheck::Kind;

struct Case {
    std::string word;
    Kind kana;                 // result for a kana key
    std::string kana_char;     // the character named by BadChar
    Kind alphanumeric;         // result for an alphanumeric key
    std::string alphanumeric_char;
};

TEST(CheckWord, EachCharacterAgainstItsKeyClass)
{
    const std::string lone_lead = "\x82";
    Case cases[] = {
        // accepted for both classes: nothing, digits, punctuation
        {"", Kind::Ok, "", Kind::Ok, ""},
        {sjis("０９"), Kind::Ok, "", Kind::Ok, ""},
        {sjis("、＠"), Kind::Ok, "", Kind::Ok, ""},
        {sjis("－"), Kind::Ok, "", Kind::Ok, ""},  // listed twice in the set
        // kana keys: hiragana from ぁ to ん, and four single characters
        {sjis("ぁん"), Kind::Ok, "", Kind::BadChar, sjis("ぁ")},
        {sjis("あい"), Kind::Ok, "", Kind::BadChar, sjis("あ")},
        {sjis("ーヴ"), Kind::Ok, "", Kind::BadChar, sjis("ー")},
        {sjis("…∴"), Kind::Ok, "", Kind::BadChar, sjis("…")},
        {sjis("ア"), Kind::BadChar, sjis("ア"), Kind::BadChar, sjis("ア")},  // katakana is neither
        // alphanumeric keys: Ａ to ｚ with the codes between, and the full-width space
        {sjis("Ａｚ"), Kind::BadChar, sjis("Ａ"), Kind::Ok, ""},
        {"\x82\x7F", Kind::BadChar, "\x82\x7F", Kind::Ok, ""},  // between Ｚ and ａ
        {sjis("　"), Kind::BadChar, sjis("　"), Kind::Ok, ""},
        {"\x82\x9B", Kind::BadChar, "\x82\x9B", Kind::BadChar, "\x82\x9B"},  // just past ｚ
        {"\x82\x4E", Kind::BadChar, "\x82\x4E", Kind::BadChar, "\x82\x4E"},  // just before ０
        {"\x82\xF2", Kind::BadChar, "\x82\xF2", Kind::BadChar, "\x82\xF2"},  // just past ん
        // the first problem from the left decides
        {sjis("あx"), Kind::SingleByte, "", Kind::BadChar, sjis("あ")},
        {sjis("アx"), Kind::BadChar, sjis("ア"), Kind::BadChar, sjis("ア")},
        {sjis("x") + lone_lead, Kind::SingleByte, "", Kind::SingleByte, ""},
        {sjis("０CR"), Kind::SingleByte, "", Kind::SingleByte, ""},
        // a lead byte that ends the word is a character of its own
        {lone_lead, Kind::BadChar, lone_lead, Kind::BadChar, lone_lead},
        {sjis("あ") + lone_lead, Kind::BadChar, lone_lead, Kind::BadChar, sjis("あ")},
        // tokens are no concern of this check
        {"CR", Kind::SingleByte, "", Kind::SingleByte, ""},
        {"YMD", Kind::SingleByte, "", Kind::SingleByte, ""},
        // length comes before any character
        {"ABCDE", Kind::TooLong, "", Kind::TooLong, ""},
        {sjis("あいう"), Kind::TooLong, "", Kind::TooLong, ""},
        {"ABCD", Kind::SingleByte, "", Kind::SingleByte, ""},
    };
    for (const auto& c : cases) {
        WordCheck kana = check_word(c.word, KANA_KEY);
        EXPECT_EQ(kana.kind, c.kana) << escaped(c.word);
        EXPECT_EQ(kana.character, c.kana_char) << escaped(c.word);
        WordCheck alphanumeric = check_word(c.word, ALPHANUMERIC_KEY);
        EXPECT_EQ(alphanumeric.kind, c.alphanumeric) << escaped(c.word);
        EXPECT_EQ(alphanumeric.character, c.alphanumeric_char) << escaped(c.word);
    }
}

TEST(CheckWord, EveryPunctuationCharacterForBothClasses)
{
    std::string set = sjis("、。，．・：；？！｀°＾＿－／～｜’”（）［］｛｝「」＋－＝＜＞￥＄％＃＆＊＠");
    ASSERT_EQ(set.size(), 2u * 39);
    for (std::size_t at = 0; at < set.size(); at += 2) {
        std::string character = set.substr(at, 2);
        EXPECT_EQ(check_word(character, KANA_KEY).kind, Kind::Ok) << escaped(character);
        EXPECT_EQ(check_word(character, ALPHANUMERIC_KEY).kind, Kind::Ok) << escaped(character);
    }
}

// The codes just beside the allowed ones: a check by code ranges instead of
// the listed characters, or an end of a range off by one, lets them through.
TEST(CheckWord, RefusesTheNeighboursOfAllowedCharacters)
{
    const std::string refused[] = {
        sjis("゛"), sjis("￣"), sjis("‐"), sjis("±"), sjis("÷"), sjis("§"),  // gaps in the punctuation set
        sjis("〇"), sjis("―"), sjis("‥"), sjis("∞"), sjis("♂"), sjis("ン"), sjis("ヵ"),  // beside ー … ∴ ヴ
        "\x82\x9E", "\x82\x59", "\x82\x5F", "\x81\x3F",  // before ぁ, after ９, before Ａ, before the space
    };
    for (const std::string& character : refused) {
        for (unsigned char key_class : {KANA_KEY, ALPHANUMERIC_KEY}) {
            WordCheck check = check_word(character, key_class);
            EXPECT_EQ(check.kind, Kind::BadChar) << escaped(character) << " class " << int(key_class);
            EXPECT_EQ(check.character, character) << escaped(character) << " class " << int(key_class);
        }
    }
}

// "" if the word is accepted, else the problem and what its message quotes.
std::string problem_of(const std::string& word, int key)
{
    WordProblem problem = validate_word(word, KEY_TABLE[key]);
    switch (problem.kind) {
    case WordProblem::Kind::None:
        return "";
    case WordProblem::Kind::InvalidChar:
        return "invalid character [" + std::string(problem.quoted) + "]";
    case WordProblem::Kind::TooLong:
        return "too long [" + std::string(problem.quoted) + "]";
    }
    return "?";
}

std::string invalid_char(const std::string& shown)
{
    return "invalid character [" + shown + "]";
}

std::string too_long(const std::string& shown)
{
    return "too long [" + shown + "]";
}

TEST(ValidateWord, AcceptsTokensAndNamesTheFault)
{
    const int K01 = 1, A03 = 18;
    struct Case {
        std::string word;
        int key;
        std::string problem;  // "" when accepted
    } cases[] = {
        {"TAB", K01, ""},                                  // a token, for either class
        {"YMD", A03, ""},
        {"CR", K01, ""}, {"SP", K01, ""}, {"UP", A03, ""}, {"MDH", A03, ""}, {"HMS", K01, ""},
        {sjis("あ"), K01, ""},                             // an allowed character
        {"", A03, ""},                                     // an empty word
        {"cr", K01, invalid_char("cr")},                   // tokens are case-sensitive
        {"CRX", A03, invalid_char("CRX")},                 // ... and whole words
        {sjis("あx"), K01, invalid_char(sjis("あx"))},     // single byte: the whole word
        {sjis("０CR"), A03, invalid_char(sjis("０CR"))},   // a character and a token do not mix
        {sjis("アx"), K01, invalid_char(sjis("ア"))},      // bad character: that character alone
        {sjis("あ"), A03, invalid_char(sjis("あ"))},
        {sjis("あ") + "\x82", K01, invalid_char("\x82")},  // the lone lead byte alone
        {"ABCDEFGHIJ", K01, too_long("ABCDEFGHIJ")},       // too long: the whole word
        {sjis("あいう"), K01, too_long(sjis("あいう"))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(problem_of(c.word, c.key), c.problem) << escaped(c.word);
}

}  // namespace

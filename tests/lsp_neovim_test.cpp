// zelko-language-server in a real client: a headless Neovim opens a
// Shift-JIS dictionary with syntax, row, order and size slips; each
// diagnostic it holds stands on zelkocheck's line, at the character under
// zelkocheck's caret, with its message; the slip an edit mends is gone.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "test_support.h"
#include "text.h"

namespace {

std::string to_sjis(const std::string& utf8)
{
    std::string out(utf8.size() * 2, '\0');
    Converted converted = convert_to_sjis(utf8.data(), utf8.size(), out.data(), out.size());
    EXPECT_EQ(converted.fault, TextFault::None);
    out.resize(converted.written);
    return out;
}

// One diagnostic: its 0-based line, the character it starts at, its message.
struct Seen {
    long line;
    std::string character;
    std::string message;
    bool operator<(const Seen& o) const
    {
        return std::tie(line, character, message) < std::tie(o.line, o.character, o.message);
    }
    bool operator==(const Seen& o) const = default;
};

// The display width of the UTF-8 character starting with byte c, as
// zelkocheck's caret line counts it.
std::size_t width_of(const std::string& text, std::size_t at, std::size_t& length)
{
    unsigned char c = static_cast<unsigned char>(text[at]);
    length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    if (length == 1)
        return 1;
    // Half-width katakana U+FF61-U+FF9F take one column.
    if (length == 3 && c == 0xEF) {
        unsigned point = ((c & 0x0F) << 12) | ((text[at + 1] & 0x3F) << 6) | (text[at + 2] & 0x3F);
        if (point >= 0xFF61 && point <= 0xFF9F)
            return 1;
    }
    return 2;
}

// zelkocheck's findings on lines: the line shown and the caret under it
// give the character.
std::vector<Seen> zelkocheck_findings(const std::string& report)
{
    std::vector<Seen> found;
    std::istringstream in(report);
    std::string head, shown, caret;
    while (std::getline(in, head)) {
        // "zelko.dic:L:C: severity: message"
        if (head.rfind("zelko.dic:", 0) != 0 || head[10] < '0' || head[10] > '9')
            continue;
        std::getline(in, shown);
        std::getline(in, caret);
        std::size_t colon = head.find(':', 10);
        long line = std::stol(head.substr(10, colon - 10));
        std::size_t severity_end = head.find(": ", head.find(": ") + 2);
        std::string message = head.substr(severity_end + 2);
        std::size_t column = caret.find('^');
        std::size_t at = 0, seen = 0, length = 1;
        std::string character;
        while (at < shown.size()) {
            std::size_t width = width_of(shown, at, length);
            if (column < seen + width) {
                character = shown.substr(at, length);
                break;
            }
            seen += width;
            at += length;
        }
        found.push_back(Seen{line - 1, character, message});
    }
    return found;
}

// Neovim's diagnostics of the pass tagged tag ("A" or "B"), on lines only.
std::vector<Seen> neovim_findings(const std::string& out, const std::string& tag, int& whole_file)
{
    std::vector<Seen> found;
    std::istringstream in(out);
    std::string row;
    whole_file = 0;
    while (std::getline(in, row)) {
        std::vector<std::string> fields;
        std::istringstream parts(row);
        for (std::string field; std::getline(parts, field, '\t');)
            fields.push_back(field);
        if (fields.size() < 5 || fields[0] != tag)
            continue;
        // A whole-file finding stands at 0:0 with no caret of zelkocheck's.
        if (fields[4].rfind("no entries for rows", 0) == 0) {
            whole_file += 1;
            continue;
        }
        found.push_back(Seen{std::stol(fields[1]), fields[3], fields[4]});
    }
    return found;
}

TEST(LspNeovim, DiagnosticsStandWhereZelkocheckPoints)
{
    if (access("/usr/bin/nvim", X_OK) != 0)
        GTEST_SKIP() << "nvim is not installed";
    std::string utf8 = ":ん;/ん/\r\n"
                       ":わ;/○和\r\n"   // no final slash, after ○
                       ":ゐ;/井/\r\n";  // ゐ heads no row
    for (int i = 0; i < 20; ++i)
        utf8 += ":か;/" + std::string(900, 'k') + "/\r\n";  // row か too large
    utf8 += ":よ;/夜/\r\n"     // row よ after row か
            ":い;/胃/\r\n"      // closes row か
            ":あ;/亜//阿/\r\n";  // an empty word
    std::string dictionary = to_sjis(utf8);

    RunResult check = run_program(ZELKOCHECK_PATH, setup_of({"--max-errors", "0", "zelko.dic"}, {{"zelko.dic", dictionary}}));
    std::vector<Seen> expected = zelkocheck_findings(check.out);
    ASSERT_GE(expected.size(), 5u) << check.out;

    RunSetup setup = setup_of({"60", "/usr/bin/nvim", "--headless", "-u", "NONE", "-i", "NONE", "-n", "-c",
                               "luafile " SOURCE_DIR "/tests/lsp_neovim_test.lua"},
                              {{"zelko.dic", dictionary}});
    setup.prepare = [](const std::string& dir) {
        setenv("ZELKO_FILE", (dir + "/zelko.dic").c_str(), 1);
        setenv("ZELKO_OUT", (dir + "/seen.txt").c_str(), 1);
    };
    setup.environment = {{"ZELKO_SERVER", SERVER_PATH}, {"ZELKO_MEND_LINE", "1"}, {"ZELKO_MEND_TEXT", ":わ;/○和/"},
                         {"HOME", "/tmp"}, {"XDG_STATE_HOME", "/tmp"}};
    RunResult run = run_program("/usr/bin/timeout", setup);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_TRUE(run.files.count("seen.txt")) << run.err;
    const std::string& seen = run.files.at("seen.txt").content;
    ASSERT_EQ(seen.find("TIMEOUT"), std::string::npos) << seen;

    int whole_file = 0;
    std::vector<Seen> before = neovim_findings(seen, "A", whole_file);
    std::sort(expected.begin(), expected.end());
    std::sort(before.begin(), before.end());
    EXPECT_EQ(before, expected) << seen;
    EXPECT_EQ(whole_file, 1);

    // The final slash added: that finding, and that one alone, is gone.
    std::vector<Seen> after = neovim_findings(seen, "B", whole_file);
    std::sort(after.begin(), after.end());
    std::vector<Seen> mended;
    for (const Seen& s : expected) {
        if (s.line != 1)
            mended.push_back(s);
    }
    EXPECT_EQ(mended.size() + 1, expected.size());
    EXPECT_EQ(after, mended) << seen;
}

}  // namespace

#include "line_source.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "entry_reader.h"
#include "test_support.h"

namespace {

std::string write_input(const std::string& bytes)
{
    std::string path = scratch() + "/input";
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

int open_bytes(const std::string& bytes)
{
    return open(write_input(bytes).c_str(), O_RDONLY);
}

struct Read {
    Piece piece;
    std::string bytes;
    long line_number;
};

// Every piece of a file up to End or ReadError; after each Overflow the
// rest of the line is passed over. With split_bare_lf, a piece that holds
// an LF without a CR is split there, as the checker does when the
// programs refuse the piece.
std::vector<Read> read_all(const std::string& bytes, bool split_bare_lf = false)
{
    static LineSource source;
    int fd = open_bytes(bytes);
    start_lines(source, fd);
    std::vector<Read> reads;
    for (;;) {
        Piece piece = next_piece(source);
        if (split_bare_lf && piece != Piece::End && source.first_bare_lf >= 0)
            piece = split_at_bare_lf(source);
        reads.push_back({piece, std::string(source.line, source.length), source.line_number});
        if (piece == Piece::End || piece == Piece::ReadError)
            break;
        if (piece == Piece::Overflow)
            skip_overlong(source);
    }
    close(fd);
    return reads;
}

// The pieces of a file in CR LF mode are the lines of the programs' reader,
// up to its first outcome that is not a line, and that outcome with the
// same bytes. Checked on random files of the bytes that matter.
TEST(LineSource, ReadsAsTheEntryReaderDoes)
{
    std::mt19937 random(7);
    const char alphabet[] = {'a', 'b', '\r', '\n', '\r', '\n', '\x1A', '\0'};
    static EntryReader reader;
    for (int round = 0; round < 300; ++round) {
        // Mostly short lines; now and then a run long enough to overflow, and
        // a few files large enough to cross the blocks.
        std::size_t size = round % 50 == 0 ? 200000 : random() % 3000;
        std::string bytes;
        while (bytes.size() < size) {
            if (random() % 40 == 0)
                bytes += std::string(1000 + random() % 40, 'x');
            char c = alphabet[random() % (round % 3 == 0 ? sizeof alphabet : sizeof alphabet - 2)];
            bytes += c == '\n' && random() % 2 ? "\r\n" : std::string(1, c);
        }
        std::string path = write_input(bytes);
        ASSERT_TRUE(open_entry_file(reader, path.c_str()));
        static LineSource source;
        int mine = open(path.c_str(), O_RDONLY);
        start_lines(source, mine);
        for (;;) {
            LineRead expected = reader.read_line();
            Piece piece = next_piece(source);
            std::string held = expected == LineRead::Line ? std::string(reader.line, reader.length)
                                                          : std::string(reader.line, reader.fill);
            ASSERT_EQ(std::string(source.line, source.length), held) << escaped(bytes);
            if (expected == LineRead::Line) {
                ASSERT_EQ(piece, Piece::Line) << escaped(bytes);
                reader.reset();
                continue;
            }
            Piece same = expected == LineRead::End ? Piece::End
                         : expected == LineRead::Overflow ? Piece::Overflow
                                                          : Piece::NoLineBreak;
            ASSERT_EQ(piece, same) << escaped(bytes);
            break;
        }
        close_entry_file(reader);
        close(mine);
    }
}

TEST(LineSource, CountsLinesAsAnEditorDoes)
{
    // A bare LF in a line the programs take whole still begins a line for
    // an editor, and so for the report.
    auto reads = read_all("a\r\nb\nc\r\nd\r\n");
    ASSERT_EQ(reads.size(), 4u);
    EXPECT_EQ(reads[1].bytes, "b\nc\r\n");
    EXPECT_EQ(reads[1].line_number, 2);
    EXPECT_EQ(reads[2].line_number, 4);
    EXPECT_EQ(reads[3].piece, Piece::End);
}

TEST(LineSource, SplitsAtLfFromTheFirstBrokenLineOn)
{
    const std::string xs(600, 'x');
    const std::string ys(600, 'y');
    const std::string zs(1022, 'z');
    struct Case {
        const char* why;
        std::string bytes;
        std::vector<Read> reads;
    } cases[] = {
        {"a file of LF line ends, shorter than a line may be: the lines get CR LF", "a\nb\r\nc\n",
         {{Piece::Line, "a\r\n", 1}, {Piece::Line, "b\r\n", 2}, {Piece::Line, "c\r\n", 3}, {Piece::End, "", 4}}},
        {"the last line without its LF", "a\nb",
         {{Piece::Line, "a\r\n", 1}, {Piece::NoLineBreak, "b", 2}, {Piece::End, "", 2}}},
        {"a long file of LF line ends: the overflow is cut at its first LF",
         xs + "\n" + ys + "\n",
         {{Piece::Line, xs + "\r\n", 1},
          {Piece::Line, ys + "\r\n", 2},
          {Piece::End, "", 3}}},
        {"a line of LF mode too long for the programs has ended all the same",
         "a\n" + zs + "\nb\n",
         {{Piece::Line, "a\r\n", 1},
          {Piece::Overflow, zs, 2},
          {Piece::Line, "b\r\n", 3},
          {Piece::End, "", 4}}},
    };
    for (const auto& c : cases) {
        auto reads = read_all(c.bytes, true);
        ASSERT_EQ(reads.size(), c.reads.size()) << c.why;
        for (std::size_t i = 0; i < reads.size(); ++i) {
            EXPECT_EQ(reads[i].piece, c.reads[i].piece) << c.why << ", piece " << i;
            EXPECT_EQ(escaped(reads[i].bytes), escaped(c.reads[i].bytes)) << c.why << ", piece " << i;
            EXPECT_EQ(reads[i].line_number, c.reads[i].line_number) << c.why << ", piece " << i;
        }
    }
}

TEST(LineSource, PassesOverTheRestOfALineTooLong)
{
    static LineSource source;
    int fd = open_bytes(std::string(2000, 'x') + "\r\nnext\r\n" + std::string(1500, 'y') + "\nlast\n");
    start_lines(source, fd);
    ASSERT_EQ(next_piece(source), Piece::Overflow);
    EXPECT_EQ(source.length, 1023u);
    Skipped skipped = skip_overlong(source);
    EXPECT_EQ(skipped.text_length, 2000u);
    EXPECT_FALSE(skipped.bare_lf);
    ASSERT_EQ(next_piece(source), Piece::Line);
    EXPECT_EQ(std::string(source.line, source.length), "next\r\n");
    EXPECT_EQ(source.line_number, 2);

    // Ended by an LF alone: the file has LF line ends from here on.
    ASSERT_EQ(next_piece(source), Piece::Overflow);
    skipped = skip_overlong(source);
    EXPECT_EQ(skipped.text_length, 1500u);
    EXPECT_TRUE(skipped.bare_lf);
    EXPECT_TRUE(source.lf_mode);
    ASSERT_EQ(next_piece(source), Piece::Line);
    EXPECT_EQ(std::string(source.line, source.length), "last\r\n");
    EXPECT_EQ(source.line_number, 4);
    close(fd);
}

TEST(LineSource, NotesAByteOrderMarkAndWhatACtrlZLeavesUnread)
{
    struct Case {
        const char* why;
        std::string bytes;
        bool bom;
        bool after_ctrl_z;
        std::string unread;  // the bytes of the line the Ctrl-Z cut off
    } cases[] = {
        {"a byte order mark is left out of the first line", "\xEF\xBB\xBF" "a\r\n", true, false, ""},
        {"only at the start", "a\r\n\xEF\xBB\xBF\r\n", false, false, ""},
        {"a Ctrl-Z at the end", "a\r\n\x1A", false, false, ""},
        {"text after a Ctrl-Z", "a\r\n\x1A" "b", false, true, ""},
        {"a line cut off by a Ctrl-Z", "a\r\nbc\x1A", false, false, "bc"},
    };
    for (const auto& c : cases) {
        auto reads = read_all(c.bytes);
        ASSERT_GE(reads.size(), 2u) << c.why;
        EXPECT_EQ(reads.front().bytes.substr(0, 1), "a") << c.why;
        static LineSource source;
        int fd = open_bytes(c.bytes);
        start_lines(source, fd);
        while (next_piece(source) != Piece::End) {
        }
        EXPECT_EQ(source.bom, c.bom) << c.why;
        EXPECT_EQ(source.ctrl_z, c.bytes.find('\x1A') != std::string::npos) << c.why;
        EXPECT_EQ(source.after_ctrl_z, c.after_ctrl_z) << c.why;
        EXPECT_EQ(std::string(source.line, source.length), c.unread) << c.why;
        close(fd);
    }
}

}  // namespace

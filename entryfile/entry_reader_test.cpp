#include "entry_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "test_support.h"

namespace {

std::string write_temporary(const std::string& bytes)
{
    std::string path = scratch() + "/input";
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

struct Reading {
    std::vector<std::string> lines;
    LineRead last = LineRead::Line;
    std::string held;  // after the last read: the bytes of the line read so far
};

// Reads every line of a file, up to the first outcome that is not a line,
// asking read() for at most read_size bytes at a time.
Reading read_lines(const std::string& bytes, std::size_t read_size = READ_BLOCK_SIZE)
{
    static EntryReader reader;
    Reading reading;
    EXPECT_TRUE(open_entry_file(reader, write_temporary(bytes).c_str()));
    reader.read_size = read_size;
    while ((reading.last = reader.read_line()) == LineRead::Line) {
        // A view into the reader's read area, not a copy.
        EXPECT_GE(reinterpret_cast<const unsigned char*>(reader.line), reader.area.bytes);
        EXPECT_LE(reinterpret_cast<const unsigned char*>(reader.line) + reader.length,
                  reader.block() + READ_BLOCK_SIZE);
        reading.lines.emplace_back(reader.line, reader.length);
        reader.reset();
    }
    if (reading.last == LineRead::NoLineBreak || reading.last == LineRead::Overflow)
        reading.held = std::string(reader.line, reader.fill);
    close_entry_file(reader);
    return reading;
}

bool operator==(const Reading& a, const Reading& b)
{
    return a.lines == b.lines && a.last == b.last && a.held == b.held;
}

TEST(EntryReader, SplitsLinesAtCrLfOnly)
{
    struct Case {
        const char* why;
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"empty file", "", {}},
        {"Ctrl-Z first", "\x1A:a;/b/\r\n", {}},
        {"partial line before Ctrl-Z is dropped", ":a;/b/\r\nabc\x1A:c;/d/\r\n", {":a;/b/\r\n"}},
        {"two lines", ":a;/b/\r\n:c;/d/\r\n", {":a;/b/\r\n", ":c;/d/\r\n"}},
        {"bare LF and bare CR are ordinary bytes", ":a\nb\r;/c/\r\n", {":a\nb\r;/c/\r\n"}},
        {"LF at the start of a line stays in it", "\n\r\n", {"\n\r\n"}},
        {"NUL bytes are stored", std::string(":a\0b;/c/\r\n", 10), {std::string(":a\0b;/c/\r\n", 10)}},
    };
    for (const auto& c : cases) {
        Reading reading = read_lines(c.bytes);
        EXPECT_EQ(reading.lines, c.lines) << c.why;
        EXPECT_EQ(reading.last, LineRead::End) << c.why;
    }
}

TEST(EntryReader, LinesCrossingBlockBoundariesAreWhole)
{
    // Lines of many lengths, so CR and LF fall on every side of a block end.
    std::string bytes;
    std::vector<std::string> lines;
    for (int i = 0; bytes.size() < 3 * READ_BLOCK_SIZE; ++i) {
        lines.push_back(":" + std::string(static_cast<std::size_t>(i % 1000), 'x') + "\r\n");
        bytes += lines.back();
    }
    Reading reading = read_lines(bytes);
    EXPECT_EQ(reading.lines, lines);
}

TEST(EntryReader, LongestLineFitsTheBuffer)
{
    std::string longest = std::string(1021, 'x') + "\r\n";
    Reading reading = read_lines(longest);
    ASSERT_EQ(reading.lines.size(), 1u);
    EXPECT_EQ(reading.lines[0], longest);
}

TEST(EntryReader, OverlongLineOverflows)
{
    // One byte more than the longest line: the reader hands out the first
    // 1023 bytes, 1022 text bytes and the CR, for the report.
    Reading reading = read_lines(":a;/b/\r\n" + std::string(1022, 'x') + "\r\n");
    EXPECT_EQ(reading.lines, std::vector<std::string>{":a;/b/\r\n"});
    EXPECT_EQ(reading.last, LineRead::Overflow);
    EXPECT_EQ(reading.held, std::string(1022, 'x') + "\r");
}

TEST(EntryReader, FileEndingInsideALineIsReported)
{
    Reading partial = read_lines(":a;/b/\r\n:c;/d/");
    EXPECT_EQ(partial.last, LineRead::NoLineBreak);
    EXPECT_EQ(partial.held, ":c;/d/");

    // A longest line without its line break at the end of the file is a
    // missing line break, not an overflow; followed by Ctrl-Z it is dropped.
    Reading full = read_lines(std::string(1023, 'x'));
    EXPECT_EQ(full.last, LineRead::NoLineBreak);
    EXPECT_EQ(full.held, std::string(1023, 'x'));
    Reading dropped = read_lines(std::string(1023, 'x') + "\x1A");
    EXPECT_TRUE(dropped.lines.empty());
    EXPECT_EQ(dropped.last, LineRead::End);
}

TEST(EntryReader, NulBytesAreHeldLikeAnyOther)
{
    // The report prints the line up to its NUL; the reader hands out it all.
    Reading reading = read_lines(std::string(":a\0b;/c/", 8));
    EXPECT_EQ(reading.last, LineRead::NoLineBreak);
    EXPECT_EQ(reading.held, std::string(":a\0b;/c/", 8));
}

TEST(EntryReader, EveryReadSizeReadsTheSame)
{
    // Block ends at every place a line can have them: the outcome, and the
    // bytes handed out, do not depend on where read() stopped.
    std::string lines;
    for (int i = 0; i < 40; ++i)
        lines += ":" + std::string(static_cast<std::size_t>(i * 37 % 90), 'x') + (i % 3 ? "\n\r" : "") + ";/a/\r\n";
    const std::string inputs[] = {
        lines,
        lines + ":tail",
        lines + "abc\x1A:after;/x/\r\n",
        lines + std::string(1021, 'y') + "\r\n" + std::string(1022, 'z') + "\r\n",
        lines + std::string(1023, 'w'),
        lines + std::string(1023, 'w') + "\x1A",
        std::string(":a\0b;/\t/\r\n", 10) + lines,
        "\r\n\r\n\n\r\n\r\r\n" + lines,
    };
    for (const std::string& input : inputs) {
        Reading whole = read_lines(input);
        EXPECT_NE(whole.lines.size(), 0u);
        for (std::size_t size : {1, 2, 3, 7, 63, 64, 65, 127, 1000, 1023, 1024, 1025, 4096})
            EXPECT_TRUE(read_lines(input, size) == whole) << "read size " << size << ": " << escaped(input.substr(0, 80));
    }
}

TEST(EntryReader, CtrlZInALaterBlockEndsTheInput)
{
    std::string many;
    while (many.size() < READ_BLOCK_SIZE + 100)
        many += ":a;/b/\r\n";
    Reading ended = read_lines(many + "\x1A:c;/d/\r\n");
    EXPECT_EQ(ended.last, LineRead::End);
    EXPECT_EQ(ended.lines.size(), many.size() / 8);
    EXPECT_EQ(ended.lines.back(), ":a;/b/\r\n");
}

TEST(EntryReader, BlockIsPageAlignedWithRoomInFront)
{
    static EntryReader reader;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(reader.block()) % 4096, 0u);
    EXPECT_GE(reader.block() - reader.area.bytes, static_cast<std::ptrdiff_t>(LONGEST_LINE));
}

TEST(EntryReader, WholeLinesAreTheBlocksCompleteLines)
{
    // The span from the position to the last CR LF of the block within
    // WHOLE_LINES_BYTES, where its word is; skipping it moves on to the
    // next line.
    std::string bytes;
    std::vector<std::string> lines;
    for (int i = 0; bytes.size() < 3 * READ_BLOCK_SIZE; ++i) {
        lines.push_back(":" + std::string(static_cast<std::size_t>(i * 7 % 300), 'x') + "\r;/\n/\r\n");
        bytes += lines.back();
    }
    for (std::size_t read_size : {READ_BLOCK_SIZE, std::size_t{1000}, std::size_t{64}, std::size_t{5}}) {
        static EntryReader reader;
        ASSERT_TRUE(open_entry_file(reader, write_temporary(bytes).c_str()));
        reader.read_size = read_size;
        std::string seen;
        std::size_t spans = 0;
        for (;;) {
            LineSpan span = reader.whole_lines();
            if (span.size > 0) {
                ++spans;
                std::string text(span.bytes, span.size);
                ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
                ASSERT_EQ(bytes.compare(seen.size(), text.size(), text), 0);
                ASSERT_LE(span.size, WHOLE_LINES_BYTES);
                ASSERT_EQ(span.offset, reinterpret_cast<std::uintptr_t>(span.bytes) % 64);
                // The two bytes before a span are a CR LF, for a fast path.
                ASSERT_EQ(std::string(span.bytes - 2, 2), "\r\n");
                seen += text;
                reader.skip_lines(span.size);
                continue;
            }
            LineRead read = reader.read_line();
            if (read == LineRead::End)
                break;
            ASSERT_EQ(read, LineRead::Line);
            seen.append(reader.line, reader.length);
        }
        close_entry_file(reader);
        EXPECT_EQ(seen, bytes) << read_size;
        if (read_size >= 1000) {
            EXPECT_GT(spans, 2u);
        }
    }
}

TEST(EntryReader, ReadErrorIsNotEndOfInput)
{
    // Reading a directory fails, which a plain file cannot be made to do.
    static EntryReader reader;
    reader.fd = open(scratch().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(reader.fd, 0);
    EXPECT_EQ(reader.read_line(), LineRead::ReadError);
    close_entry_file(reader);

    // Inside a line, too: the second line is cut short by a failing read.
    ASSERT_TRUE(open_entry_file(reader, write_temporary(":a;/b/\r\n:c").c_str()));
    ASSERT_EQ(reader.read_line(), LineRead::Line);
    reader.reset();
    int directory = open(scratch().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(directory, 0);
    dup2(directory, reader.fd);
    close(directory);
    EXPECT_EQ(reader.read_line(), LineRead::ReadError);
    close_entry_file(reader);
}

TEST(EntryReader, OpenRefusesDirectoriesAndMissingFiles)
{
    static EntryReader reader;
    EXPECT_FALSE(open_entry_file(reader, scratch().c_str()));
    EXPECT_FALSE(open_entry_file(reader, (scratch() + "/no-such-file").c_str()));
}

}  // namespace

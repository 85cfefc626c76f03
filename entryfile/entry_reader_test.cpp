#include "entry_reader.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "test_support.h"

namespace {

// One scratch directory for the inputs of this test program, removed at exit.
const std::string& scratch()
{
    static const std::string dir = make_scratch_directory();
    static const struct Remover {
        ~Remover() { std::filesystem::remove_all(dir); }
    } remover;
    return dir;
}

std::string write_temporary(const std::string& bytes)
{
    std::string path = scratch() + "/input";
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

struct Reading {
    std::vector<std::string> lines;
    LineRead last = LineRead::Line;
    std::string held;  // after the last read: the bytes left in the buffer, up to its NUL
};

// Reads every line of a file, up to the first outcome that is not a line.
Reading read_lines(const std::string& bytes)
{
    static EntryReader reader;
    Reading reading;
    EXPECT_TRUE(open_entry_file(reader, write_temporary(bytes).c_str()));
    while ((reading.last = reader.read_line()) == LineRead::Line) {
        EXPECT_EQ(reader.line[reader.length], '\0');
        reading.lines.emplace_back(reader.line, reader.length);
        reader.reset();
    }
    reading.held = std::string(reader.line, reader.fill);
    EXPECT_EQ(reader.line[reader.fill], '\0');
    close_entry_file(reader);
    return reading;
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
    for (int i = 0; bytes.size() < 3 * sizeof(EntryReader::block); ++i) {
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
    // One byte more than the longest line: the buffer holds what was stored,
    // 1022 text bytes and the CR, for the report.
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

    // A full buffer at the end of the file is a missing line break, not an
    // overflow; followed by Ctrl-Z it is dropped.
    Reading full = read_lines(std::string(1023, 'x'));
    EXPECT_EQ(full.last, LineRead::NoLineBreak);
    EXPECT_EQ(full.held, std::string(1023, 'x'));
    Reading dropped = read_lines(std::string(1023, 'x') + "\x1A");
    EXPECT_TRUE(dropped.lines.empty());
    EXPECT_EQ(dropped.last, LineRead::End);
}

TEST(EntryReader, NulBytesAreHeldLikeAnyOther)
{
    // The report prints the line up to its NUL; the buffer holds it all.
    Reading reading = read_lines(std::string(":a\0b;/c/", 8));
    EXPECT_EQ(reading.last, LineRead::NoLineBreak);
    EXPECT_EQ(reading.held, std::string(":a\0b;/c/", 8));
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

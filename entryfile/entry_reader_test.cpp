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
};

// Reads every line of a file that must not end the run.
Reading read_lines(const std::string& bytes)
{
    static EntryReader reader;
    Reading reading;
    EXPECT_TRUE(open_entry_file(reader, write_temporary(bytes).c_str()));
    while ((reading.last = reader.read_line(0)) == LineRead::Line) {
        EXPECT_EQ(reader.length, reader.fill + 1);
        reading.lines.emplace_back(reader.line, reader.length);
        reader.reset();
    }
    close_entry_file(reader);
    return reading;
}

// Reads a file whose reading ends the run, and returns what it printed.
Captured read_failing(const std::string& bytes, long line_number)
{
    std::string path = write_temporary(bytes);
    return capture_exit([&] {
        static EntryReader reader;
        if (!open_entry_file(reader, path.c_str()))
            return;
        while (reader.read_line(line_number) == LineRead::Line)
            reader.reset();
    });
}

std::string report(long line_number, const std::string& shown, const char* detail)
{
    return crlf(sjis("*****エントリーの書式が不正です。*****************\n") + "[Line:" +
                std::to_string(line_number) + "]" + shown + "\n" + sjis(detail));
}

const char* const NO_LINE_BREAK = "*****エントリーの行末で改行されていません。*******\n";
const char* const OVERFLOW = "*****ラインバッファがオーバーフローしました。*****\n";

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
    // One byte more than the longest line: the report shows what was stored,
    // 1022 text bytes and the CR.
    Captured run = read_failing(":a;/b/\r\n" + std::string(1022, 'x') + "\r\n", 1);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, report(1, std::string(1022, 'x') + "\r", OVERFLOW));
}

TEST(EntryReader, FileEndingInsideALineIsReported)
{
    Captured partial = read_failing(":a;/b/\r\n:c;/d/", 3);
    EXPECT_EQ(partial.status, 1);
    EXPECT_EQ(partial.out, report(3, ":c;/d/", NO_LINE_BREAK));

    // A full buffer at the end of the file is a missing line break, not an
    // overflow; followed by Ctrl-Z it is dropped.
    Captured full = read_failing(std::string(1023, 'x'), 0);
    EXPECT_EQ(full.out, report(0, std::string(1023, 'x'), NO_LINE_BREAK));
    Reading dropped = read_lines(std::string(1023, 'x') + "\x1A");
    EXPECT_TRUE(dropped.lines.empty());
    EXPECT_EQ(dropped.last, LineRead::End);
}

TEST(EntryReader, ReportShowsTheLineUpToItsNul)
{
    Captured run = read_failing(std::string(":a\0b;/c/", 8), 0);
    EXPECT_EQ(run.out, report(0, ":a", NO_LINE_BREAK));
}

TEST(EntryReader, ReadErrorIsNotEndOfInput)
{
    // Reading a directory fails, which a plain file cannot be made to do.
    static EntryReader reader;
    reader.fd = open(scratch().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(reader.fd, 0);
    EXPECT_EQ(reader.read_line(0), LineRead::ReadError);
    close_entry_file(reader);

    // Inside a line, too: the second line is cut short by a failing read.
    ASSERT_TRUE(open_entry_file(reader, write_temporary(":a;/b/\r\n:c").c_str()));
    ASSERT_EQ(reader.read_line(0), LineRead::Line);
    reader.reset();
    int directory = open(scratch().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(directory, 0);
    dup2(directory, reader.fd);
    close(directory);
    EXPECT_EQ(reader.read_line(1), LineRead::ReadError);
    close_entry_file(reader);
}

TEST(EntryReader, OpenRefusesDirectoriesAndMissingFiles)
{
    static EntryReader reader;
    EXPECT_FALSE(open_entry_file(reader, scratch().c_str()));
    EXPECT_FALSE(open_entry_file(reader, (scratch() + "/no-such-file").c_str()));
}

}  // namespace

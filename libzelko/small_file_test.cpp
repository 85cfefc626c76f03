#include "small_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using zelko::SmallRead;

struct SmallFile {
    std::size_t size = 0;
    std::string problem;
};

// Opens path and reads it as the index and keymap readers do.
SmallRead read_small_file(const char* path, unsigned char* bytes, std::size_t capacity, SmallFile& file)
{
    zelko_error error{};
    int fd = -1;
    file = SmallFile{};
    if (zelko::open_input(path, fd, &error) != ZELKO_OK) {
        file.problem = error.message;
        return SmallRead::Failed;
    }
    SmallRead read = zelko::read_small(fd, path, bytes, capacity, file.size, &error);
    close(fd);
    if (read == SmallRead::Failed)
        file.problem = error.message;
    return read;
}

std::string path_with(const std::string& bytes)
{
    // Tests run side by side, also from other builds: a file of its own for each.
    std::string path = testing::TempDir() + "small_file_" +
                       testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                       std::to_string(getpid());
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

TEST(SmallFile, ReadsUpToTheCapacity)
{
    struct Case {
        std::string bytes;
        SmallRead read;
        std::size_t size;
    } cases[] = {
        {"", SmallRead::Whole, 0},
        {"abcd", SmallRead::Whole, 4},     // exactly the capacity
        {"abcde", SmallRead::TooLarge, 4}, // one byte more
    };
    for (const auto& c : cases) {
        unsigned char bytes[4];
        SmallFile file;
        std::string path = path_with(c.bytes);
        EXPECT_EQ(read_small_file(path.c_str(), bytes, sizeof bytes, file), c.read) << c.bytes;
        std::remove(path.c_str());
        EXPECT_EQ(file.size, c.size) << c.bytes;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), file.size), c.bytes.substr(0, file.size));
    }
}

TEST(SmallFile, SaysWhyItCannotRead)
{
    unsigned char bytes[4];
    SmallFile file;
    std::string directory = testing::TempDir();
    EXPECT_EQ(read_small_file(directory.c_str(), bytes, sizeof bytes, file), SmallRead::Failed);
    EXPECT_EQ(file.problem, directory + ": is a directory");
    std::string missing = testing::TempDir() + "no-such-file";
    EXPECT_EQ(read_small_file(missing.c_str(), bytes, sizeof bytes, file), SmallRead::Failed);
    EXPECT_EQ(file.problem, missing + ": cannot open: No such file or directory");
    // Reading this file at offset 0 fails, as no other file can be made to.
    EXPECT_EQ(read_small_file("/proc/self/mem", bytes, sizeof bytes, file), SmallRead::Failed);
    EXPECT_EQ(file.problem, "/proc/self/mem: cannot read: Input/output error");
    // A named pipe with no writer is refused at once, not waited on.
    std::string fifo = testing::TempDir() + "small_file_fifo_" + std::to_string(getpid());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(read_small_file(fifo.c_str(), bytes, sizeof bytes, file), SmallRead::Failed);
    EXPECT_EQ(file.problem, fifo + ": is no regular file");
    std::remove(fifo.c_str());
    EXPECT_EQ(read_small_file("/dev/null", bytes, sizeof bytes, file), SmallRead::Failed);
    EXPECT_EQ(file.problem, "/dev/null: is no regular file");
}

}  // namespace

#include "small_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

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
        SmallFileRead read;
        std::size_t size;
    } cases[] = {
        {"", SmallFileRead::Whole, 0},
        {"abcd", SmallFileRead::Whole, 4},     // exactly the capacity
        {"abcde", SmallFileRead::TooLarge, 4}, // one byte more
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
    EXPECT_EQ(read_small_file(testing::TempDir().c_str(), bytes, sizeof bytes, file), SmallFileRead::Failed);
    EXPECT_STREQ(file.problem, "is a directory");
    std::string missing = testing::TempDir() + "no-such-file";
    EXPECT_EQ(read_small_file(missing.c_str(), bytes, sizeof bytes, file), SmallFileRead::Failed);
    EXPECT_STREQ(file.problem, "cannot open: No such file or directory");
    // Reading this file at offset 0 fails, as no other file can be made to.
    EXPECT_EQ(read_small_file("/proc/self/mem", bytes, sizeof bytes, file), SmallFileRead::Failed);
    EXPECT_STREQ(file.problem, "cannot read: Input/output error");
}

}  // namespace

#include "kept_input.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

#include "test_support.h"

namespace {

// A pipe whose other end a thread fills with bytes, then closes.
struct Fed {
    int read_end = -1;
    std::thread writer;
};

Fed feed(const std::string& bytes)
{
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    Fed fed{ends[0], std::thread([bytes, in = ends[1]] {
                for (std::size_t at = 0; at < bytes.size();) {
                    ssize_t put = write(in, bytes.data() + at, bytes.size() - at);
                    if (put <= 0)
                        break;
                    at += static_cast<std::size_t>(put);
                }
                close(in);
            })};
    return fed;
}

std::string bytes_of_size(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>('a' + i * 7 % 26);
    return bytes;
}

// Everything read_kept gives, count bytes a call, after a look at the
// first look bytes (none for 0).
std::string read_through(KeptInput& input, std::size_t look, std::size_t count, std::string& looked)
{
    if (look > 0) {
        looked.assign(look, '\0');
        ssize_t got = look_at_start(input, looked.data(), look);
        EXPECT_GE(got, 0);
        looked.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
    }
    std::string all;
    std::string chunk(count, '\0');
    for (ssize_t got; (got = read_kept(input, chunk.data(), count)) > 0;)
        all.append(chunk, 0, static_cast<std::size_t>(got));
    return all;
}

std::string at_offsets(const KeptInput& input, std::size_t size)
{
    std::string bytes(size, '\0');
    EXPECT_EQ(pread(offsets_fd(input), bytes.data(), size, 0), static_cast<ssize_t>(size));
    return bytes;
}

}  // namespace

// A pipe is read once, as it comes; a look at its start reads ahead, and
// those bytes are still given first. Every byte read is then at its
// offset in the copy, for the quotes at the end.
TEST(KeptInput, GivesAPipeOnceInOrderAndKeepsItAtItsOffsets)
{
    struct Case {
        const char* why;
        std::size_t size, look, count;
    } cases[] = {
        {"no look, small reads", 5000, 0, 7},
        {"a look shorter than the input", 300000, 4096, 65536},
        {"a look longer than the input", 100, 4096, 1 << 20},
        {"empty input", 0, 4096, 64},
    };
    for (const auto& c : cases) {
        std::string bytes = bytes_of_size(c.size);
        Fed fed = feed(bytes);
        KeptInput input;
        ASSERT_TRUE(start_kept_input(input, fed.read_end)) << c.why;
        EXPECT_NE(offsets_fd(input), fed.read_end) << c.why;
        std::string looked;
        EXPECT_EQ(read_through(input, c.look, c.count, looked), bytes) << c.why;
        EXPECT_EQ(looked, bytes.substr(0, c.look)) << c.why;
        EXPECT_EQ(at_offsets(input, c.size), bytes) << c.why;
        fed.writer.join();
        close_kept_input(input);
        close(fed.read_end);
    }
}

// A regular file is read where it is: no copy.
TEST(KeptInput, ReadsARegularFileItself)
{
    std::string path = scratch() + "/input";
    std::string bytes = bytes_of_size(10000);
    std::ofstream(path, std::ios::binary) << bytes;
    int fd = open(path.c_str(), O_RDONLY);
    KeptInput input;
    ASSERT_TRUE(start_kept_input(input, fd));
    EXPECT_EQ(offsets_fd(input), fd);
    std::string looked;
    EXPECT_EQ(read_through(input, 4096, 3000, looked), bytes);
    EXPECT_EQ(looked, bytes.substr(0, 4096));
    close_kept_input(input);
    close(fd);
}

/*
 * Runs replace_file, and the begin, write and finish calls beneath it, against a real file in a
 * scratch directory. After each run against that file the tests look at the result, at what the
 * target now is or holds, and at the names in the directory, where a leftover temporary file would
 * show up. Runs that lower a limit or raise a signal go through capture_exit, which hands back
 * what was printed and the signal that ended the run.
 */
#include "replace_file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>

#include "test_support.h"

namespace fs = std::filesystem;

namespace {

struct ReplaceFile : testing::Test {
    fs::path dir;
    void SetUp() override
    {
        dir = make_scratch_directory();
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string target() const { return (dir / "out.bin").string(); }
    std::string content() const
    {
        std::ifstream in(target(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir))
            found.push_back(entry.path().filename());
        return found;
    }
};

// The zero byte shows that the size counts and not a terminator; five bytes are also more than the
// two-byte file limit used below.
const unsigned char NEW_BYTES[] = {1, 2, 3, 0, 5};

TEST_F(ReplaceFile, ReplacesTheWholeFileWithTheOldOrTheUsualMode)
{
    struct Case {
        const char* why;
        mode_t old_mode;  // 0: no old file
        mode_t mode;
    } cases[] = {
        {"a new file gets 0666 less the umask (027)", 0, 0640},
        {"an old file's bits stay, the umask does not narrow them", 0606, 0606},
    };
    for (const auto& c : cases) {
        fs::remove(target());
        if (c.old_mode != 0) {
            // Longer than the new bytes, so that a tail left from the old content would be seen.
            std::ofstream(target(), std::ios::binary) << "old content that is longer";
            chmod(target().c_str(), c.old_mode);
        }
        // The umask belongs to the whole process, so it is put back right after the call. With
        // 027, 0666 becomes 0640; the old mode 0606 would shrink to 0600 at creation, and the
        // fchmod on the temporary file brings 0606 back.
        mode_t before = umask(027);
        EXPECT_EQ(replace_file(target().c_str(), NEW_BYTES, sizeof NEW_BYTES), ReplaceResult::Replaced) << c.why;
        umask(before);
        EXPECT_EQ(content(), std::string("\1\2\3\0\5", 5)) << c.why;
        struct stat info;
        ASSERT_EQ(stat(target().c_str(), &info), 0) << c.why;
        EXPECT_EQ(info.st_mode & 0777, c.mode) << c.why;
        EXPECT_EQ(names(), std::vector<std::string>{"out.bin"}) << c.why;
    }
}

TEST_F(ReplaceFile, FailedRenameLeavesNoTrace)
{
    // A directory passes the check made before the temporary file is created, so the failure comes
    // only at renameat, which cannot put a file over a directory. That is why the result is
    // CannotWrite, and the temporary file has to be unlinked by then.
    fs::create_directory(target());
    EXPECT_EQ(replace_file(target().c_str(), NEW_BYTES, sizeof NEW_BYTES), ReplaceResult::CannotWrite);
    EXPECT_TRUE(fs::is_directory(target()));
    EXPECT_EQ(names(), std::vector<std::string>{"out.bin"});
}

TEST_F(ReplaceFile, FailedWriteKeepsTheOldFile)
{
    std::ofstream(target(), std::ios::binary) << "old";
    Captured run = capture_exit([&] {
        // By default SIGXFSZ ends the process when a file passes its size limit; ignored, it lets
        // the write fail with an error that replace_file can report.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{2, 2};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::printf("%d", static_cast<int>(replace_file(target().c_str(), NEW_BYTES, sizeof NEW_BYTES)));
    });
    EXPECT_EQ(run.out, std::to_string(static_cast<int>(ReplaceResult::CannotWrite)));
    EXPECT_EQ(content(), "old");
    EXPECT_EQ(names(), std::vector<std::string>{"out.bin"});
}

TEST_F(ReplaceFile, MissingDirectoryCannotBeCreatedIn)
{
    // find_output_path cannot reach the parent directory, so no temporary file is tried.
    std::string inside = (dir / "missing" / "out.bin").string();
    EXPECT_EQ(replace_file(inside.c_str(), NEW_BYTES, sizeof NEW_BYTES), ReplaceResult::CannotCreate);
}

// The file replaced by pieces: what happens to the old one as it ends.
enum class PieceEnd { Kept, GivenUp, WriteFails, SignalWaits };

// Replaces the target by two pieces, ended as end says, in a child (so that
// a limit or a signal stays there); prints the result's number.
void replace_by_pieces(const std::string& target, PieceEnd end)
{
    if (end == PieceEnd::WriteFails) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{2, 2};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    HeldSignals held;
    // Held before begin_replacing, so that an ending signal cannot strike between the creation of
    // the temporary file and its rename or removal.
    hold_ending_signals(&held);
    ReplacingFile file;
    if (begin_replacing(target.c_str(), &file) != ReplaceResult::Replaced) {
        std::printf("not begun");
        return;
    }
    write_replacing(&file, NEW_BYTES, 2);
    // Under the two-byte limit the first piece just fits and this one fails. The error stays in
    // file.error, where finish_replacing finds it and gives up the rename.
    write_replacing(&file, NEW_BYTES + 2, sizeof NEW_BYTES - 2);
    if (end == PieceEnd::SignalWaits)
        raise(SIGTERM);
    // For GivenUp keep is false, which gives CannotWrite although both writes took.
    ReplaceResult result = finish_replacing(&file, held, end != PieceEnd::GivenUp);
    std::printf("%d", static_cast<int>(result));
    // Flushed before the release: a waiting SIGTERM then ends the process, and text still in the
    // buffer would be lost.
    std::fflush(stdout);
    release_ending_signals(held);
}

TEST_F(ReplaceFile, ByPiecesTheOldFileStaysUnlessAllWasWritten)
{
    struct Case {
        const char* why;
        PieceEnd end;
        ReplaceResult result;
        // The signal that ends the child, 0 when it ends by itself.
        int signal;
    } cases[] = {
        {"every piece written: replaced, with the old file's mode", PieceEnd::Kept, ReplaceResult::Replaced, 0},
        {"given up", PieceEnd::GivenUp, ReplaceResult::CannotWrite, 0},
        {"a write that fails", PieceEnd::WriteFails, ReplaceResult::CannotWrite, 0},
        {"an ending signal came in meanwhile", PieceEnd::SignalWaits, ReplaceResult::CannotWrite, SIGTERM},
    };
    for (const auto& c : cases) {
        // Written afresh for each case, since the first one leaves the new bytes in place.
        std::ofstream(target(), std::ios::binary | std::ios::trunc) << "old";
        chmod(target().c_str(), 0604);
        Captured run = capture_exit([&] { replace_by_pieces(target(), c.end); });
        EXPECT_EQ(run.out, std::to_string(static_cast<int>(c.result))) << c.why;
        EXPECT_EQ(run.signal, c.signal) << c.why;
        bool replaced = c.result == ReplaceResult::Replaced;
        EXPECT_EQ(content(), replaced ? std::string("\1\2\3\0\5", 5) : "old") << c.why;
        struct stat info;
        ASSERT_EQ(stat(target().c_str(), &info), 0) << c.why;
        // The same mode is right either way: the old file was left alone, or the new one took over
        // its bits.
        EXPECT_EQ(info.st_mode & 0777, 0604u) << c.why;
        EXPECT_EQ(names(), std::vector<std::string>{"out.bin"}) << c.why;
    }
    Captured run = capture_exit([&] { replace_by_pieces((dir / "missing" / "out.bin").string(), PieceEnd::Kept); });
    EXPECT_EQ(run.out, "not begun");
}

}  // namespace

/*
 * Checks may_follow_link on made-up stat records and find_output_path on real links in a scratch
 * directory. The fixture's found() turns the directory descriptor and name that come back into a
 * path relative to the scratch directory, so a test can state in one string where a chain of links
 * ends. A refusal comes back as an empty string.
 */
#include "output_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "test_support.h"

namespace fs = std::filesystem;

namespace {

TEST(MayFollowLink, OnlyTheKernelsProtectedSymlinksRule)
{
    // The ids need not exist on the machine: they only fill the records and are passed as the
    // follower.
    const uid_t me = 1000, other = 2000, root = 0;
    struct Case {
        const char* why;
        uid_t link_owner;
        mode_t directory_mode;
        uid_t directory_owner;
        uid_t follower;
        bool followed;
    } cases[] = {
        {"own link in a sticky, world-writable directory", me, 01777, root, me, true},
        {"another's link there", other, 01777, root, me, false},
        {"root is no exception", other, 01777, me, root, false},
        {"a link of the directory's owner", other, 01777, other, me, true},
        {"world-writable, not sticky", other, 0777, root, me, true},
        {"sticky, not world-writable", other, 01775, root, me, true},
    };
    for (const auto& c : cases) {
        struct stat link = {};
        struct stat directory = {};
        // The row where root is refused: mode 01777 is sticky and world-writable, and the link's
        // owner 2000 is neither the follower 0 nor the directory's owner 1000.
        link.st_mode = S_IFLNK | 0777;
        link.st_uid = c.link_owner;
        directory.st_mode = S_IFDIR | c.directory_mode;
        directory.st_uid = c.directory_owner;
        EXPECT_EQ(may_follow_link(link, directory, c.follower), c.followed) << c.why;
    }
}

struct FindOutputPath : testing::Test {
    fs::path dir;
    void SetUp() override { dir = make_scratch_directory(); }
    void TearDown() override { fs::remove_all(dir); }

    void link(const std::string& name, const std::string& names) const
    {
        ASSERT_EQ(symlink(names.c_str(), (dir / name).c_str()), 0) << name;
    }
    // Where find_output_path puts name, as "directory/name" below dir; "" when it refuses.
    std::string found(const std::string& name) const
    {
        OutputPath path;
        if (!find_output_path((dir / name).c_str(), &path))
            return "";
        struct stat at;
        // A descriptor carries no path, so the directory is recognised by inode and device, the
        // pair that identifies a file across file systems.
        fstat(path.directory, &at);
        close(path.directory);
        // The scratch directory itself is a candidate too; relative to itself it is ".", hence
        // results such as "./real".
        std::vector<fs::path> directories{dir};
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            directories.push_back(entry.path());
        for (const auto& candidate : directories) {
            struct stat info;
            if (stat(candidate.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_ino == at.st_ino &&
                info.st_dev == at.st_dev)
                return candidate.lexically_relative(dir).string() + "/" + path.name;
        }
        return "(elsewhere)/" + std::string(path.name);
    }
};

TEST_F(FindOutputPath, FollowsAtMostFortyLinks)
{
    std::ofstream(dir / "real") << "x";
    link("l40", "real");
    // Each link names the next: from l1 the links l1 to l40 are followed, exactly
    // OUTPUT_LINK_LIMIT; from l0 it would take 41.
    for (int n = 39; n >= 0; --n)
        link("l" + std::to_string(n), "l" + std::to_string(n + 1));
    EXPECT_EQ(found("l1"), "./real");
    EXPECT_EQ(found("l0"), "");
}

TEST_F(FindOutputPath, ResolvesEachLinkFromItsOwnDirectory)
{
    fs::create_directories(dir / "a" / "b");
    fs::create_directory(dir / "c");
    link("start", "a/b/next");
    link("a/b/next", "../../c/last");  // relative to a/b, not to the first link
    link("c/last", "real");            // a dangling link: the name it gives is used
    EXPECT_EQ(found("start"), "c/real");
}

TEST_F(FindOutputPath, RefusesANameThatCanOnlyBeADirectory)
{
    // The directory exists, so the refusals below come from the form of the name and not from a
    // directory that cannot be reached.
    fs::create_directory(dir / "sub");
    for (const char* names : {"sub/", ".", "..", "sub/.."}) {
        link("out", names);
        EXPECT_EQ(found("out"), "") << names;
        // symlink fails on a name already taken, so the next round needs it free.
        fs::remove(dir / "out");
    }
    EXPECT_EQ(found("sub/"), "");
}

}  // namespace

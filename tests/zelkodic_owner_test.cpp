// Run as root: an output file of another user, with a user attribute and
// an access ACL, replaced by dicrows, padgen and zelkodic, keeps its
// owner, its attribute and its ACL. Skipped for an ordinary user, who
// may not give a file away.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "test_support.h"

namespace {

constexpr uid_t OTHER_USER = 65534;  // nobody
constexpr gid_t OTHER_GROUP = 65534;

// The value of an attribute of the file at path, or "(none)".
std::string attribute(const std::string& path, const char* name)
{
    char value[4096];
    ssize_t size = lgetxattr(path.c_str(), name, value, sizeof value);
    return size < 0 ? "(none)" : std::string(value, static_cast<std::size_t>(size));
}

struct OwnerCase {
    const char* program;
    const char* path;       // the program, run in the directory
    const char* arguments;
    std::vector<std::pair<std::string, std::string>> inputs;
    const char* output;
};

TEST(ReplacedOutput, KeepsItsOwnerAttributesAndAcl)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root, to make a file of another user";
    if (std::system("command -v setfacl > /dev/null") != 0)
        GTEST_SKIP() << "needs setfacl (Debian's acl)";
    const std::vector<OwnerCase> cases = {
        {"dicrows", DICROWS_PATH, "", {{"zelko.dic", sjis(":あ;/亜/\r\n")}}, "zelko.idx"},
        {"padgen", PADGEN_PATH, "keys", {{"keys.def", read_file(EXAMPLES_DIR "/keys.def")}}, "zelko.kmp"},
        {"zelkodic", ZELKODIC_PATH, "-o out.dic in.txt", {{"in.txt", "あ\t亜\n"}}, "out.dic"},
    };
    for (const auto& c : cases) {
        std::string dir = make_scratch_directory();
        for (const auto& input : c.inputs) {
            std::FILE* file = std::fopen((dir + "/" + input.first).c_str(), "wb");
            ASSERT_NE(file, nullptr);
            std::fwrite(input.second.data(), 1, input.second.size(), file);
            std::fclose(file);
        }
        std::string output = dir + "/" + c.output;
        std::FILE* old = std::fopen(output.c_str(), "wb");
        ASSERT_NE(old, nullptr);
        std::fputs("old", old);
        std::fclose(old);
        ASSERT_EQ(chown(output.c_str(), OTHER_USER, OTHER_GROUP), 0);
        ASSERT_EQ(lsetxattr(output.c_str(), "user.origin", "kept", 4, 0), 0) << "the file system takes no user attributes";
        ASSERT_EQ(std::system(("setfacl -m u:daemon:rw " + output).c_str()), 0);
        std::string acl = attribute(output, "system.posix_acl_access");
        ASSERT_NE(acl, "(none)");

        std::string command = "cd " + dir + " && ";
        command += c.path;
        command += " ";
        command += c.arguments;
        command += " > /dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << c.program;
        struct stat replaced;
        ASSERT_EQ(stat(output.c_str(), &replaced), 0);
        EXPECT_NE(read_file(output), "old") << c.program;
        EXPECT_EQ(replaced.st_uid, OTHER_USER) << c.program;
        EXPECT_EQ(replaced.st_gid, OTHER_GROUP) << c.program;
        EXPECT_EQ(attribute(output, "user.origin"), "kept") << c.program;
        EXPECT_EQ(escaped(attribute(output, "system.posix_acl_access")), escaped(acl)) << c.program;
        std::system(("rm -rf " + dir).c_str());
    }
}

}  // namespace

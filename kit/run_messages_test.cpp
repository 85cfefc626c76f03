/*
 * Checks that names_unreadable_file goes by how a problem begins, not by words found anywhere in
 * it.
 */
#include "run_messages.h"

#include <gtest/gtest.h>

namespace {

TEST(RunMessages, AFileThatCannotBeReadIsToldFromOneThatIsWrong)
{
    struct Case {
        const char* problem;
        bool unreadable;
    } cases[] = {
        {"cannot open: No such file or directory", true},
        {"cannot open: Permission denied", true},
        {"cannot read: Input/output error", true},
        {"is a directory", true},
        {"is 559 bytes long; an index is 560 bytes", false},
        {"is longer than 811 bytes, the largest a keymap can be", false},
        {"the file is empty: it has no count byte", false},
        {"line 3 (offset 40) is no entry: cannot open", false},
        {"cannot show Shift-JIS text: the C library has no CP932 converter", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(names_unreadable_file(c.problem), c.unreadable) << c.problem;
}

}  // namespace

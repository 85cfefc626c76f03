/*
 * Checks that a refusal returns false, cuts its text to the room and reports its kind apart from
 * the words.
 */
#include "problem.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Problem, TheKindTravelsWithTheWords)
{
    struct Case {
        const char* why;
        bool unreadable;  // refused with refuse_unreadable, else with refuse
        // The opposite of the expected kind, so a kind left unwritten fails the check.
        ProblemKind before;
    } cases[] = {
        {"a wrong file over an earlier unreadable one", false, ProblemKind::Unreadable},
        {"an unreadable file over an earlier wrong one", true, ProblemKind::Wrong},
    };
    for (const auto& c : cases) {
        // Room for 15 characters and the null: "cannot open: No" is exactly 15.
        char text[16];
        ProblemKind kind = c.before;
        Problem problem{text, sizeof text, &kind};
        bool ok = c.unreadable ? refuse_unreadable(problem, "cannot open: %s", "No such file or directory")
                               : refuse(problem, "line %d is %s", 3, "no entry: cannot open");
        EXPECT_FALSE(ok) << c.why;
        EXPECT_EQ(kind, c.unreadable ? ProblemKind::Unreadable : ProblemKind::Wrong) << c.why;
        // The words are cut to the room, whatever they say.
        EXPECT_EQ(std::string(text), c.unreadable ? "cannot open: No" : "line 3 is no en") << c.why;
    }
}

TEST(Problem, AProblemWithoutRoomForItsKindKeepsItsWords)
{
    char text[32];
    // The kind pointer defaults to null here, so only the text is written.
    EXPECT_FALSE(refuse_unreadable(Problem{text, sizeof text}, "is a directory"));
    EXPECT_STREQ(text, "is a directory");
}

}  // namespace

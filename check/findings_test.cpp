/*
 * Overfills a Findings array with and without a callback, to check that findings are either handed
 * on in order or counted as dropped.
 */
#include "findings.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// With room for 16 this is 53: three full batches and 5 left over, so the last batch is a partial
// one.
constexpr int ADDED = 3 * FINDINGS_MAX + 5;

void add_lines(Findings& findings)
{
    for (long line = 1; line <= ADDED; ++line)
        add_finding(findings, Severity::Warning, Where{line, 1, nullptr, 0}, Message::NulByte, "dicrows");
}

void take_lines(void* context, Findings& findings)
{
    auto& lines = *static_cast<std::vector<long>*>(context);
    for (int i = 0; i < findings.count; ++i)
        lines.push_back(findings.item[i].line);
    findings.count = 0;
}

TEST(Findings, AFullArrayIsHandedOnBeforeTheNextIsAdded)
{
    static Findings findings;
    std::vector<long> lines;
    findings.hand_on = take_lines;
    findings.context = &lines;
    add_lines(findings);
    // The callback runs only when a finding meets a full array, so the last 5 have to be collected
    // by hand.
    take_lines(&lines, findings);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(ADDED));
    for (long i = 0; i < ADDED; ++i)
        EXPECT_EQ(lines[i], i + 1);
    EXPECT_EQ(findings.dropped, 0);
}

TEST(Findings, WithNowhereToGoThoseBeyondTheArrayAreCountedNotWritten)
{
    static Findings findings;
    add_lines(findings);
    // The first 16 findings stay and the later 37 are counted, so nothing already stored is
    // overwritten.
    EXPECT_EQ(findings.count, FINDINGS_MAX);
    EXPECT_EQ(findings.dropped, ADDED - FINDINGS_MAX);
    EXPECT_EQ(findings.item[FINDINGS_MAX - 1].line, FINDINGS_MAX);
}

}  // namespace

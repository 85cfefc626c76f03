/*
 * Checks the exit status for library failures: TROUBLE for the three where the file was not read,
 * FAILED for the other six.
 */
#include "file_refusal.h"

#include <gtest/gtest.h>

namespace {

TEST(FileRefusal, AFileNeverReadIsTroubleAndOneReadWrongIsAFailure)
{
    struct Case {
        zelko_status status;
        int exit_status;
    } cases[] = {
        {ZELKO_CANNOT_OPEN, TROUBLE},
        {ZELKO_NOT_REGULAR_FILE, TROUBLE},
        {ZELKO_CANNOT_READ, TROUBLE},
        {ZELKO_DAMAGED_INDEX, FAILED},
        {ZELKO_STALE_INDEX, FAILED},
        {ZELKO_DAMAGED_DICTIONARY, FAILED},
        {ZELKO_DAMAGED_KEYMAP, FAILED},
        {ZELKO_NO_CONVERTER, FAILED},
        {ZELKO_OUT_OF_MEMORY, FAILED},
    };
    // The status name tells which case failed, as all share this line.
    for (const auto& c : cases)
        EXPECT_EQ(status_of_failure(c.status), c.exit_status) << zelko_status_name(c.status);
}

}  // namespace

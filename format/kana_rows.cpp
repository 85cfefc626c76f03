#include "kana_rows.h"

// Every entry line asks for its row, so the rows are looked up by the
// second byte of their head, in a table made at compile time; the first
// byte is compared afterwards.
struct RowByTrail {
    signed char row[256];
};

static constexpr RowByTrail rows_by_trail()
{
    RowByTrail lookup{};
    for (auto& row : lookup.row)
        row = -1;
    for (int row = 0; row < ROW_COUNT; ++row)
        lookup.row[static_cast<unsigned char>(KANA_ROWS[row][1])] = static_cast<signed char>(row);
    return lookup;
}

static constexpr RowByTrail ROW_BY_TRAIL = rows_by_trail();

// The lookup by second byte is sound only if every head shares the first
// byte and no two heads share the second; the order is what dicrows checks.
static constexpr bool heads_fit_the_lookup()
{
    for (int row = 0; row < ROW_COUNT; ++row) {
        if (KANA_ROWS[row][0] != KANA_ROWS[0][0] || KANA_ROWS[row][2] != '\0')
            return false;
        if (row > 0 && static_cast<unsigned char>(KANA_ROWS[row - 1][1]) <= static_cast<unsigned char>(KANA_ROWS[row][1]))
            return false;  // strictly descending, hence no second byte twice
    }
    return true;
}
static_assert(heads_fit_the_lookup());

int row_of(const char* key)
{
    if (key[0] == '\0' || key[1] == '\0' || key[2] != '\0')
        return -1;
    int row = ROW_BY_TRAIL.row[static_cast<unsigned char>(key[1])];
    return row >= 0 && KANA_ROWS[row][0] == key[0] ? row : -1;
}

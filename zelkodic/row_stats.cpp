/*
 * Lays out the fill of a dictionary's rows as a text table. row_stats passes over the rows once: a
 * row with entries becomes a line at once, while the heads of empty rows and the counts of near
 * and over rows are gathered for the two closing lines. row_head and bar make the cells that need
 * more than a printf format.
 */
#include "row_stats.h"

#include <cstdio>

#include "index_format.h"
#include "text.h"
#include "translated.h"

namespace {

constexpr int BAR_CELLS = 20;
constexpr std::int64_t NEAR_PERCENT = 5;  // a row this close to its limit is marked

// A bar of BAR_CELLS cells, full in proportion to bytes of the limit.
std::string bar(std::int64_t bytes)
{
    // The division rounds down, so a row at half its limit fills 10 cells and the 20th fills only
    // when the limit is reached.
    std::int64_t full = bytes >= ROW_SIZE_LIMIT ? BAR_CELLS : bytes * BAR_CELLS / ROW_SIZE_LIMIT;
    std::string cells;
    for (int cell = 0; cell < BAR_CELLS; ++cell)
        cells += cell < full ? "\u2588" : "\u2591";  // █ and ░
    return cells;
}

}  // namespace

std::string row_head(int row)
{
    // A kana of 2 bytes takes 3 in UTF-8, so 8 bytes are enough.
    char utf8[8];
    Converted converted = convert_to_utf8(KANA_ROWS[row], 2, utf8, sizeof utf8);
    return converted.fault == TextFault::None ? std::string(utf8, converted.written) : "?";
}

std::string row_stats(const MadeDictionary& made)
{
    // TRANSLATORS: the columns' heads, each over its column: a row's head
    // (2 columns wide) then 2 spaces, 8 columns, a space, 8 columns, a
    // space, 8 columns, 2 spaces and the bar.
    std::string text = _("row  entries    bytes     room  fill\n");
    std::string empty;
    int near = 0, over = 0;
    for (int row = 0; row < ROW_COUNT; ++row) {
        const RowFill& fill = made.rows[row];
        if (fill.entries == 0) {
            empty += " " + row_head(row);
            continue;
        }
        char line[256];
        // Tested before the room is worked out, so that this row is never counted as near or over.
        if (row == made.last_row) {
            std::snprintf(line, sizeof line, _("%s  %8ld %8lld %8s  (the last row with entries has no limit)\n"),
                          row_head(row).c_str(), fill.entries, static_cast<long long>(fill.bytes), "-");
            text += line;
            continue;
        }
        // A room of 0 is near the limit, not over it. The products are compared instead of a
        // rounded percentage: were the limit 1000, a room of 50 would be marked and 51 not.
        std::int64_t room = ROW_SIZE_LIMIT - fill.bytes;
        const char* mark = "";
        if (room < 0) {
            mark = _("  over its limit");
            ++over;
        } else if (room * 100 <= ROW_SIZE_LIMIT * NEAR_PERCENT) {
            mark = _("  near its limit");
            ++near;
        }
        // Unlike the bar, the percentage is not capped: a row over its limit can show more than
        // 100.
        std::snprintf(line, sizeof line, "%s  %8ld %8lld %8lld  %s %3lld%%%s\n", row_head(row).c_str(),
                      fill.entries, static_cast<long long>(fill.bytes), static_cast<long long>(room),
                      bar(fill.bytes).c_str(), static_cast<long long>(fill.bytes * 100 / ROW_SIZE_LIMIT), mark);
        text += line;
    }
    text += _("rows without entries:") + (empty.empty() ? std::string(_(" none")) : empty) + "\n";
    char totals[160];
    std::snprintf(totals, sizeof totals,
                  P_("%d row with entries, %d within %lld %% of the limit of %lld bytes, %d over it\n",
                     "%d rows with entries, %d within %lld %% of the limit of %lld bytes, %d over it\n",
                     made.rows_with_entries),
                  made.rows_with_entries, near, static_cast<long long>(NEAR_PERCENT),
                  static_cast<long long>(ROW_SIZE_LIMIT), over);
    text += totals;
    return text;
}

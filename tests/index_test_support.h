// Index files for the tests, spelled from the layout: for each row its
// four 16-bit fields, low byte first.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct Fields {
    unsigned SS, EB, SN, RB;
};

inline std::string index_bytes(const std::vector<Fields>& rows)
{
    std::string bytes;
    for (const Fields& row : rows)
        for (unsigned field : {row.SS, row.EB, row.SN, row.RB}) {
            bytes += static_cast<char>(field & 0xFF);
            bytes += static_cast<char>(field >> 8);
        }
    return bytes;
}

// The 70 rows of a dictionary whose rows with entries end at the given
// offsets, in row order; every other row is empty where it would start.
inline std::vector<Fields> rows_ending_at(const std::vector<std::pair<int, std::int64_t>>& ends)
{
    std::vector<Fields> rows;
    std::int64_t start = 0;
    std::size_t next = 0;
    for (int r = 0; r < 70; ++r) {
        auto block = [](std::int64_t offset) { return static_cast<unsigned>(offset / 4096); };
        if (next < ends.size() && ends[next].first == r) {
            std::int64_t end = ends[next++].second;
            rows.push_back({block(start), block(end), block(end) - block(start), static_cast<unsigned>(end % 4096)});
            start = end;
        } else {
            rows.push_back({block(start), block(start), 0, 0});
        }
    }
    return rows;
}

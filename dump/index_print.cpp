/*
 * Prints an index as a table of fixed-width columns, reading fields and ranges through the zelko
 * accessors. It judges nothing, so fields that contradict each other are shown as they stand.
 */
#include "index_print.h"

#include "text.h"

void print_index(const zelko_index* index, std::FILE* out)
{
    // A head is one double-byte character: two columns.
    std::fprintf(out, "%3s  %-4s%5s  %5s  %5s  %5s  %10s  %10s  %10s\n", "row", "head", "SS", "EB", "SN", "RB",
                 "start", "end", "bytes");
    for (int r = 0; r < ZELKO_ROW_COUNT; ++r) {
        char head[shown_size(2)];
        show_sjis(zelko_row_head(r), 2, head, Quoting::Escaped);
        // The two spaces after the two-column head fill the four columns the heading gives it.
        std::fprintf(out, "%3d  %s  %5u  %5u  %5u  %5u", r, head, zelko_index_field(index, r, ZELKO_SS),
                     zelko_index_field(index, r, ZELKO_EB), zelko_index_field(index, r, ZELKO_SN),
                     zelko_index_field(index, r, ZELKO_RB));
        long long start = zelko_index_row_start(index, r), end = zelko_index_row_end(index, r);
        if (zelko_index_row_has_entries(index, r))
            std::fprintf(out, "  %10lld  %10lld  %10lld\n", start, end, end - start);
        else
            std::fprintf(out, "  %10s  %10s  %10s\n", "-", "-", "empty");
    }
}

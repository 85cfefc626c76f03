#include "index_print.h"

#include "text.h"

void print_index(const zelko::Index& index, std::FILE* out)
{
    // A head is one double-byte character: two columns.
    std::fprintf(out, "%3s  %-4s%5s  %5s  %5s  %5s  %10s  %10s  %10s\n", "row", "head", "SS", "EB", "SN", "RB",
                 "start", "end", "bytes");
    for (int r = 0; r < zelko::ROW_COUNT; ++r) {
        const zelko::IndexRow& row = index.rows[r];
        char head[shown_size(2)];
        zelko::Text head_bytes = zelko::row_head(r);
        show_sjis(head_bytes.bytes, head_bytes.size, head, Quoting::Escaped);
        std::fprintf(out, "%3d  %s  %5u  %5u  %5u  %5u", r, head, row.SS, row.EB, row.SN, row.RB);
        if (row.has_entries)
            std::fprintf(out, "  %10lld  %10lld  %10lld\n", static_cast<long long>(row.start),
                         static_cast<long long>(row.end), static_cast<long long>(row.end - row.start));
        else
            std::fprintf(out, "  %10s  %10s  %10s\n", "-", "-", "empty");
    }
}

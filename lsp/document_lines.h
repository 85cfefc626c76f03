// The lines of an open document as the programs read them: Shift-JIS, CR
// LF after each, held in one run of bytes with where each line starts, so
// that a line costs its bytes and four more.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct DocumentLines {
    std::string bytes;                        // every line, its CR LF included
    std::vector<std::uint32_t> starts{0};     // of each line in bytes, then bytes.size()

    std::size_t size() const { return starts.size() - 1; }
    std::string_view operator[](std::size_t line) const
    {
        assert(line < size());
        return std::string_view(bytes).substr(starts[line], starts[line + 1] - starts[line]);
    }
};

// The largest bytes held: a start is four bytes.
inline constexpr std::size_t LARGEST_LINES = UINT32_MAX;

// Adds a line at the end (its CR LF included).
void append_line(DocumentLines& lines, std::string_view line);

// Replaces lines [first, first + removed) by the lines of fresh.
void replace_lines(DocumentLines& lines, std::size_t first, std::size_t removed, const DocumentLines& fresh);

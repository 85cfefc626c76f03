#include "document_lines.h"

void append_line(DocumentLines& lines, std::string_view line)
{
    lines.bytes.append(line);
    assert(lines.bytes.size() <= LARGEST_LINES);
    lines.starts.push_back(static_cast<std::uint32_t>(lines.bytes.size()));
}

void replace_lines(DocumentLines& lines, std::size_t first, std::size_t removed, const DocumentLines& fresh)
{
    assert(first + removed <= lines.size());
    std::uint32_t from = lines.starts[first];
    std::uint32_t to = lines.starts[first + removed];
    lines.bytes.replace(from, to - from, fresh.bytes);
    assert(lines.bytes.size() <= LARGEST_LINES);
    // The starts after the change move by what it added or took.
    std::uint32_t shift = static_cast<std::uint32_t>(fresh.bytes.size()) - (to - from);  // modulo 2^32
    for (std::size_t i = first + removed + 1; i < lines.starts.size(); ++i)
        lines.starts[i] += shift;
    auto at = lines.starts.begin() + static_cast<std::ptrdiff_t>(first) + 1;
    std::size_t inserted = fresh.size();
    if (inserted < removed)
        lines.starts.erase(at, at + static_cast<std::ptrdiff_t>(removed - inserted));
    else
        lines.starts.insert(at, inserted - removed, 0);
    // Where each fresh line ends; the first starts at from.
    for (std::size_t i = 1; i <= inserted; ++i)
        lines.starts[first + i] = from + fresh.starts[i];
}

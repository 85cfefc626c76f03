#include "document_lines.h"

void append_line(DocumentLines& lines, std::string_view line)
{
    lines.bytes.append(line);
    assert(lines.bytes.size() <= LARGEST_LINES);
    lines.starts.push_back(static_cast<std::uint32_t>(lines.bytes.size()));
}

namespace {

// Room for needed bytes of s: a sixteenth more than asked, not the double
// that growing would take, as a document holds its lines for long.
void make_room(std::string& s, std::size_t needed)
{
    if (needed <= s.capacity())
        return;
    std::string grown;
    grown.reserve(needed + needed / 16);
    grown.append(s);
    s.swap(grown);
}

}  // namespace

void replace_lines(DocumentLines& lines, std::size_t first, std::size_t removed, const DocumentLines& fresh)
{
    assert(first + removed <= lines.size());
    std::uint32_t from = lines.starts[first];
    std::uint32_t to = lines.starts[first + removed];
    make_room(lines.bytes, lines.bytes.size() - (to - from) + fresh.bytes.size());
    std::size_t starts = lines.starts.size() - removed + fresh.size();
    if (starts > lines.starts.capacity())
        lines.starts.reserve(starts + starts / 16);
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

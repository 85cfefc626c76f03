/*
 * Keeps the lines of an open document, their Shift-JIS form and the diagnosis in step. Opening,
 * editing and replacing all turn the new text into lines and end in splice, which changes text
 * first, converts only the lines put in, and then hands the range to the diagnosis. text keeps at
 * least one line, and sjis and unmapped hold one entry for each line of the file, so an empty last
 * line of text has none there.
 */
#include "open_document.h"

#include <algorithm>
#include <cassert>

namespace {

// The text split at each LF, CR LF or CR: one line more than line ends.
std::vector<std::string> split_lines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r')
            continue;
        lines.emplace_back(text.substr(from, i - from));
        // CR LF is one line end; without this step the LF would add an empty line.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            i += 1;
        from = i + 1;
    }
    lines.emplace_back(text.substr(from));
    return lines;
}

// How many of the editor's lines are lines of the file.
std::size_t file_lines(const OpenDocument& document)
{
    assert(!document.text.empty());
    // {"a", ""} is one line of the file, {""} is none.
    return document.text.size() - (document.text.back().empty() ? 1 : 0);
}

// Replaces lines [first, first + removed) of the editor's text by lines,
// and the file's lines and their diagnosis with them.
void splice(OpenDocument& document, std::size_t first, std::size_t removed, std::vector<std::string> lines)
{
    std::size_t old_checked = document.sjis.size();
    std::size_t inserted = lines.size();
    auto at = document.text.begin() + static_cast<std::ptrdiff_t>(first);
    if (removed == inserted) {
        std::move(lines.begin(), lines.end(), at);
    } else {
        at = document.text.erase(at, at + static_cast<std::ptrdiff_t>(removed));
        document.text.insert(at, std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
    }
    std::size_t new_checked = file_lines(document);
    // The lines after the change are the same lines of the file, before and after.
    std::size_t tail = old_checked > first + removed ? old_checked - first - removed : 0;
    // These count lines of the file, which may differ from the editor's. Typing c into the empty
    // last line of {"a", ""} replaces one editor's line by one, but old_checked is 1 and
    // new_checked 2, so none is removed and one is inserted.
    std::size_t removed_checked = old_checked - first - tail;
    std::size_t inserted_checked = new_checked - first - tail;
    assert(first + inserted_checked + tail == new_checked);

    std::vector<std::string> fresh(inserted_checked);
    std::vector<Unmapped> fresh_unmapped(inserted_checked);
    for (std::size_t i = 0; i < inserted_checked; ++i) {
        SjisLine line = sjis_line(document.text[first + i]);
        fresh[i] = std::move(line.bytes);
        fresh_unmapped[i] = Unmapped{line.unmapped, line.unmapped_point};
    }
    // The old entries must be counted out before they are overwritten below.
    for (std::size_t i = 0; i < removed_checked; ++i)
        document.unmapped_lines -= document.unmapped[first + i].offset >= 0 ? 1 : 0;
    for (const Unmapped& u : fresh_unmapped)
        document.unmapped_lines += u.offset >= 0 ? 1 : 0;
    auto sjis_at = document.sjis.begin() + static_cast<std::ptrdiff_t>(first);
    auto unmapped_at = document.unmapped.begin() + static_cast<std::ptrdiff_t>(first);
    if (removed_checked == inserted_checked) {
        std::move(fresh.begin(), fresh.end(), sjis_at);
        std::copy(fresh_unmapped.begin(), fresh_unmapped.end(), unmapped_at);
    } else {
        sjis_at = document.sjis.erase(sjis_at, sjis_at + static_cast<std::ptrdiff_t>(removed_checked));
        document.sjis.insert(sjis_at, std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
        unmapped_at = document.unmapped.erase(unmapped_at, unmapped_at + static_cast<std::ptrdiff_t>(removed_checked));
        document.unmapped.insert(unmapped_at, fresh_unmapped.begin(), fresh_unmapped.end());
    }
    // Comes last, as it is given sjis with the new lines already in place.
    update_diagnosis(document.diagnosis, document.sjis, first, removed_checked, inserted_checked);
}

// The UTF-8 line and offset of position, clamped to the text.
void locate(const OpenDocument& document, TextPosition position, PositionUnits units, std::size_t& line,
            std::size_t& offset)
{
    if (position.line < 0) {
        line = 0;
        offset = 0;
        return;
    }
    if (static_cast<std::size_t>(position.line) >= document.text.size()) {
        line = document.text.size() - 1;
        offset = document.text[line].size();
        return;
    }
    line = static_cast<std::size_t>(position.line);
    offset = offset_of_units(document.text[line], position.character, units);
}

}  // namespace

OpenDocument open_document(DocumentKind kind, std::string_view text, long version)
{
    OpenDocument document;
    document.kind = kind;
    document.version = version;
    document.diagnosis = start_diagnosis(kind);
    // One empty line is the text of an empty document and no line of the file, which fits the
    // still empty sjis; splice then replaces it.
    document.text.emplace_back();
    splice(document, 0, 1, split_lines(text));
    return document;
}

void change_document(OpenDocument& document, TextPosition start, TextPosition end, std::string_view replacement,
                     PositionUnits units)
{
    std::size_t start_line, start_offset, end_line, end_offset;
    locate(document, start, units, start_line, start_offset);
    locate(document, end, units, end_line, end_offset);
    // A range given backwards is put in order, as the count of lines passed to splice would
    // otherwise wrap below zero.
    if (end_line < start_line || (end_line == start_line && end_offset < start_offset)) {
        std::swap(start_line, end_line);
        std::swap(start_offset, end_offset);
    }
    // What is kept of the first and last line goes round the replacement and is split anew. With
    // lines ab and cd, x LF y put from (0, 1) to (1, 1) gives ax and yd.
    std::string joined = document.text[start_line].substr(0, start_offset);
    joined.append(replacement);
    joined.append(document.text[end_line], end_offset);
    splice(document, start_line, end_line - start_line + 1, split_lines(joined));
}

void replace_document(OpenDocument& document, std::string_view text)
{
    splice(document, 0, document.text.size(), split_lines(text));
}

std::string document_text(const OpenDocument& document)
{
    std::string text;
    for (std::size_t i = 0; i < document.text.size(); ++i) {
        // An empty last line yields the final LF: {"a", ""} gives a and LF. Line ends that came as
        // CR LF or CR go out as LF.
        if (i > 0)
            text.push_back('\n');
        text += document.text[i];
    }
    return text;
}

#include "dictionary_order.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "entry_line.h"

namespace {

struct Entry {
    std::string reading;
    std::vector<std::string_view> words;
    std::unordered_set<std::string_view> seen;
};

// The reading and words of an entry line ":READING;/W/.../W/\r\n"; false
// when it is not of that shape.
bool split_entry(const std::string& line, std::string_view& reading, std::vector<std::string_view>& words)
{
    std::string_view text(line);
    if (text.size() < 2 || text.substr(text.size() - 2) != "\r\n")
        return false;
    text.remove_suffix(2);
    if (text.find('\0') != std::string_view::npos || text.empty() || text[0] != ':' || text.back() != '/')
        return false;
    std::size_t slash = text.find('/');
    if (slash < 2 || text[slash - 1] != ';')
        return false;
    reading = text.substr(1, slash - 2);
    words.clear();
    std::size_t from = slash + 1;
    while (from < text.size()) {
        std::size_t end = text.find('/', from);
        if (end == from)
            return false;  // an empty word
        words.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    return !words.empty();
}

}  // namespace

bool order_dictionary(const std::vector<std::string>& lines, std::vector<std::string>& ordered)
{
    std::vector<Entry> entries;
    std::unordered_map<std::string_view, std::size_t> by_reading;
    entries.reserve(lines.size());
    by_reading.reserve(lines.size());
    std::string_view reading;
    std::vector<std::string_view> words;
    for (const std::string& line : lines) {
        if (!split_entry(line, reading, words))
            return false;
        auto found = by_reading.find(reading);
        if (found == by_reading.end()) {
            entries.push_back(Entry{std::string(reading), {}, {}});
            // The key views the line, which outlives the map.
            found = by_reading.emplace(reading, entries.size() - 1).first;
        }
        Entry& entry = entries[found->second];
        for (std::string_view word : words) {
            if (entry.seen.insert(word).second)
                entry.words.push_back(word);
        }
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.reading > b.reading; });

    std::vector<std::string> out;
    out.reserve(entries.size());
    for (const Entry& entry : entries) {
        std::string head = ":" + entry.reading + ";/";
        std::string line = head;
        for (std::string_view word : entry.words) {
            // The line as it would be with the word, its slash and CR LF.
            if (line.size() > head.size() && line.size() + word.size() + 1 + 2 > LONGEST_LINE) {
                out.push_back(line + "\r\n");
                line = head;
            }
            line.append(word);
            line.push_back('/');
        }
        out.push_back(line + "\r\n");
    }
    ordered = std::move(out);
    return true;
}

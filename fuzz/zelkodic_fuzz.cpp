// fuzz input layout: 2
// A word list through zelkodic, as the program takes it: the source is
// recognised (or its kind given), read into the store, a second source
// taken out of it as removals, the dictionary made, and written to a pair
// of files as the program writes them. What would be written, the
// dictionary and the entries left out to fit, must be what dicrows takes:
// every line judged by its reference path, in row order, and, in the
// dictionary, no row but the last over its limit, unless the program is to
// refuse the rows over it; with --fit, the pairs kept and the pairs left
// out must be every pair of the dictionary made without it; the files must
// hold what was made, in Shift-JIS as it was made by pieces, or in UTF-8
// whole. Any refusal is a finding.
//
// The first byte of the input says how it is read:
//   bits 0-1  the format: zelko, skk, tab, or 3 to recognise it
//   bits 2-4  the encoding: cp932, euc-jp, euc-jis-2004, utf-8, utf-16,
//             or 5 to 7 to recognise it
//   bit 5     --fit: the rows over their limit keep what fits
//   bit 6     removals: the second byte says where they start in the rest
//             (its share of 256), the source being the bytes before
//   bit 7     --to utf-8: the files written whole in UTF-8, else by pieces
#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "dictionary_make.h"
#include "dictionary_output.h"
#include "dictionary_pass.h"
#include "index_format.h"
#include "memory_file.h"
#include "source_kind.h"
#include "source_read.h"

namespace {

[[noreturn]] void finding(const char* what, long detail)
{
    std::fprintf(stderr, "zelkodic_fuzz: %s (%ld)\n", what, detail);
    std::abort();
}

GivenKind given_kind(std::uint8_t choice)
{
    static const SourceFormat FORMATS[] = {SourceFormat::Zelko, SourceFormat::Skk, SourceFormat::Tab};
    static const SourceEncoding ENCODINGS[] = {SourceEncoding::Cp932, SourceEncoding::EucJp,
                                               SourceEncoding::EucJis2004, SourceEncoding::Utf8,
                                               SourceEncoding::Utf16};
    GivenKind given;
    unsigned format = choice & 3u;
    unsigned encoding = (choice >> 2) & 7u;
    given.format_given = format < 3;
    given.format = given.format_given ? FORMATS[format] : SourceFormat::Zelko;
    given.encoding_given = encoding < 5;
    given.encoding = given.encoding_given ? ENCODINGS[encoding] : SourceEncoding::Utf8;
    return given;
}

// Reads one source into store as zelkodic does; false when its kind is not
// known (the program refuses it, and writes nothing).
bool take_source(const std::uint8_t* bytes, std::size_t size, const GivenKind& given, EntryStore& store)
{
    const char* text = reinterpret_cast<const char*>(bytes);
    SourceKind kind = recognise_source(text, size, given);
    if (!kind.known) {
        assert(kind.reason[0] != '\0');
        return false;
    }
    assert(!given.format_given || kind.format == given.format);
    assert(!given.encoding_given || kind.encoding == given.encoding);
    SourceCounts counts;
    NoticeSink sink;
    sink.say = [](void*, const Notice& notice) {
        assert(notice.line >= 1 && notice.column >= 1 && notice.text[0] != '\0');
    };
    read_source(kind, text, size, store, counts, sink);
    return true;
}

// What the dictionary pass made of written bytes.
struct PassSummary {
    long lines = 0;
    std::int64_t bytes = 0;
    long rows_too_large = 0;  // rows but the last over ROW_SIZE_LIMIT
};

// Runs dicrows' pass over the bytes with every line judged by the
// reference path; any line it refuses, or takes in another row order, is
// a finding.
PassSummary pass_over(const std::string& bytes, const char* what)
{
    static DictionaryPass pass;
    MemoryFile file = memory_file(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    if (!start_dictionary_pass(pass, file.path))
        std::abort();
    pass.fast = false;
    PassSummary summary;
    for (bool going = true; going;) {
        DictionaryStep step = dictionary_step(pass);
        switch (step.kind) {
        case DictionaryStep::Kind::Taken:
            break;
        case DictionaryStep::Kind::RowTooLarge:
            summary.rows_too_large += 1;
            break;
        case DictionaryStep::Kind::End:
            going = false;
            break;
        case DictionaryStep::Kind::Refused:
            std::fprintf(stderr, "zelkodic_fuzz: in %s\n", what);
            finding("a line written that dicrows refuses", static_cast<long>(pass.offset));
        case DictionaryStep::Kind::RowGoesBack:
            std::fprintf(stderr, "zelkodic_fuzz: in %s\n", what);
            finding("a line written out of row order", static_cast<long>(pass.offset));
        case DictionaryStep::Kind::ReadError:
            std::abort();  // a file in memory is always readable
        }
    }
    summary.lines = pass.lines;
    summary.bytes = pass.offset;
    finish_dictionary_pass(pass);
    close_memory_file(file);
    return summary;
}

// The (reading, word) pairs of a dictionary's lines, sorted, each as
// reading NUL word.
std::vector<std::string> pairs_of(const std::string& bytes)
{
    std::vector<std::string> pairs;
    std::string_view rest(bytes);
    while (!rest.empty()) {
        std::size_t end = rest.find("\r\n");
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 2);
        std::size_t header = line.find(";/");
        if (line.empty() || line[0] != ':' || header == std::string_view::npos)
            finding("a line written that is no entry", static_cast<long>(bytes.size() - rest.size()));
        std::string_view reading = line.substr(1, header - 1);
        std::string_view words = line.substr(header + 2);
        while (words.size() > 1 || (words.size() == 1 && words[0] != '/')) {
            std::size_t slash = words.find('/');
            pairs.push_back(std::string(reading) + '\0' + std::string(words.substr(0, slash)));
            words.remove_prefix(slash + 1);
        }
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

const char* const WRITTEN_NAMES[] = {"zelko.dic", "dropped.dic"};

// A directory of this process for the files written, made once and
// removed, with them, when the process ends.
const std::string& scratch_directory()
{
    // Plain bytes, which outlive the strings when the process ends.
    static char made[64];
    static std::string directory = [] {
        const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::snprintf(made, sizeof made, "%s/zelkodic_fuzz.XXXXXX", base);
        if (mkdtemp(made) == nullptr)
            std::abort();
        std::atexit([] {
            char path[sizeof made + 16];
            for (const char* name : WRITTEN_NAMES) {
                std::snprintf(path, sizeof path, "%s/%s", made, name);
                unlink(path);
            }
            rmdir(made);
        });
        return std::string(made);
    }();
    return directory;
}

std::string file_bytes(const std::string& path)
{
    std::string bytes;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        std::abort();
    char buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, got);
    std::fclose(file);
    return bytes;
}

// Writes the dictionary of store (as made, made held whole) to a pair of
// files as zelkodic does, by pieces or whole in UTF-8, and holds them to
// what was made.
void check_written(const EntryStore& store, bool fit, MadeDictionary& made, bool utf8)
{
    std::string output = scratch_directory() + "/" + WRITTEN_NAMES[0];
    std::string dropped = scratch_directory() + "/" + WRITTEN_NAMES[1];
    std::string expected = made.bytes, expected_dropped = made.dropped;
    if (utf8) {
        std::string converted, converted_dropped;
        if (!to_utf8(expected, converted) || !to_utf8(expected_dropped, converted_dropped))
            finding("a dictionary made that does not convert to UTF-8", static_cast<long>(expected.size()));
        expected.swap(converted);
        expected_dropped.swap(converted_dropped);
        // Every line the same in UTF-8, one line end for each.
        if (std::count(expected.begin(), expected.end(), '\n') != made.lines)
            finding("lines lost in UTF-8", made.lines);
    }
    MadeDictionary again;
    Written written;
    if (utf8) {
        written = write_whole(made, true, output.c_str(), dropped.c_str());
    } else {
        DictionaryPlan plan = plan_dictionary(store, fit, again);
        written = write_streamed(store, plan, again, output.c_str(), dropped.c_str());
    }
    if (written.kind != Written::Kind::Files)
        finding("the files made were not written", static_cast<long>(written.kind));
    if (file_bytes(output) != expected)
        finding("the dictionary written is not the one made", static_cast<long>(expected.size()));
    if (file_bytes(dropped) != expected_dropped)
        finding("the entries left out written are not the ones made", static_cast<long>(expected_dropped.size()));
}

}  // namespace

// Makes the dictionary of source (less the pairs of removals, if any) as
// zelkodic does, into store and removed, and holds what it writes to
// dicrows' pass.
static void check_made(const std::uint8_t* source, std::size_t source_size, const std::uint8_t* removals,
                std::size_t removals_size, const GivenKind& given, bool fit, bool utf8, EntryStore& store,
                EntryStore& removed)
{
    if (!take_source(source, source_size, given, store))
        return;
    if (removals) {
        if (!take_source(removals, removals_size, given, removed))
            return;
        remove_pairs(store, removed);
    }
    MadeDictionary made = make_dictionary(store, fit);
    std::vector<int> over = rows_over_limit(made);
    if (fit && !over.empty())
        finding("a row over its limit after --fit", over.front());

    // The dictionary: written only when no row is over its limit, then all
    // of it taken by dicrows.
    PassSummary dictionary = pass_over(made.bytes, "the dictionary");
    if (dictionary.rows_too_large != static_cast<long>(over.size()))
        finding("rows too large for dicrows that zelkodic does not see", dictionary.rows_too_large);
    if (dictionary.lines != made.lines || dictionary.bytes != static_cast<std::int64_t>(made.bytes.size()))
        finding("the dictionary's lines are not all taken by dicrows", dictionary.lines);
    // The entries left out: lines of the same rules, with no row limit.
    PassSummary dropped = pass_over(made.dropped, "the entries left out");
    if (dropped.bytes != static_cast<std::int64_t>(made.dropped.size()))
        finding("the entries left out are not all taken by dicrows", dropped.lines);
    if (!fit && !made.dropped.empty())
        finding("entries left out without --fit", dropped.lines);
    // What is kept and what is left out is all there is: nothing lost,
    // nothing twice.
    if (fit) {
        std::vector<std::string> all = pairs_of(make_dictionary(store, false).bytes);
        std::vector<std::string> kept = pairs_of(made.bytes);
        std::vector<std::string> left_out = pairs_of(made.dropped);
        kept.insert(kept.end(), left_out.begin(), left_out.end());
        std::sort(kept.begin(), kept.end());
        if (kept != all)
            finding("the pairs kept and left out are not every pair", static_cast<long>(kept.size()));
    }
    if (over.empty())
        check_written(store, fit, made, utf8);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    if (size == 0)
        return 0;
    std::uint8_t choice = bytes[0];
    GivenKind given = given_kind(choice);
    bool fit = (choice & 0x20u) != 0;
    bool utf8 = (choice & 0x80u) != 0;
    const std::uint8_t* source = bytes + 1;
    std::size_t source_size = size - 1;
    const std::uint8_t* removals = nullptr;
    std::size_t removals_size = 0;
    if ((choice & 0x40u) != 0) {
        if (size < 2)
            return 0;
        source = bytes + 2;
        std::size_t rest = size - 2;
        std::size_t split = rest * bytes[1] / 256;
        removals = source + split;
        removals_size = rest - split;
        source_size = split;
    }

    // The stores give their memory back only when told to.
    EntryStore store, removed;
    check_made(source, source_size, removals, removals_size, given, fit, utf8, store, removed);
    free_entry_store(store);
    free_entry_store(removed);
    return 0;
}

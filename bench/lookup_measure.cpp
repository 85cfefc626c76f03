// Measures lookups through the index beside a plain linear scan of the
// dictionary, for the same readings, in one run: every distinct reading of
// the dictionary, in a shuffled order, the readings of the rows under the
// size limit apart from those of the last row, which has no limit. Each
// measurement runs until its readings are done or its time is up; both
// must find the same number of entries for every reading they both did.
//
// Usage: lookup_measure DIRECTORY [SECONDS]   (DIRECTORY holds zelko.dic
// and the zelko.idx that dicrows made of it; SECONDS per measurement,
// default 5)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "zelko/zelko.h"

namespace {

using Clock = std::chrono::steady_clock;

// Calls take(line, length) for each line of the file, CR LF included.
template <typename Take>
bool each_line(const std::string& path, Take take)
{
    int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    static char buffer[ZELKO_ENTRY_LINE_MAX + (1 << 16)];
    std::size_t kept = 0;
    for (;;) {
        ssize_t got = read(fd, buffer + kept, sizeof buffer - kept);
        if (got <= 0)
            break;
        std::size_t fill = kept + static_cast<std::size_t>(got);
        std::size_t begin = 0;
        while (const void* lf = std::memchr(buffer + begin, '\n', fill - begin)) {
            std::size_t end = static_cast<std::size_t>(static_cast<const char*>(lf) - buffer) + 1;
            take(buffer + begin, end - begin);
            begin = end;
        }
        kept = fill - begin;
        std::memmove(buffer, buffer + begin, kept);
    }
    close(fd);
    return true;
}

// The header-text of an entry line: from after ':' to the ';' before '/'.
std::string header_of(const char* line, std::size_t length)
{
    const char* slash = static_cast<const char*>(std::memchr(line, '/', length));
    if (!slash || slash - line < 2 || line[0] != ':')
        return "";
    return std::string(line + 1, static_cast<std::size_t>(slash - line) - 2);
}

struct Run {
    std::size_t lookups = 0;
    double seconds = 0;
    std::vector<long> found;  // entries found, per reading done
    Clock::time_point start = Clock::now();

    // Counts one lookup that found found entries; false once the time is up.
    bool done(long found_now, double budget)
    {
        found.push_back(found_now);
        ++lookups;
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
        return seconds <= budget;
    }
};

Run with_index(zelko_lookup* lookup, const std::vector<std::string>& readings, double budget)
{
    zelko_error error;
    Run run;
    for (const std::string& reading : readings) {
        if (zelko_lookup_start(lookup, reading.data(), reading.size(), ZELKO_EXACT, &error) != ZELKO_OK) {
            std::fprintf(stderr, "lookup_measure: %s\n", error.message);
            std::exit(1);
        }
        long found = 0;
        int step;
        while ((step = zelko_lookup_next(lookup, &error)) == 1)
            ++found;
        if (step < 0) {
            std::fprintf(stderr, "lookup_measure: %s\n", error.message);
            std::exit(1);
        }
        if (!run.done(found, budget))
            break;
    }
    return run;
}

Run with_scan(const std::string& path, const std::vector<std::string>& readings, double budget)
{
    Run run;
    for (const std::string& reading : readings) {
        long found = 0;
        each_line(path, [&](const char* line, std::size_t length) {
            // The header-text ends at the ';' just before the first '/'.
            if (length > reading.size() + 2 && line[0] == ':' && line[reading.size() + 1] == ';' &&
                line[reading.size() + 2] == '/' && std::memcmp(line + 1, reading.data(), reading.size()) == 0)
                ++found;
        });
        if (!run.done(found, budget))
            break;
    }
    return run;
}

void report(const char* what, const char* how, const Run& run, std::size_t readings)
{
    std::printf("%-26s %-6s %9zu of %-9zu %8.2f s %12.0f lookups/s\n", what, how, run.lookups, readings, run.seconds,
                static_cast<double>(run.lookups) / run.seconds);
}

// Runs both ways over the readings and reports them; false if they disagree.
bool compare(const char* what, zelko_lookup* lookup, const std::string& path,
             const std::vector<std::string>& readings, double budget)
{
    if (readings.empty())
        return true;
    Run index = with_index(lookup, readings, budget);
    Run scan = with_scan(path, readings, budget);
    report(what, "index", index, readings.size());
    report("", "scan", scan, readings.size());
    std::printf("%-26s %-6s %.1f x the lookups per second of the scan\n", "", "",
                (static_cast<double>(index.lookups) / index.seconds) / (static_cast<double>(scan.lookups) / scan.seconds));
    std::size_t both = std::min(index.found.size(), scan.found.size());
    for (std::size_t i = 0; i < both; ++i)
        if (index.found[i] != scan.found[i] || index.found[i] == 0) {
            std::fprintf(stderr, "lookup_measure: reading %zu: %ld entries through the index, %ld by the scan\n", i,
                         index.found[i], scan.found[i]);
            return false;
        }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY [SECONDS]\n", argv[0]);
        return 2;
    }
    double budget = argc > 2 ? std::atof(argv[2]) : 5.0;
    zelko_dictionary* dictionary = nullptr;
    zelko_lookup* lookup = nullptr;
    zelko_error error;
    if (zelko_dictionary_open_in(argv[1], &dictionary, &error) != ZELKO_OK ||
        zelko_lookup_create(dictionary, &lookup, &error) != ZELKO_OK) {
        std::fprintf(stderr, "lookup_measure: %s\n", error.message);
        return 1;
    }
    std::string path = std::string(argv[1]) + "/" + ZELKO_DICTIONARY_FILE_NAME;
    const zelko_index* index = zelko_dictionary_index(dictionary);

    // Every distinct reading, split by whether its row is the last one.
    int last_row = -1;
    for (int r = 0; r < ZELKO_ROW_COUNT; ++r)
        if (zelko_index_row_has_entries(index, r))
            last_row = r;
    std::set<std::string> distinct;
    long lines = 0;
    each_line(path, [&](const char* line, std::size_t length) {
        distinct.insert(header_of(line, length));
        ++lines;
    });
    std::vector<std::string> limited, last;
    for (const std::string& reading : distinct)
        (zelko_row_of_reading(reading.data(), reading.size()) == last_row ? last : limited).push_back(reading);
    std::mt19937 shuffle(1);
    std::shuffle(limited.begin(), limited.end(), shuffle);
    std::shuffle(last.begin(), last.end(), shuffle);

    std::printf("dictionary: %lld bytes, %ld lines, %zu distinct readings: %zu in the rows under the size limit, "
                "%zu in the last row\n", static_cast<long long>(zelko_index_end(index)), lines, distinct.size(),
                limited.size(), last.size());
    std::printf("each measurement stops after %.0f s or when its readings are done\n\n", budget);
    bool agree = compare("rows under the size limit", lookup, path, limited, budget) &&
                 compare("the last row (no limit)", lookup, path, last, budget);
    zelko_lookup_free(lookup);
    zelko_dictionary_close(dictionary);
    return agree ? 0 : 1;
}

// Measures libzelko on a large dictionary, each beside a reference run in
// the same run, as the median of paired ratios (each pair run by turns,
// which goes first alternating):
// - opening the dictionary, which checks it whole against its index,
//   beside dicrows on the same file (cpu time);
// - lookups in the rows under the size limit, beside what they cannot do
//   without: a pread of the row's blocks and dicrows' fast path over the
//   row's lines, for the same readings;
// - lookups in the last row, which has no limit, beside a plain scan of
//   the whole file for the same reading.
// Both ways must find the same entries.
//
// Usage: lookup_measure DIRECTORY DICROWS [PAIRS]   (DIRECTORY holds
// zelko.dic and the zelko.idx that dicrows made of it)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <random>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "line_span.h"
#include "row_proof.h"
#include "zelko/zelko.h"

namespace {

// Cpu time of this process so far, in seconds.
double cpu_now()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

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

void fail(const char* what, const zelko_error& error)
{
    std::fprintf(stderr, "lookup_measure: %s: %s\n", what, error.message);
    std::exit(1);
}

// The entries of each reading through the library.
long with_index(zelko_lookup* lookup, const std::string* readings, std::size_t count)
{
    zelko_error error;
    long found = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (zelko_lookup_start(lookup, readings[i].data(), readings[i].size(), ZELKO_EXACT, &error) != ZELKO_OK)
            fail("start", error);
        int step;
        while ((step = zelko_lookup_next(lookup, &error)) == 1)
            ++found;
        if (step < 0)
            fail("lookup", error);
    }
    return found;
}

// The reference of a lookup in a row under the limit: the row's blocks
// read with one pread, and its lines proven on the fast path, 8 KiB at a
// time as the reader hands them out. Returns the lines proven.
long read_and_prove(int fd, const zelko_index* index, const std::string* readings, std::size_t count)
{
    alignas(4096) static unsigned char area[4096 + 6 * 4096 + 4096];
    unsigned char* data = area + 4096;
    long lines = 0;
    for (std::size_t i = 0; i < count; ++i) {
        int row = zelko_row_of_reading(readings[i].data(), readings[i].size());
        std::int64_t from = zelko_index_field(index, row, ZELKO_SS) * std::int64_t{ZELKO_BLOCK_SIZE};
        std::int64_t start = zelko_index_row_start(index, row), end = zelko_index_row_end(index, row);
        ssize_t got = pread(fd, data, static_cast<std::size_t>(end - from), from);
        if (got != end - from)
            std::exit(1);
        std::memset(data + got, ' ', 256);
        long at = static_cast<long>(start - from);
        data[at - 2] = '\r';
        data[at - 1] = '\n';
        while (at < got) {
            long span_end = std::min<long>(got, at + 8192);
            while (span_end > at && !(data[span_end - 1] == '\n' && data[span_end - 2] == '\r'))
                --span_end;
            LineSpan span{reinterpret_cast<const char*>(data + at), static_cast<std::size_t>(span_end - at),
                          static_cast<unsigned>(at % 64)};
            RowProof proof = prove_row_lines(span, row);
            lines += proof.lines;
            at += static_cast<long>(proof.bytes ? proof.bytes : span.size);
        }
    }
    return lines;
}

// A plain scan of the whole file for the lines whose header is reading.
long with_scan(const std::string& path, const std::string& reading)
{
    long found = 0;
    each_line(path, [&](const char* line, std::size_t length) {
        if (length > reading.size() + 2 && line[0] == ':' && line[reading.size() + 1] == ';' &&
            line[reading.size() + 2] == '/' && std::memcmp(line + 1, reading.data(), reading.size()) == 0)
            ++found;
    });
    return found;
}

// The cpu time (user + system) of a run of dicrows in directory.
double dicrows_cpu(const char* dicrows, const char* directory)
{
    pid_t child = fork();
    if (child == 0) {
        if (chdir(directory) != 0)
            _exit(127);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        execl(dicrows, dicrows, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "lookup_measure: dicrows failed\n");
        std::exit(1);
    }
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s DIRECTORY DICROWS [PAIRS]\n", argv[0]);
        return 2;
    }
    const char* directory = argv[1];
    int pairs = argc > 3 ? std::atoi(argv[3]) : 21;
    zelko_dictionary* dictionary = nullptr;
    zelko_lookup* lookup = nullptr;
    zelko_error error;
    if (zelko_dictionary_open_in(directory, &dictionary, &error) != ZELKO_OK ||
        zelko_lookup_create(dictionary, &lookup, &error) != ZELKO_OK)
        fail("open", error);
    std::string path = std::string(directory) + "/" + ZELKO_DICTIONARY_FILE_NAME;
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
                "%zu in the last row; %d pairs each\n\n", static_cast<long long>(zelko_index_end(index)), lines,
                distinct.size(), limited.size(), last.size(), pairs);

    // Opening, beside dicrows.
    std::vector<double> open_ratios, open_times, dicrows_times;
    for (int p = 0; p < pairs; ++p) {
        double open_time = 0, dicrows_time = 0;
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == (p % 2 == 0)) {
                double start = cpu_now();
                zelko_dictionary* opened = nullptr;
                if (zelko_dictionary_open_in(directory, &opened, &error) != ZELKO_OK)
                    fail("open", error);
                zelko_dictionary_close(opened);
                open_time = cpu_now() - start;
            } else {
                dicrows_time = dicrows_cpu(argv[2], directory);
            }
        }
        open_ratios.push_back(open_time / dicrows_time);
        open_times.push_back(open_time);
        dicrows_times.push_back(dicrows_time);
    }
    std::printf("opening (the whole check)   %.4f s cpu; dicrows %.4f s: %.2f x dicrows (target: at most 1.2)\n",
                median(open_times), median(dicrows_times), median(open_ratios));

    // Rows under the limit, in batches of readings.
    int fd = open(path.c_str(), O_RDONLY);
    const std::size_t batch = std::min<std::size_t>(limited.size(), 2000);
    std::vector<double> row_ratios, per_second;
    for (int p = 0; p < pairs && batch > 0; ++p) {
        const std::string* readings = limited.data() + (static_cast<std::size_t>(p) * batch) % (limited.size() - batch + 1);
        double index_time = 0, reference_time = 0;
        for (int turn = 0; turn < 2; ++turn) {
            double start = cpu_now();
            if ((turn == 0) == (p % 2 == 0)) {
                if (with_index(lookup, readings, batch) <= 0)
                    std::exit(1);
                index_time = cpu_now() - start;
            } else {
                if (read_and_prove(fd, index, readings, batch) <= 0)
                    std::exit(1);
                reference_time = cpu_now() - start;
            }
        }
        row_ratios.push_back(index_time / reference_time);
        per_second.push_back(static_cast<double>(batch) / index_time);
    }
    std::printf("a lookup in a row under the limit: %.0f lookups/s, %.1f us each; %.2f x a pread of the row's blocks "
                "and the fast path over them (target: at most 2)\n", median(per_second), 1e6 / median(per_second),
                median(row_ratios));

    // The last row, reading by reading, beside the scan.
    std::vector<double> last_ratios, last_times, scan_times;
    for (int p = 0; p < pairs && !last.empty(); ++p) {
        const std::string& reading = last[static_cast<std::size_t>(p) % last.size()];
        double index_time = 0, scan_time = 0;
        long by_index = 0, by_scan = 0;
        for (int turn = 0; turn < 2; ++turn) {
            double start = cpu_now();
            if ((turn == 0) == (p % 2 == 0)) {
                by_index = with_index(lookup, &reading, 1);
                index_time = cpu_now() - start;
            } else {
                by_scan = with_scan(path, reading);
                scan_time = cpu_now() - start;
            }
        }
        if (by_index != by_scan || by_index == 0) {
            std::fprintf(stderr, "lookup_measure: %ld entries through the index, %ld by the scan\n", by_index, by_scan);
            return 1;
        }
        last_ratios.push_back(scan_time / index_time);
        last_times.push_back(index_time);
        scan_times.push_back(scan_time);
    }
    std::printf("a lookup in the last row: %.4f s; the scan %.4f s: %.2f x the scan's speed (target: at least 1)\n",
                median(last_times), median(scan_times), median(last_ratios));
    close(fd);
    zelko_lookup_free(lookup);
    zelko_dictionary_close(dictionary);
    return 0;
}

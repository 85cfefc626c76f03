// The fast path against the reference path: every kernel's classes, random
// and adversarial spans, at every alignment.
#include "row_proof.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "byte_classes.h"
#include "dictionary_line.h"
#include "entry_line.h"
#include "kana_rows.h"
#include "test_support.h"

namespace {


const Kernel KERNELS[] = {Kernel::Reference, Kernel::Sse2, Kernel::Avx2};

struct Random {
    unsigned long long state;
    unsigned next() { return static_cast<unsigned>((state = state * 6364136223846793005ull + 1442695040888963407ull) >> 33); }
    unsigned below(unsigned n) { return next() % n; }
    bool one_in(unsigned n) { return below(n) == 0; }
};

// What the reference path does with a line of the span in row: accepts it
// in the row, or not (an error, a row change, an overflow, the end).
bool reference_accepts(const char* line, std::size_t length, int row)
{
    if (find_line_end(line, length).kind != LineEnd::Kind::Line)
        return false;
    DictionaryLine judged = judge_dictionary_line(line, length);
    return !judged.refused() && judged.row == row;
}

// The lengths of the lines the reader would hand out from the span, up to
// the first that it would not (too long, or cut by a Ctrl-Z), as the line
// rules split them: the kernels are held to them.
std::vector<std::size_t> reference_lines(const std::string& span)
{
    std::vector<std::size_t> lines;
    for (std::size_t start = 0; start < span.size();) {
        LineEnd end = find_line_end(span.data() + start, span.size() - start);
        if (end.kind != LineEnd::Kind::Line)
            break;
        lines.push_back(end.length);
        start += end.length;
    }
    return lines;
}

// Runs the fast path on span, laid out offset bytes into a word, with
// other bytes before and after it, with the words of kernel; it must find
// what it finds with the reference kernel's.
RowProof prove(const std::string& span, unsigned offset, int row, Kernel kernel, Random& random)
{
    std::size_t words = (offset + span.size() + 63) / 64;
    static std::vector<unsigned char> storage;
    storage.assign(words * 64 + 256, 0);
    unsigned char* bytes = storage.data() + (128 - reinterpret_cast<std::uintptr_t>(storage.data()) % 64);
    const char noise[] = {':', ';', '/', '\r', '\n', 'x', '\x82'};
    for (long i = -64; i < static_cast<long>(words * 64) + 2; ++i)
        bytes[i] = static_cast<unsigned char>(noise[random.below(sizeof noise)]);
    // As the reader hands it out: the span follows a CR LF.
    bytes[static_cast<long>(offset) - 2] = '\r';
    bytes[static_cast<long>(offset) - 1] = '\n';
    std::memcpy(bytes + offset, span.data(), span.size());
    LineSpan view;
    view.bytes = reinterpret_cast<const char*>(bytes + offset);
    view.size = span.size();
    view.offset = offset;
    RowProof proof = prove_row_lines_with(kernel, view, row);
    if (kernel != Kernel::Reference) {
        RowProof reference = prove_row_lines_with(Kernel::Reference, view, row);
        EXPECT_EQ(proof.bytes, reference.bytes);
        EXPECT_EQ(proof.lines, reference.lines);
        EXPECT_EQ(proof.by_classes, reference.by_classes);
    }
    return proof;
}

// Checks the proof of a span against the reference; true if it took the
// whole span.
bool check_proof(const std::string& span, int row, const RowProof& proof, const std::string& why)
{
    std::vector<std::size_t> lines = reference_lines(span);
    EXPECT_LE(static_cast<std::size_t>(proof.lines), lines.size()) << why;
    if (static_cast<std::size_t>(proof.lines) > lines.size())
        return false;
    std::size_t bytes = 0;
    for (long i = 0; i < proof.lines; ++i) {
        EXPECT_TRUE(reference_accepts(span.data() + bytes, lines[static_cast<std::size_t>(i)], row))
            << why << ": proved line " << i << ", which the reference does not accept: "
            << escaped(span.substr(bytes, lines[static_cast<std::size_t>(i)]));
        bytes += lines[static_cast<std::size_t>(i)];
    }
    EXPECT_EQ(proof.bytes, bytes) << why << ": the proof does not stop on a line boundary";
    return proof.bytes == span.size();
}

std::string key_of(int row)
{
    return std::string(KANA_ROWS[row], 2);
}

// A byte of a word or header: anything but the bytes the rules look at.
char plain_byte(Random& random)
{
    static const char plain[] = {'a', 'z', '\x82', '\x9F', '\xA0', '\xF1', '\x88', '\x40', '\x7E', '\x80', '\xFC', ' ', '-'};
    return plain[random.below(sizeof plain)];
}

// A well-formed entry line of row, exactly length bytes long (at least 7).
std::string clean_line(int row, std::size_t length, Random& random)
{
    std::size_t rest = length - 7;  // beyond ":" key ";/" CR LF
    std::string header;
    std::size_t header_size = rest == 1 ? 1 : rest == 0 ? 0 : random.below(static_cast<unsigned>(std::min<std::size_t>(rest - 1, 12)));
    if (rest - header_size == 1)
        ++header_size;
    for (std::size_t i = 0; i < header_size; ++i)
        header += plain_byte(random);
    std::string words;
    std::size_t left = rest - header_size;  // 0, or at least 2: words each with its '/'
    while (left > 0) {
        std::size_t word = left <= 3 ? left - 1 : 1 + random.below(static_cast<unsigned>(std::min<std::size_t>(left - 3, 14)));
        for (std::size_t i = 0; i < word; ++i)
            words += plain_byte(random);
        words += '/';
        left -= word + 1;
    }
    std::string line = ":" + key_of(row) + header + ";/" + words + "\r\n";
    EXPECT_EQ(line.size(), length);
    EXPECT_TRUE(reference_accepts(line.data(), line.size(), row)) << escaped(line);
    return line;
}

std::size_t line_length(Random& random)
{
    switch (random.below(8)) {
    case 0:
        return 1019 + random.below(5);  // 1019 to 1023: the longest
    case 1:
        return 60 + random.below(80);   // across a word edge
    default:
        return 7 + random.below(50);
    }
}

// Clean lines of one row, about bytes long in all.
std::string clean_span(int row, std::size_t bytes, Random& random)
{
    std::string span;
    while (span.size() < bytes)
        span += clean_line(row, line_length(random), random);
    return span;
}

// The bytes an adversary puts where they hurt most.
char adversarial_byte(int row, Random& random)
{
    const char bytes[] = {':', ';', '/', '\r', '\n', '\t', '\0', '\x1A', '\x82', 'x'};
    unsigned pick = random.below(sizeof bytes + 3);
    if (pick < sizeof bytes)
        return bytes[pick];
    int other = pick == sizeof bytes ? row : pick == sizeof bytes + 1 ? (row + 1) % ROW_COUNT : (row + ROW_COUNT - 1) % ROW_COUNT;
    return KANA_ROWS[other][1];
}

// A clean span with a few bytes changed, inserted or taken out.
std::string mutated(std::string span, int row, Random& random)
{
    unsigned changes = 1 + random.below(4);
    for (unsigned i = 0; i < changes && !span.empty(); ++i) {
        std::size_t at = random.below(static_cast<unsigned>(span.size()));
        switch (random.below(4)) {
        case 0:
            span.insert(span.begin() + static_cast<long>(at), adversarial_byte(row, random));
            break;
        case 1:
            span.erase(at, 1);
            break;
        default:
            span[at] = adversarial_byte(row, random);
        }
    }
    // Whole lines: a CR LF at the end, if the changes took it away.
    if (span.size() < 2 || span.compare(span.size() - 2, 2, "\r\n") != 0)
        span += "\r\n";
    return span;
}

// Bytes drawn mostly from the adversarial ones, ending in a CR LF.
std::string random_span(int row, Random& random)
{
    std::string span;
    std::size_t size = random.below(400);
    std::string key = key_of(row);
    while (span.size() < size) {
        switch (random.below(6)) {
        case 0:
            span += ":" + key;
            break;
        case 1:
            span += "/\r\n";
            break;
        case 2:
            span += plain_byte(random);
            break;
        default:
            span += adversarial_byte(row, random);
        }
    }
    return span + "\r\n";
}

template <typename Each>
void for_each_kernel(Each each)
{
    int run = 0;
    for (Kernel kernel : KERNELS) {
        if (kernel_available(kernel)) {
            ++run;
            each(kernel);
        }
    }
    EXPECT_GE(run, 1);
}

TEST(RowProof, CleanSpanOfOneRowIsProvenWhole)
{
    // So that a fast path that has quietly become always-slow is caught.
    for_each_kernel([](Kernel kernel) {
        Random random{7};
        for (unsigned offset = 0; offset < 64; ++offset) {
            for (int round = 0; round < 6; ++round) {
                int row = static_cast<int>(random.below(ROW_COUNT));
                std::string span = clean_span(row, 1 + random.below(3000), random);
                RowProof proof = prove(span, offset, row, kernel, random);
                std::string why = std::string(kernel_name(kernel)) + " offset " + std::to_string(offset);
                EXPECT_TRUE(check_proof(span, row, proof, why)) << why << ": proved " << proof.bytes << " of "
                                                                << span.size() << " bytes";
                EXPECT_EQ(static_cast<std::size_t>(proof.lines), reference_lines(span).size()) << why;
                // From the classes, not line by line: a clean span takes the
                // fast way (unless a line of 961 to 1023 bytes leaves fifteen
                // words without a line end, which could be a longer line).
                bool has_long_line = false;
                for (std::size_t length : reference_lines(span))
                    has_long_line |= length > 960;
                EXPECT_TRUE(proof.by_classes || has_long_line) << why << ": proven line by line";
            }
        }
    });
}

TEST(RowProof, LinesAcrossWordEdgesAtEveryOffset)
{
    // One long line, then a line ending at each byte of the next words,
    // placed at every offset: every line end and start meets every edge.
    for_each_kernel([](Kernel kernel) {
        Random random{11};
        for (std::size_t first = 7; first < 7 + 64; ++first) {
            for (std::size_t longest : {std::size_t{1019}, std::size_t{1020}, std::size_t{1021}, std::size_t{1022},
                                        std::size_t{1023}, std::size_t{1024}, std::size_t{1025}}) {
                int row = static_cast<int>(random.below(ROW_COUNT));
                std::string span = clean_line(row, first, random);
                std::string tail = clean_line(row, std::min<std::size_t>(longest, 1023), random);
                if (longest > 1023)  // too long: the reference stops there
                    tail.insert(10, std::string(longest - 1023, 'q'));
                span += tail + clean_line(row, 7 + random.below(20), random);
                unsigned offset = random.below(64);
                RowProof proof = prove(span, offset, row, kernel, random);
                std::string why = std::string(kernel_name(kernel)) + " first " + std::to_string(first) +
                                  " longest " + std::to_string(longest);
                bool whole = check_proof(span, row, proof, why);
                EXPECT_EQ(whole, longest <= 1023) << why;
                if (longest > 1023) {
                    EXPECT_EQ(proof.bytes, first) << why;
                }
            }
        }
    });
}

TEST(RowProof, AnotherRowStopsTheProof)
{
    for_each_kernel([](Kernel kernel) {
        Random random{3};
        for (int round = 0; round < 300; ++round) {
            int row = static_cast<int>(random.below(ROW_COUNT));
            int other = static_cast<int>(random.below(ROW_COUNT));
            if (other == row)
                continue;
            std::string before = clean_span(row, random.below(500), random);
            std::string span = before + clean_span(other, 1 + random.below(500), random);
            RowProof proof = prove(span, random.below(64), row, kernel, random);
            check_proof(span, row, proof, kernel_name(kernel));
            EXPECT_EQ(proof.bytes, before.size());
        }
    });
}

// The lines from the start of span that the reference accepts in row.
std::size_t accepted_prefix(const std::string& span, int row)
{
    std::size_t count = 0, at = 0;
    for (std::size_t length : reference_lines(span)) {
        if (!reference_accepts(span.data() + at, length, row))
            break;
        ++count;
        at += length;
    }
    return count;
}

TEST(RowProof, MutatedAndRandomSpansProveOnlyWhatTheReferenceAccepts)
{
    for_each_kernel([](Kernel kernel) {
        bool failed_before = ::testing::Test::HasFailure();
        Random random{99};
        long proven = 0, acceptable = 0;
        for (int round = 0; round < 20000; ++round) {
            int row = static_cast<int>(random.below(ROW_COUNT));
            std::string span = random.one_in(4) ? random_span(row, random)
                                                : mutated(clean_span(row, random.below(2500), random), row, random);
            unsigned offset = random.below(64);
            RowProof proof = prove(span, offset, row, kernel, random);
            std::string why = std::string(kernel_name(kernel)) + " round " + std::to_string(round);
            check_proof(span, row, proof, why);
            proven += proof.lines;
            acceptable += static_cast<long>(accepted_prefix(span, row));
            if (::testing::Test::HasFailure() && !failed_before) {
                ADD_FAILURE() << why << ": " << escaped(span.substr(0, 600));
                return;
            }
        }
        // The lines before a mutation are taken: the proof does not give up
        // at the first sign of anything. (It leaves to the reference the
        // lines with a bare CR or LF, or a NUL, which the reference may
        // accept: some of the acceptable lines here.)
        EXPECT_GT(proven, acceptable * 3 / 4) << kernel_name(kernel);
    });
}

TEST(RowProof, TheFirstBadOrDoubtfulLineIsWhereTheProofStops)
{
    // A clean span with one line that is bad, in another row, or one the
    // fast path leaves to the reference (a NUL): the proof takes every line
    // before it, so the fast path stays fast right up to a problem.
    using namespace std::string_literals;
    const std::string bad_lines[] = {
        ":\x82\xA0\t;/a/\r\n"s,  ":\x82\xA0;/a//b/\r\n"s, "\x82\xA0;/a/\r\n"s,  ":\x82\xA0:;/a/\r\n"s,
        ":\x82\xA0/;/a/\r\n"s,   ":\x82\xA0;;/a/\r\n"s,   ":\x82\xA0;/a;/\r\n"s, ":\x82\xA0;/a\r\n"s,
        ":\x82\xA0;a/\r\n"s,     ":\x82\xA0/a/\r\n"s,     ":\x82\xA0;/a/\n/\r\n"s, ":\x82\xA0;/a\0/\r\n"s,
        ":\x82\xA0\x1A;/a/\r\n"s, "\r\n"s,                ":\x82\xA2;/a/\r\n"s,   ":\x81\xA0;/a/\r\n"s,
        ":\x82\xA0;/a/\r\r\n"s, ":\x82;/a/\r\n"s, ":;/\r\n"s, ":\x82\xA0;/\r:/\r\n"s,
        ":\x82\xA0\t/a/\r\n"s, ":\x82\xA0:/a/\r\n"s, ":\x82\xA0\r/a/\r\n"s, ":\x82\xA0\n/a/\r\n"s,
        "\t\x82\xA0;/a/\r\n"s, ";\x82\xA0;/a/\r\n"s, "/\x82\xA0;/a/\r\n"s, ":\x82\xA0;/a;/\r\n"s,
        ":\x82\xA0;\r\n"s, ":\x82\xA0;\x1A/\r\n"s, ":\x82\xA0/\r\n"s,
        ":\x82\xA0;/"s + std::string(1016, 'a') + "/\r\n",  // 1024 bytes
        ":\x82\xA0;/"s + std::string(1017, 'a') + "/\r\n",  // 1025 bytes
    };
    for_each_kernel([&](Kernel kernel) {
        Random random{5};
        int row = ROW_COUNT - 1;  // あ, the head of the bad lines
        for (const std::string& line : bad_lines) {
            for (int round = 0; round < 64; ++round) {
                // The bad line first, last, or between clean ones.
                std::string before = round % 4 == 0 ? "" : clean_span(row, random.below(300), random);
                std::string after = round % 4 == 1 ? "" : clean_span(row, random.below(300) + 1, random);
                std::string span = before + line + after;
                RowProof proof = prove(span, static_cast<unsigned>(round), row, kernel, random);
                check_proof(span, row, proof, escaped(line));
                EXPECT_EQ(proof.bytes, before.size()) << kernel_name(kernel) << " " << escaped(line);
            }
        }
    });
}

}  // namespace

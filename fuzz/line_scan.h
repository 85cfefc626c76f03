// The oracle of index_dictionary_fuzz: a plain scan of a dictionary's
// lines, written apart from the project's rules on purpose. Lines end at
// CR LF, a header is what lies between the ':' and the first ';', the
// words what lies between the slashes after it. It is only given lines
// that dicrows took, and compiled without the fuzzer's coverage: it is the
// judge of the code under test, not part of it.
#pragma once

#include <cstddef>

struct ScanLine {
    std::size_t offset = 0;      // where the line starts in the text
    std::size_t length = 0;      // CR LF included
    std::size_t header_end = 0;  // the ';' after the header, from the line's start
};

inline constexpr std::size_t SCAN_BYTES_MAX = std::size_t{1} << 20;
inline constexpr std::size_t SCAN_LINES_MAX = SCAN_BYTES_MAX / 7;  // ":" kana ";" "/" CR LF at the least

struct LineScan {
    const char* text = nullptr;
    std::size_t count = 0;
    ScanLine lines[SCAN_LINES_MAX];
};

// Splits the size bytes at text (at most SCAN_BYTES_MAX) into lines. False,
// with bad set to where the line starts, at a line that does not end in
// CR LF or is not ":header;/words/".
bool scan_lines(LineScan& scan, const char* text, std::size_t size, std::size_t& bad);

// The first line from line on whose header equals the reading or, with
// prefix, starts with it; scan.count if none.
std::size_t next_match(const LineScan& scan, std::size_t line, const char* reading, std::size_t size, bool prefix);

// True when the reading is empty or ends inside a double-byte character
// (lead bytes 0x81-0x9F and 0xE0-0xFC): a lookup must refuse it.
bool reading_refused(const char* reading, std::size_t size);

// The header of a line, and its words one after the other: word is 0
// before the first; each call moves it on and gives the word's bytes.
// False after the last word.
struct ScanWord {
    const char* bytes = nullptr;
    std::size_t size = 0;
};
ScanWord header_of(const LineScan& scan, const ScanLine& line);
bool next_word(const LineScan& scan, const ScanLine& line, std::size_t& at, ScanWord& word);

// True when both hold the same bytes: a plain loop, so that the fuzzer's
// hooks on memcmp do not count the oracle's comparisons.
bool same_bytes(const char* a, const char* b, std::size_t size);

// The order of a dictionary's rows, decided when the whole file is read:
// the entries are kept as runs of lines of one row (segments), and the
// lines to report are the fewest whose removal leaves every row in order,
// the lines outside a longest non-decreasing subsequence of the lines'
// rows. Among the sets of that size the one with the fewest places where
// a reported line splits the kept lines of a row is taken, and among
// those the one whose lines come first in the file.
//
// Memory: 16 bytes for each segment, in chunks, and a segment holds at
// least one line of the file; nothing else grows with the file.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int NOT_AN_ENTRY = 127;  // the row of a segment of other lines

struct Segment {
    std::uint32_t first_line;  // the line of the file its first line starts on
    std::uint32_t packed;      // lines (LINE_BITS), then lf_mode, kept, row (7 bits)
    std::uint32_t bytes;       // the file's bytes of its lines, line ends included
    std::uint32_t next;        // while deciding: the next kept segment of the best chain from it
};
static_assert(sizeof(Segment) == 16);

inline constexpr unsigned LINE_BITS = 23;
inline constexpr std::uint32_t SEGMENT_LINES_MAX = (std::uint32_t{1} << LINE_BITS) - 1;
inline constexpr std::uint32_t SEGMENT_BYTES_MAX = 0xFFFFFFFFu - 65536;

inline std::uint32_t segment_lines(const Segment& s) { return s.packed & SEGMENT_LINES_MAX; }
inline bool segment_lf_mode(const Segment& s) { return (s.packed >> LINE_BITS) & 1; }
inline bool segment_kept(const Segment& s) { return (s.packed >> (LINE_BITS + 1)) & 1; }
inline int segment_row(const Segment& s) { return static_cast<int>(s.packed >> (LINE_BITS + 2)); }

inline constexpr std::size_t SEGMENT_CHUNK = 4096;  // segments in one chunk (64 KiB)
inline constexpr std::size_t SEGMENT_CHUNKS_MAX = 1 << 20;

struct SegmentStore {
    Segment* chunk[SEGMENT_CHUNKS_MAX] = {};
    std::size_t count = 0;  // segments in use
    bool full = false;      // memory ran out: later lines were not kept (the order is then not decided)
    Segment& at(std::size_t i) { return chunk[i / SEGMENT_CHUNK][i % SEGMENT_CHUNK]; }
    const Segment& at(std::size_t i) const { return chunk[i / SEGMENT_CHUNK][i % SEGMENT_CHUNK]; }
};

// Empties the store, keeping its chunks for the next file.
void clear_segments(SegmentStore& store);

// Frees every chunk.
void free_segments(SegmentStore& store);

// Adds lines (at least 1) of row (0 to ROW_COUNT - 1, or NOT_AN_ENTRY)
// that start on line first_line and take bytes bytes of the file, to the
// last segment if it is of the same row and mode, else to a new one.
void add_lines(SegmentStore& store, int row, long first_line, long lines, std::uint64_t bytes, bool lf_mode);

// Decides which entry segments are kept (segment_kept), by the rule at the
// top. Uses the next fields.
void decide_row_order(SegmentStore& store);

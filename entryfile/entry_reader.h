// Reads an entry file into CR LF terminated lines, one line buffer at a time.
#pragma once

#include <cstddef>

inline constexpr std::size_t LINE_BUFFER_SIZE = 1024;
inline constexpr unsigned char END_OF_FILE_MARK = 0x1A;  // Ctrl-Z ends the input

enum class LineRead {
    Line,         // the buffer holds one complete line, CR LF included
    End,          // end of file, or a Ctrl-Z
    ReadError,    // the file could not be read
    NoLineBreak,  // the file ends inside a line; the buffer holds its bytes
    Overflow,     // the line does not fit the buffer; it holds the first 1023 bytes
};

struct EntryReader {
    int fd = -1;

    // The current line, NUL-terminated behind the last byte stored. Bytes
    // are stored as read, NUL bytes of the file included.
    char line[LINE_BUFFER_SIZE] = {};
    std::size_t fill = 0;    // bytes of the current line stored so far
    std::size_t length = 0;  // after Line: the length including CR LF

    // Input is taken from the file in blocks; a line is assembled from them.
    // A block is cut short at a Ctrl-Z, and nothing after it is read.
    unsigned char block[1 << 16];
    std::size_t block_start = 0;
    std::size_t block_end = 0;
    bool ended = false;  // the block ends at a Ctrl-Z

    // Reads up to the next CR LF. After NoLineBreak and Overflow the buffer
    // holds the bytes read so far, for the report; reading cannot go on.
    LineRead read_line();

    // Empties the buffer for the next line.
    void reset();
};

// Opens a file for reading in binary. False if it cannot be opened or is
// a directory (errno says why).
bool open_entry_file(EntryReader& reader, const char* path);
void close_entry_file(EntryReader& reader);

// The text of word lists in the encodings people keep them in, decoded to
// UTF-8 or converted straight to Shift-JIS, as the C library's converters
// read each encoding (text.h holds the policy for Shift-JIS itself).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum class SourceEncoding {
    Cp932,       // Shift-JIS as code page 932 reads it
    EucJp,       // EUC-JP
    EucJis2004,  // EUC-JIS-2004, which the C library calls EUC-JISX0213
    Utf8,        // UTF-8, with or without a byte order mark
    Utf16,       // UTF-16 with a byte order mark
};

struct DecodedText {
    bool available = true;   // false: the C library cannot convert from the encoding; nothing was appended
    long codes_changed = 0;  // Cp932: the codes that are not the one the converter writes for their character
    long faults = 0;         // the bytes or sequences that are no character of the encoding
};

// The byte that stands in decoded text for what is no character of its
// encoding: it is no UTF-8, so a conversion of the text stops at it with
// TextFault::NotUtf8.
inline constexpr unsigned char UNDECODABLE_BYTE = 0xFF;

// Appends the UTF-8 form of size bytes of text in encoding to *out, each
// line end as it was; a byte order mark at the start is left out. What is
// no character of the encoding becomes one UNDECODABLE_BYTE (UTF-8 text is
// copied as it is: its faults stay where they are). EUC-JP and
// EUC-JIS-2004 are read by tables probed once from the C library's
// converter, byte for byte as the converter reads them; no line end or
// Ctrl-Z is ever part of one of their characters, so a text may be
// decoded a line at a time.
DecodedText decode_to_utf8(SourceEncoding encoding, const char* text, std::size_t size, std::string& out);

// decode_to_utf8, with EUC-JP and EUC-JIS-2004 read by the C library's
// converter itself instead of the tables probed from it: what those tables
// are held to.
DecodedText decode_by_converter(SourceEncoding encoding, const char* text, std::size_t size, std::string& out);

// Converts size bytes of text in encoding straight to Shift-JIS at out,
// which holds 2 * size bytes: the bytes that decode_to_utf8 and then
// convert_to_sjis would give, without the UTF-8 between, for text of
// which every code is one character that code page 932 holds. Returns the
// bytes written, or -1 for any other text (a byte that is no character, a
// code of two characters, one with no Shift-JIS code), and for every
// encoding but EUC-JP and EUC-JIS-2004, whose tables are built once from
// the probed ones: there the caller takes the two steps. An empty text
// gives 0 where the tables are, -1 where not, so a caller may ask once.
// Where it gives bytes, the ASCII characters of the text, of its UTF-8
// and of the Shift-JIS written are the same, in the same order among the
// other characters: ASCII reads as itself, no other code holds a byte
// below 0x80 and none converts to ASCII. So a line may be cut at its ASCII
// after it is converted (in Shift-JIS no trail byte is below 0x40).
long convert_straight_to_sjis(SourceEncoding encoding, const char* text, std::size_t size, char* out);

// convert_straight_to_sjis of the first line of text: the bytes before
// the first LF, or all size of them if none is. Sets *line_size to the
// bytes of that line, and sets low[0, *low_count) to the places in out of
// the bytes below 0x40 written (all ASCII), in their order, so that the
// line may be cut without another look at its bytes. low has room for
// size places. Returns what convert_straight_to_sjis returns for the line
// (-1: *line_size and low are not set).
long convert_straight_line_to_sjis(SourceEncoding encoding, const char* text, std::size_t size, char* out,
                                   std::size_t* line_size, std::uint32_t* low, std::size_t* low_count);

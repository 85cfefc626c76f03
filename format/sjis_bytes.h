// The byte classes of Shift-JIS (code page 932).
#pragma once

// A byte that starts a double-byte character.
constexpr bool is_lead_byte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// A byte that may stand second in a double-byte character. None lies below
// 0x40, so the delimiters of an entry line never occur inside a character.
constexpr bool is_trail_byte(unsigned char b)
{
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// A single-byte half-width katakana.
constexpr bool is_half_width_kana(unsigned char b)
{
    return b >= 0xA1 && b <= 0xDF;
}

static_assert(!is_trail_byte('\t') && !is_trail_byte('\n') && !is_trail_byte('\r') && !is_trail_byte(0x1A) &&
              !is_trail_byte('/') && !is_trail_byte(':') && !is_trail_byte(';'));

// The 70 rows of the dictionary: the hiragana an entry's header-text starts
// with decides its row, and the rows appear in the order of this table.
#pragma once

inline constexpr int ROW_COUNT = 70;

// Row heads as Shift-JIS strings, in strictly descending code order: row 0
// is ん, row 69 is あ.
extern const char KANA_ROWS[ROW_COUNT][3];

// The row whose head equals key, the two bytes after an entry's ':' as a
// NUL-terminated string; -1 for any other key.
int row_of(const char* key);

// The 70 rows of the dictionary: the hiragana an entry's header-text starts
// with decides its row, and the rows appear in the order of this table.
#pragma once

inline constexpr int ROW_COUNT = 70;

// Row heads as Shift-JIS strings, in strictly descending code order: row 0
// is ん, row 69 is あ. Small kana, ゐ, ゑ and を head no row; voiced and
// semi-voiced kana are rows of their own.
inline constexpr char KANA_ROWS[ROW_COUNT][3] = {
    "\x82\xF1" /* ん */, "\x82\xED" /* わ */, "\x82\xEB" /* ろ */, "\x82\xEA" /* れ */, "\x82\xE9" /* る */,  // 0-4
    "\x82\xE8" /* り */, "\x82\xE7" /* ら */, "\x82\xE6" /* よ */, "\x82\xE4" /* ゆ */, "\x82\xE2" /* や */,  // 5-9
    "\x82\xE0" /* も */, "\x82\xDF" /* め */, "\x82\xDE" /* む */, "\x82\xDD" /* み */, "\x82\xDC" /* ま */,  // 10-14
    "\x82\xDB" /* ぽ */, "\x82\xDA" /* ぼ */, "\x82\xD9" /* ほ */, "\x82\xD8" /* ぺ */, "\x82\xD7" /* べ */,  // 15-19
    "\x82\xD6" /* へ */, "\x82\xD5" /* ぷ */, "\x82\xD4" /* ぶ */, "\x82\xD3" /* ふ */, "\x82\xD2" /* ぴ */,  // 20-24
    "\x82\xD1" /* び */, "\x82\xD0" /* ひ */, "\x82\xCF" /* ぱ */, "\x82\xCE" /* ば */, "\x82\xCD" /* は */,  // 25-29
    "\x82\xCC" /* の */, "\x82\xCB" /* ね */, "\x82\xCA" /* ぬ */, "\x82\xC9" /* に */, "\x82\xC8" /* な */,  // 30-34
    "\x82\xC7" /* ど */, "\x82\xC6" /* と */, "\x82\xC5" /* で */, "\x82\xC4" /* て */, "\x82\xC3" /* づ */,  // 35-39
    "\x82\xC2" /* つ */, "\x82\xC0" /* ぢ */, "\x82\xBF" /* ち */, "\x82\xBE" /* だ */, "\x82\xBD" /* た */,  // 40-44
    "\x82\xBC" /* ぞ */, "\x82\xBB" /* そ */, "\x82\xBA" /* ぜ */, "\x82\xB9" /* せ */, "\x82\xB8" /* ず */,  // 45-49
    "\x82\xB7" /* す */, "\x82\xB6" /* じ */, "\x82\xB5" /* し */, "\x82\xB4" /* ざ */, "\x82\xB3" /* さ */,  // 50-54
    "\x82\xB2" /* ご */, "\x82\xB1" /* こ */, "\x82\xB0" /* げ */, "\x82\xAF" /* け */, "\x82\xAE" /* ぐ */,  // 55-59
    "\x82\xAD" /* く */, "\x82\xAC" /* ぎ */, "\x82\xAB" /* き */, "\x82\xAA" /* が */, "\x82\xA9" /* か */,  // 60-64
    "\x82\xA8" /* お */, "\x82\xA6" /* え */, "\x82\xA4" /* う */, "\x82\xA2" /* い */, "\x82\xA0" /* あ */,  // 65-69
};

// The row whose head equals key, the two bytes after an entry's ':' as a
// NUL-terminated string; -1 for any other key.
int row_of(const char* key);

// Messages of dicrows: the Shift-JIS bytes that are printed, each under the
// text it reads as. Numbers are printed through %ld, which gives the same
// digits as %d for every value that fits an int.
#pragma once

// Command line
// Illegal Option: %s\n
inline constexpr char ILLEGAL_OPTION[] =
    "Illegal Option: %s\n";
// USAGE: dicrows [-m]\n
inline constexpr char USAGE[] =
    "USAGE: dicrows [-m]\n";

// Files
// *****辞書ファイル[zelko.dic] が開けません。*****************\n
inline constexpr char DICTIONARY_CANNOT_OPEN[] =
    "*****\x8E\xAB\x8F\x91\x83t\x83@\x83" "C\x83\x8B[zelko.dic] \x82\xAA\x8AJ\x82\xAF\x82\xDC\x82\xB9\x82\xF1\x81" "B*****************\n";
// *****辞書ファイル[zelko.dic] が読み込めません。*****************\n
inline constexpr char DICTIONARY_CANNOT_READ[] =
    "*****\x8E\xAB\x8F\x91\x83t\x83@\x83" "C\x83\x8B[zelko.dic] \x82\xAA\x93\xC7\x82\xDD\x8D\x9E\x82\xDF\x82\xDC\x82\xB9\x82\xF1\x81" "B*****************\n";
// *****辞書ファイル[zelko.dic] が大きすぎます。*****************\n  (65536 blocks or more)
inline constexpr char DICTIONARY_TOO_LARGE[] =
    "*****\x8E\xAB\x8F\x91\x83t\x83@\x83" "C\x83\x8B[zelko.dic] \x82\xAA\x91\xE5\x82\xAB\x82\xB7\x82\xAC\x82\xDC\x82\xB7\x81" "B*****************\n";
// *****インデックスファイル[zelko.idx] が開けません。***\n  (no temporary file could be made)
inline constexpr char INDEX_CANNOT_OPEN[] =
    "*****\x83" "C\x83\x93\x83" "f\x83" "b\x83N\x83X\x83t\x83@\x83" "C\x83\x8B[zelko.idx] \x82\xAA\x8AJ\x82\xAF\x82\xDC\x82\xB9\x82\xF1\x81" "B***\n";
// *****インデックスファイル[zelko.idx] に書き込めません。***\n  (write, close or rename failed)
inline constexpr char INDEX_CANNOT_WRITE[] =
    "*****\x83" "C\x83\x93\x83" "f\x83" "b\x83N\x83X\x83t\x83@\x83" "C\x83\x8B[zelko.idx] \x82\xC9\x8F\x91\x82\xAB\x8D\x9E\x82\xDF\x82\xDC\x82\xB9\x82\xF1\x81" "B***\n";
// \nDICROWS: インデックスファイル [zelko.idx] が正常に作成されました。\n  (the last line of a successful run)
inline constexpr char INDEX_CREATED[] =
    "\nDICROWS: \x83" "C\x83\x93\x83" "f\x83" "b\x83N\x83X\x83t\x83@\x83" "C\x83\x8B [zelko.idx] \x82\xAA\x90\xB3\x8F\xED\x82\xC9\x8D\xEC\x90\xAC\x82\xB3\x82\xEA\x82\xDC\x82\xB5\x82\xBD\x81" "B\n";

// Entries and rows
// *****不正な文字[%s]で始まるエントリーがあります。***\n  (the row key is no row head)
inline constexpr char BAD_FIRST_CHARACTER[] =
    "*****\x95s\x90\xB3\x82\xC8\x95\xB6\x8E\x9A[%s]\x82\xC5\x8En\x82\xDC\x82\xE9\x83G\x83\x93\x83g\x83\x8A\x81[\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB7\x81" "B***\n";
// *****エントリーの並びが不正です。*****************\n  (first line of the order report)
inline constexpr char ORDER_BANNER[] =
    "*****\x83G\x83\x93\x83g\x83\x8A\x81[\x82\xCC\x95\xC0\x82\xD1\x82\xAA\x95s\x90\xB3\x82\xC5\x82\xB7\x81" "B*****************\n";
// (then the entry that goes back, as the second line of the fatal report shows it)
// *****[%s]行のエントリーがありません。*****\n  (a warning; the run goes on)
inline constexpr char ROW_MISSING[] =
    "*****[%s]\x8Ds\x82\xCC\x83G\x83\x93\x83g\x83\x8A\x81[\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81" "B*****\n";
// *****[%s]行のエントリー数が[%ldバイト]オーバーフローしました*****\n  (a row other than the last is over 16383 bytes)
inline constexpr char ROW_OVERFLOW[] =
    "*****[%s]\x8Ds\x82\xCC\x83G\x83\x93\x83g\x83\x8A\x81[\x90\x94\x82\xAA[%ld\x83o\x83" "C\x83g]\x83I\x81[\x83o\x81[\x83t\x83\x8D\x81[\x82\xB5\x82\xDC\x82\xB5\x82\xBD*****\n";

// Row report
// \n*************エラー（エントリー数オーバーフロー）**************\n\n  (before the report of an overflow)
inline constexpr char ROW_REPORT_BANNER[] =
    "\n*************\x83G\x83\x89\x81[\x81i\x83G\x83\x93\x83g\x83\x8A\x81[\x90\x94\x83I\x81[\x83o\x81[\x83t\x83\x8D\x81[\x81j**************\n\n";
// [%s]    LMB:%4ld    SS:%2ld    SN:%2ld    RB:%4ld    ES:%5ld\n  (one row)
inline constexpr char ROW_REPORT_LINE[] =
    "[%s]    LMB:%4ld    SS:%2ld    SN:%2ld    RB:%4ld    ES:%5ld\n";
// \n  (after the last row)
inline constexpr char ROW_REPORT_END[] =
    "\n";

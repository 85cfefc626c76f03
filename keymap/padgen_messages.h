// Messages of padgen: the Shift-JIS bytes that are printed, each under the
// text it reads as. A %s is filled with raw bytes from the command line or
// the definition file.
#pragma once

// \nUSAGE: padgen "filename[.def]"\n
inline constexpr char PADGEN_USAGE[] = "\nUSAGE: padgen \"filename[.def]\"\n";
// \n*****定義ファイル[%s] が存在しません。*****************\n
inline constexpr char DEF_NOT_FOUND[] =
    "\n*****\x92\xE8\x8B`\x83t\x83@\x83" "C\x83\x8B[%s] \x82\xAA\x91\xB6\x8D\xDD\x82\xB5\x82\xDC\x82\xB9\x82\xF1\x81" "B*****************\n";
// \nIllegal filename [%s]\n\n  (exists, but cannot be opened to read)
inline constexpr char DEF_ILLEGAL_NAME[] =
    "\nIllegal filename [%s]\n\n";
// *****定義ファイル[%s] が開けません。*****************\n
inline constexpr char DEF_CANNOT_OPEN[] =
    "*****\x92\xE8\x8B`\x83t\x83@\x83" "C\x83\x8B[%s] \x82\xAA\x8AJ\x82\xAF\x82\xDC\x82\xB9\x82\xF1\x81" "B*****************\n";
// *****定義ファイル[%s] が読み込めません。*****************\n
inline constexpr char DEF_CANNOT_READ[] =
    "*****\x92\xE8\x8B`\x83t\x83@\x83" "C\x83\x8B[%s] \x82\xAA\x93\xC7\x82\xDD\x8D\x9E\x82\xDF\x82\xDC\x82\xB9\x82\xF1\x81" "B*****************\n";

// Details of the fatal report for a bad key or option line.
// *****不正なオプション[%s]があります。**************\n
inline constexpr char INVALID_OPTION[] =
    "*****\x95s\x90\xB3\x82\xC8\x83I\x83v\x83V\x83\x87\x83\x93[%s]\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB7\x81" "B**************\n";
// *****ヘッダの表記が不正です。*********************\n
inline constexpr char BAD_HEADER[] =
    "*****\x83w\x83" "b\x83_\x82\xCC\x95\\\x8BL\x82\xAA\x95s\x90\xB3\x82\xC5\x82\xB7\x81" "B*********************\n";
// *****重複定義されたエントリーがあります。*********\n
inline constexpr char DUPLICATE_KEY[] =
    "*****\x8F" "d\x95\xA1\x92\xE8\x8B`\x82\xB3\x82\xEA\x82\xBD\x83G\x83\x93\x83g\x83\x8A\x81[\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB7\x81" "B*********\n";
// *****不正な文字[%s]があります。*******************\n
inline constexpr char INVALID_CHAR[] =
    "*****\x95s\x90\xB3\x82\xC8\x95\xB6\x8E\x9A[%s]\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB7\x81" "B*******************\n";
// *****文字列[%s]が長すぎます。*********************\n
inline constexpr char WORD_TOO_LONG[] =
    "*****\x95\xB6\x8E\x9A\x97\xF1[%s]\x82\xAA\x92\xB7\x82\xB7\x82\xAC\x82\xDC\x82\xB7\x81" "B*********************\n";

// *****ファイル[zelko.kmp] が開けません。*****************\n  (no new file can be made)
inline constexpr char KEYMAP_CANNOT_OPEN[] =
    "*****\x83t\x83@\x83" "C\x83\x8B[zelko.kmp] \x82\xAA\x8AJ\x82\xAF\x82\xDC\x82\xB9\x82\xF1\x81" "B*****************\n";
// *****ファイル[zelko.kmp] に書き込めません。*****************\n  (writing or replacing failed)
inline constexpr char KEYMAP_CANNOT_WRITE[] =
    "*****\x83t\x83@\x83" "C\x83\x8B[zelko.kmp] \x82\xC9\x8F\x91\x82\xAB\x8D\x9E\x82\xDF\x82\xDC\x82\xB9\x82\xF1\x81" "B*****************\n";
// \nPADGEN: キーマップファイル [zelko.kmp] が正常に作成されました。\n
inline constexpr char KEYMAP_CREATED[] =
    "\nPADGEN: \x83L\x81[\x83}\x83" "b\x83v\x83t\x83@\x83" "C\x83\x8B [zelko.kmp] \x82\xAA\x90\xB3\x8F\xED\x82\xC9\x8D\xEC\x90\xAC\x82\xB3\x82\xEA\x82\xDC\x82\xB5\x82\xBD\x81" "B\n";

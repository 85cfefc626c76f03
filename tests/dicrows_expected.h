// What dicrows prints, spelled from readable text for the tests of the row
// tracker and of the whole program.
#pragma once

#include <cstdio>
#include <string>

#include "test_support.h"

// Row heads in row order, three UTF-8 bytes each.
inline const std::string ROW_HEADS = "んわろれるりらよゆやもめむみまぽぼほぺべへぷぶふぴびひぱばはのねぬになどとでてづ"
                                     "つぢちだたぞそぜせずすじしざさごこげけぐくぎきがかおえういあ";

inline std::string head(int row)
{
    return ROW_HEADS.substr(static_cast<std::size_t>(row) * 3, 3);
}

// The warnings for rows from to to, in order.
inline std::string missing(int from, int to)
{
    std::string text;
    for (int row = from; row <= to; ++row)
        text += "*****[" + head(row) + "]行のエントリーがありません。*****\n";
    return crlf(sjis(text));
}

// One line of the row report.
inline std::string report_line(int row, long lmb, long ss, long sn, long rb, long es)
{
    char text[128];
    std::snprintf(text, sizeof text, "]    LMB:%4ld    SS:%2ld    SN:%2ld    RB:%4ld    ES:%5ld\n", lmb, ss, sn, rb, es);
    return crlf(sjis("[" + head(row) + text));
}

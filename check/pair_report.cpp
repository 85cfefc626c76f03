/*
 * Turns the pairs that find_no_character_pairs counts in a line into one finding at the first,
 * worded by whether there are more.
 */
#include "pair_report.h"

#include <cstdio>

#include "sjis_pairs.h"

void report_no_character_pairs(const Where& where, bool refused, Findings& findings)
{
    PairsFound found = find_no_character_pairs(where.text, where.text_length);
    if (found.count == 0)
        return;
    // Read as unsigned, since a char of 0x85 may be negative and %02X would then print FFFFFF85.
    const auto* pair = reinterpret_cast<const unsigned char*>(where.text) + found.first;
    char bytes[16];
    std::snprintf(bytes, sizeof bytes, "\\x%02X\\x%02X", pair[0], pair[1]);
    Where at = where;
    at.column = found.first + 1;
    Severity severity = refused ? Severity::Error : Severity::Warning;
    if (found.count == 1)
        add_finding(findings, severity, at, Message::NoCharacterPair, bytes);
    else
        add_finding(findings, severity, at, Message::NoCharacterPairs, bytes, found.count);
}

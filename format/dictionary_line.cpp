#include "dictionary_line.h"

#include <cassert>

#include "kana_rows.h"

DictionaryLine judge_dictionary_line(const char* line, std::size_t length)
{
    DictionaryLine judged;
    judged.rule = check_header_syntax(line, length, DICTIONARY_RULES);
    if (judged.rule != SyntaxRule::None)
        return judged;
    // A line that passes has a ';' and a '/' after its ':' before any NUL,
    // so the row key's two bytes are both there and neither is a NUL.
    assert(length >= 5 && line[1] != '\0' && line[2] != '\0');
    char key[3] = {line[1], line[2], '\0'};
    judged.row = row_of(key);
    return judged;
}

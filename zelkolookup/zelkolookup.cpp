// zelkolookup: looks readings up in a dictionary through its index, as the
// program that consumes the two files does, and prints the entries found
// as UTF-8 text. The readings come from the command line, or from standard
// input one a line.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "option_parse.h"
#include "run_end.h"
#include "run_messages.h"
#include "sjis_bytes.h"
#include "translation.h"
#include "zelko/zelko.h"

namespace {

constexpr OptionRule OPTIONS[] = {{"-p", nullptr}, {"-d", N_("a directory")}};
enum Option { PREFIX, DIRECTORY };  // by the order of OPTIONS
constexpr CommandRules ZELKOLOOKUP = {"zelkolookup",
                                     N_("usage: zelkolookup [-p] [-d DIR] [READING...]\n"
                                        "  without a READING, or with -, the readings are read from standard input,\n"
                                        "  one a line\n"),
                                     OPTIONS,
                                     static_cast<int>(std::size(OPTIONS)),
                                     0,
                                     nullptr,
                                     ANY_NUMBER,
                                     true};

// Exit statuses, as grep has them: worse ones win.
enum Status { FOUND = 0, NOT_FOUND = 1, TROUBLE = USAGE_STATUS };

// The longest reading taken: a header-text is shorter than its line.
constexpr std::size_t READING_MAX = 4 * ZELKO_ENTRY_LINE_MAX;

// Appends size bytes of Shift-JIS at text to line (used bytes of it, which
// holds room) as UTF-8: each character as the library converts it, each
// byte or pair that is no character as its bytes \xNN. Sets *escaped to
// the first bytes escaped, as text, if it is still empty.
std::size_t put_sjis(const char* text, std::size_t size, char* line, std::size_t used, std::size_t room,
                     char (&escaped)[16])
{
    std::size_t written = 0;
    if (zelko_sjis_to_utf8(text, size, line + used, room - used, &written, nullptr) == ZELKO_OK)
        return used + written;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    for (std::size_t i = 0; i < size;) {
        // As the conversion reads the bytes: a lead byte takes a trail byte after it.
        std::size_t length = is_lead_byte(bytes[i]) && i + 1 < size && is_trail_byte(bytes[i + 1]) ? 2 : 1;
        if (zelko_sjis_to_utf8(text + i, length, line + used, room - used, &written, nullptr) == ZELKO_OK) {
            used += written;
        } else {
            std::size_t at = used;
            for (std::size_t k = 0; k < length; ++k)
                used += static_cast<std::size_t>(std::snprintf(line + used, room - used, "\\x%02X", bytes[i + k]));
            if (escaped[0] == '\0')
                std::snprintf(escaped, sizeof escaped, "%.*s", static_cast<int>(used - at), line + at);
        }
        i += length;
    }
    return used;
}

// Prints the entry's line of output: the header-text, then each word, a
// TAB between them, in UTF-8. What is no character is shown as its bytes;
// then the first of them is returned in escaped, else it is left empty.
void put_entry(zelko_lookup* lookup, char (&escaped)[16])
{
    // Every byte of the line at its largest in UTF-8 or as an escape, and a TAB for each "/".
    static char line[4 * ZELKO_ENTRY_LINE_MAX + ZELKO_ENTRY_LINE_MAX + 2];
    static_assert(4 * ZELKO_ENTRY_LINE_MAX >= ZELKO_UTF8_ROOM(ZELKO_ENTRY_LINE_MAX));
    escaped[0] = '\0';
    std::size_t used = 0;
    std::size_t size = 0;
    const char* text = zelko_entry_header(lookup, &size);
    for (bool header = true;; header = false) {
        if (!header) {
            if (!zelko_entry_next_word(lookup, &text, &size))
                break;
            line[used++] = '\t';
        }
        used = put_sjis(text, size, line, used, sizeof line - 1, escaped);
    }
    line[used++] = '\n';
    std::fwrite(line, 1, used, stdout);
}

// The first character of a UTF-8 reading, if it is katakana or a small
// hiragana, which head no row: what to call it; nullptr otherwise.
const char* misleading_start(const char* reading)
{
    const auto* b = reinterpret_cast<const unsigned char*>(reading);
    if ((b[0] & 0xF0) != 0xE0 || (b[1] & 0xC0) != 0x80 || (b[2] & 0xC0) != 0x80)
        return nullptr;
    unsigned point = (b[0] & 0x0Fu) << 12 | (b[1] & 0x3Fu) << 6 | (b[2] & 0x3Fu);
    if ((point >= 0x30A1 && point <= 0x30FA) || (point >= 0xFF66 && point <= 0xFF9D))
        return _("katakana heads no row");
    static constexpr unsigned SMALL_KANA[] = {0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063,
                                              0x3083, 0x3085, 0x3087, 0x308E, 0x3095, 0x3096};
    for (unsigned small : SMALL_KANA)
        if (point == small)
            return _("a small kana heads no row");
    return nullptr;
}

// Says that the reading is not found, as it starts with no row's head, and
// which heads there are.
void hint_row_heads(const char* reading, const char* why)
{
    char heads[ZELKO_ROW_COUNT * 4 + 1];
    std::size_t used = 0;
    for (int row = ZELKO_ROW_COUNT - 1; row >= 0; --row) {  // あ first, as a person counts them
        std::size_t written = 0;
        if (zelko_sjis_to_utf8(zelko_row_head(row), 2, heads + used, sizeof heads - 2 - used, &written, nullptr) !=
            ZELKO_OK)
            break;
        used += written;
        heads[used++] = ' ';
    }
    heads[used > 0 ? used - 1 : 0] = '\0';
    flush_standard_output();
    std::fprintf(stderr, _("zelkolookup: reading \"%s\": not found: %s; a reading starts with one of the row heads: %s\n"),
                 reading, why, heads);
}

// Says that the reading has no entries.
void say_not_found(const char* reading)
{
    flush_standard_output();
    std::fprintf(stderr, _("zelkolookup: reading \"%s\": not found\n"), reading);
}

// Looks one UTF-8 reading (length bytes) up and prints what it finds; the
// status it earns.
Status look_up(const zelko_dictionary* dictionary, zelko_lookup* lookup, const char* reading, std::size_t length,
               bool prefix)
{
    static char sjis[ZELKO_SJIS_ROOM(READING_MAX)];
    zelko_error error;
    std::size_t size = 0;
    if (length > READING_MAX) {
        flush_standard_output();
        std::fprintf(stderr, _("zelkolookup: reading \"%.20s...\": longer than any header\n"), reading);
        return TROUBLE;
    }
    if (zelko_utf8_to_sjis(reading, length, sjis, sizeof sjis, &size, &error) != ZELKO_OK ||
        zelko_lookup_start(lookup, sjis, size, prefix ? ZELKO_PREFIX : ZELKO_EXACT, &error) != ZELKO_OK) {
        flush_standard_output();
        std::fprintf(stderr, _("zelkolookup: reading \"%s\": %s\n"), reading, error.message);
        return TROUBLE;
    }
    if (zelko_row_of_reading(sjis, size) < 0) {
        if (const char* why = misleading_start(reading))
            hint_row_heads(reading, why);
        else
            say_not_found(reading);
        return NOT_FOUND;
    }
    Status status = NOT_FOUND;
    for (;;) {
        switch (zelko_lookup_next(lookup, &error)) {
        case 1: {
            // An entry with bytes that are no character is shown all the
            // same, and said so; it was found.
            char escaped[16];
            put_entry(lookup, escaped);
            status = FOUND;
            if (escaped[0] != '\0') {
                flush_standard_output();
                std::fprintf(stderr,
                             _("zelkolookup: %s: the entry at offset %lld holds bytes that are no character of code "
                               "page 932, shown as %s\n"),
                             zelko_dictionary_path(dictionary), static_cast<long long>(zelko_entry_offset(lookup)),
                             escaped);
            }
            break;
        }
        case 0:
            if (status == NOT_FOUND)
                say_not_found(reading);
            return status;
        default:
            flush_standard_output();  // what was found stands before the failure
            std::fprintf(stderr, "zelkolookup: %s\n", error.message);
            return TROUBLE;
        }
    }
}

// Looks up each line of standard input, its LF (and a CR before it) taken
// off; an empty line is passed over. The worst status of them.
int look_up_lines(const zelko_dictionary* dictionary, zelko_lookup* lookup, bool prefix)
{
    int status = FOUND;
    char* line = nullptr;
    std::size_t room = 0;
    ssize_t length;
    while ((length = getline(&line, &room, stdin)) >= 0) {
        if (length > 0 && line[length - 1] == '\n')
            line[--length] = '\0';
        if (length > 0 && line[length - 1] == '\r')
            line[--length] = '\0';
        if (length == 0)
            continue;
        Status found = look_up(dictionary, lookup, line, static_cast<std::size_t>(length), prefix);
        if (found > status)
            status = found;
    }
    if (std::ferror(stdin)) {
        flush_standard_output();
        std::fputs(_("zelkolookup: cannot read standard input\n"), stderr);
        status = TROUBLE;
    }
    std::free(line);
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    ParsedLine line;
    int status = 0;
    if (!start_program(argc, argv, ZELKOLOOKUP, TROUBLE, line, status))
        return status;

    zelko_dictionary* dictionary = nullptr;
    zelko_lookup* lookup = nullptr;
    zelko_error error;
    const char* directory = line.value[DIRECTORY];
    zelko_status opened = directory ? zelko_dictionary_open_in(directory, &dictionary, &error)
                                    : zelko_dictionary_open(ZELKO_INDEX_FILE_NAME, ZELKO_DICTIONARY_FILE_NAME,
                                                            &dictionary, &error);
    if (opened == ZELKO_OK)
        opened = zelko_lookup_create(dictionary, &lookup, &error);
    if (opened != ZELKO_OK) {
        std::fprintf(stderr, "zelkolookup: %s\n", error.message);
        zelko_dictionary_close(dictionary);
        return finish_run(ZELKOLOOKUP.program, TROUBLE, TROUBLE);
    }
    bool prefix = line.given[PREFIX];
    status = FOUND;
    if (line.operand_count == 0)
        status = look_up_lines(dictionary, lookup, prefix);
    for (int i = line.first_operand; i < argc && line.operand_count > 0; ++i) {
        int found = is_standard_input(argv[i]) ? look_up_lines(dictionary, lookup, prefix)
                                               : look_up(dictionary, lookup, argv[i], std::strlen(argv[i]), prefix);
        if (found > status)
            status = found;
    }
    zelko_lookup_free(lookup);
    zelko_dictionary_close(dictionary);
    return finish_run(ZELKOLOOKUP.program, status, TROUBLE);
}

// zelkolookup: looks readings up in a dictionary through its index, as the
// program that consumes the two files does, and prints the entries found
// as UTF-8 text.
#include <cstdio>
#include <cstring>
#include <iterator>

#include "option_parse.h"
#include "program_signals.h"
#include "run_end.h"
#include "run_messages.h"
#include "zelko/dictionary.h"
#include "zelko/sjis.h"

namespace {

constexpr OptionRule OPTIONS[] = {{"-p", nullptr}, {"-d", "a directory"}};
enum Option { PREFIX, DIRECTORY };  // by the order of OPTIONS
constexpr CommandRules ZELKOLOOKUP = {"zelkolookup",
                                     "usage: zelkolookup [-p] [-d DIR] READING...\n",
                                     OPTIONS,
                                     static_cast<int>(std::size(OPTIONS)),
                                     1,
                                     "no reading to look up",
                                     ANY_NUMBER,
                                     false};

// Exit statuses, as grep has them: worse ones win.
enum Status { FOUND = 0, NOT_FOUND = 1, TROUBLE = USAGE_STATUS };

// The entry's line of output: the header-text, then each word, a TAB
// between them, in UTF-8. False with error when the entry holds bytes that
// are no Shift-JIS character; nothing is printed then.
bool put_entry(const zelko::Entry& entry, zelko::Error& error)
{
    // Every byte of the line at its largest in UTF-8, and the TABs.
    static char line[zelko::utf8_room(zelko::ENTRY_LINE_MAX) + zelko::ENTRY_WORDS_MAX + 1];
    std::size_t used = 0;
    for (int part = -1; part < entry.word_count; ++part) {
        const zelko::Text& text = part < 0 ? entry.header : entry.words[part];
        if (part >= 0)
            line[used++] = '\t';
        std::size_t written = 0;
        if (!zelko::sjis_to_utf8(text.bytes, text.size, line + used, sizeof line - 1 - used, written, error))
            return false;
        used += written;
    }
    line[used++] = '\n';
    std::fwrite(line, 1, used, stdout);
    return true;
}

// Looks one UTF-8 reading up and prints what it finds; the status it earns.
Status look_up(const zelko::Dictionary& dictionary, const char* reading, bool prefix)
{
    static char sjis[zelko::sjis_room(4096)];
    static zelko::Lookup lookup;
    static zelko::Entry entry;
    zelko::Error error;
    std::size_t size = 0;
    std::size_t length = std::strlen(reading);
    if (length > sizeof sjis) {
        std::fprintf(stderr, "zelkolookup: reading \"%.20s...\": longer than any header\n", reading);
        return TROUBLE;
    }
    if (!zelko::utf8_to_sjis(reading, length, sjis, sizeof sjis, size, error) ||
        !zelko::start_lookup(dictionary, sjis, size, prefix ? zelko::Match::Prefix : zelko::Match::Exact, lookup,
                             error)) {
        std::fprintf(stderr, "zelkolookup: reading \"%s\": %s\n", reading, error.text);
        return TROUBLE;
    }
    Status status = NOT_FOUND;
    for (;;) {
        switch (zelko::next_entry(lookup, entry, error)) {
        case zelko::Step::Entry:
            // An entry that cannot be shown is reported, and the others still are.
            if (put_entry(entry, error)) {
                status = status == TROUBLE ? TROUBLE : FOUND;
            } else {
                std::fprintf(stderr, "zelkolookup: %s: the entry at offset %lld: %s\n", dictionary.dictionary_path,
                             static_cast<long long>(entry.offset), error.text);
                status = TROUBLE;
            }
            break;
        case zelko::Step::Done:
            return status;
        case zelko::Step::Failed:
            flush_standard_output();  // what was found stands before the failure
            std::fprintf(stderr, "zelkolookup: %s\n", error.text);
            return TROUBLE;
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    set_program_signals();
    char problem[PROBLEM_ROOM];
    ParsedLine line = parse_options(argc, argv, ZELKOLOOKUP, Problem{problem, sizeof problem});
    if (line.action != LineAction::Run)
        return finish_run(ZELKOLOOKUP.program, answer_command_line(ZELKOLOOKUP, line.action, problem), TROUBLE);

    static zelko::Dictionary dictionary;
    zelko::Error error;
    const char* directory = line.value[DIRECTORY];
    bool opened = directory ? zelko::open_dictionary_in(directory, dictionary, error)
                            : zelko::open_dictionary(zelko::INDEX_FILE_NAME, zelko::DICTIONARY_FILE_NAME, dictionary, error);
    if (!opened) {
        std::fprintf(stderr, "zelkolookup: %s\n", error.text);
        return finish_run(ZELKOLOOKUP.program, TROUBLE, TROUBLE);
    }
    int status = FOUND;
    for (int i = line.first_operand; i < argc; ++i) {
        Status found = look_up(dictionary, argv[i], line.given[PREFIX]);
        if (found > status)
            status = found;
    }
    zelko::close_dictionary(dictionary);
    return finish_run(ZELKOLOOKUP.program, status, TROUBLE);
}

// zelkolookup: looks readings up in a dictionary through its index, as the
// program that consumes the two files does, and prints the entries found
// as UTF-8 text.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "zelko/dictionary.h"
#include "zelko/sjis.h"

namespace {

constexpr char USAGE[] = "usage: zelkolookup [-p] [-d DIR] READING...\n";

// Exit statuses, as grep has them: worse ones win.
enum Status { FOUND = 0, NOT_FOUND = 1, TROUBLE = 2 };

struct Options {
    bool prefix = false;
    const char* directory = nullptr;  // the current directory
    int first_reading = 0;  // readings are argv[first_reading] to argv[argc - 1]
};

[[noreturn]] void usage_error(const char* problem, const char* what)
{
    std::fprintf(stderr, "zelkolookup: %s%s\n%s", problem, what, USAGE);
    std::exit(TROUBLE);
}

// Ends the run with status, or with TROUBLE when standard output was lost.
[[noreturn]] void finish(int status)
{
    int error = std::fflush(stdout) != 0 ? errno : 0;
    if (error != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "zelkolookup: cannot write standard output: %s\n", std::strerror(error ? error : EIO));
        std::exit(TROUBLE);
    }
    std::exit(status);
}

Options parse_options(int argc, char** argv)
{
    Options options;
    int i = 1;
    for (; i < argc && argv[i][0] == '-' && argv[i][1] != '\0'; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--") == 0) {
            ++i;
            break;
        }
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            std::fputs(USAGE, stdout);
            finish(FOUND);
        }
        if (std::strcmp(arg, "--version") == 0) {
            std::printf("zelkolookup (zelko tools) %s\n", ZELKO_VERSION);
            finish(FOUND);
        }
        if (std::strcmp(arg, "-p") == 0) {
            options.prefix = true;
        } else if (std::strcmp(arg, "-d") == 0) {
            if (++i == argc)
                usage_error("-d needs a directory", "");
            options.directory = argv[i];
        } else {
            usage_error("unknown option ", arg);
        }
    }
    if (i == argc)
        usage_error("no reading to look up", "");
    options.first_reading = i;
    return options;
}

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
            std::fflush(stdout);  // what was found stands before the failure
            std::fprintf(stderr, "zelkolookup: %s\n", error.text);
            return TROUBLE;
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // A reader of standard output that goes away is a failed write.
    std::signal(SIGPIPE, SIG_IGN);
    Options options = parse_options(argc, argv);

    static zelko::Dictionary dictionary;
    zelko::Error error;
    bool opened = options.directory
                      ? zelko::open_dictionary_in(options.directory, dictionary, error)
                      : zelko::open_dictionary(zelko::INDEX_FILE_NAME, zelko::DICTIONARY_FILE_NAME, dictionary, error);
    if (!opened) {
        std::fprintf(stderr, "zelkolookup: %s\n", error.text);
        finish(TROUBLE);
    }
    int status = FOUND;
    for (int i = options.first_reading; i < argc; ++i) {
        Status found = look_up(dictionary, argv[i], options.prefix);
        if (found > status)
            status = found;
    }
    zelko::close_dictionary(dictionary);
    finish(status);
}

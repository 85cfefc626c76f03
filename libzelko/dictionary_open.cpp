// A dictionary opened through its index, refused unless the index is the
// one dicrows makes of it: the dictionary is read whole with dicrows' own
// pass (its fast path included), and the index it would write compared
// with the one there is.
#include "dictionary_open.h"

#include <cerrno>
#include <cstdarg>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <string_view>
#include <unistd.h>

#include "dictionary_line.h"
#include "dictionary_pass.h"
#include "entry_line.h"
#include "small_file.h"
#include "translated.h"

// Opening goes through open_dictionary, which copies the paths, opens and checks the index, opens
// the dictionary and hands both to check_against_index. That runs a whole pass over the
// dictionary, letting judge_step end it at the first line that rules the index out, and then
// compares the rebuilt records with the index byte by byte. Failures come back as a status with
// one message. The handle owns its descriptor and path copies, and zelko_dictionary_close also
// takes a handle that was only partly filled.
static_assert(std::string_view(ZELKO_DICTIONARY_FILE_NAME) == DICTIONARY_FILE_NAME);
static_assert(ZELKO_ENTRY_LINE_MAX == LONGEST_LINE);

namespace zelko {

namespace {

// What a line breaks, as a person reads it after "line N ...".
const char* rule_broken(SyntaxRule rule)
{
    // The texts are only marked here; judge_step has them translated when it builds its message.
    // None falls through to the last return: a line refused though it breaks no syntax rule is one
    // whose head belongs to no row.
    switch (rule) {
    case SyntaxRule::None:
        break;
    case SyntaxRule::Tab:
        return N_("holds a TAB");
    case SyntaxRule::NoLeadingColon:
        return N_("does not start with \":\"");
    case SyntaxRule::InnerColon:
        return N_("holds a \":\" after its first byte");
    case SyntaxRule::NoHeaderSemicolon:
        return N_("has no \";\" just before its first \"/\"");
    case SyntaxRule::TwoSemicolons:
        return N_("holds a second \";\"");
    case SyntaxRule::EmptyWord:
        return N_("holds an empty word (\"//\")");
    case SyntaxRule::NoFinalSlash:
        return N_("does not end in \"/\"");
    case SyntaxRule::WrongWordCount:
        return N_("has the wrong number of words");
    }
    return N_("starts with no row's head");
}

// The dictionary's lines cannot have made this index: says so, naming both.
zelko_status stale(const zelko_dictionary& d, zelko_error* error, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// Formats in two steps: the reason is translated and filled in first, then set as one string into
// the sentence that names both paths. Both path copies in d must therefore exist before this is
// called.
zelko_status stale(const zelko_dictionary& d, zelko_error* error, const char* format, ...)
{
    char why[ZELKO_MESSAGE_SIZE];
    va_list args;
    va_start(args, format);
    std::vsnprintf(why, sizeof why, _(format), args);
    va_end(args);
    return fail(error, ZELKO_STALE_INDEX, "%s does not describe %s: %s; run dicrows again", d.index_path, d.path, why);
}

// The width that %lld expects; std::int64_t may be plain long on a 64-bit platform.
long long as_ll(std::int64_t value)
{
    return static_cast<long long>(value);
}

// What one step of the pass means for the index: ZELKO_OK to go on.
// line is the number, from 1, of the step's line.
zelko_status judge_step(const DictionaryStep& step, const DictionaryPass& pass, const zelko_dictionary& d,
                        zelko_error* error)
{
    long line = pass.lines + 1;
    long long offset = as_ll(pass.offset);
    char label[ROW_LABEL_SIZE], other[ROW_LABEL_SIZE];
    // A line dicrows would refuse is reported as a damaged dictionary. A line that is well formed
    // but that no valid index could cover is reported as a stale index.
    switch (step.kind) {
    case DictionaryStep::Kind::Taken:
    case DictionaryStep::Kind::End:
        return ZELKO_OK;
    case DictionaryStep::Kind::ReadError:
        // errno must still be the one the failed step left, so nothing that could change it may
        // come between the step and this call.
        return fail(error, ZELKO_CANNOT_READ, "%s: cannot read: %s", d.path, std::strerror(errno));
    case DictionaryStep::Kind::Refused:
        // How the line was read is looked at before the syntax rule, which explains the refusal
        // only when neither read failure applies.
        if (step.read == LineRead::NoLineBreak)
            return fail(error, ZELKO_DAMAGED_DICTIONARY, "%s: line %ld, at offset %lld, ends without CR LF; dicrows "
                        "refuses it", d.path, line, offset);
        if (step.read == LineRead::Overflow)
            return fail(error, ZELKO_DAMAGED_DICTIONARY, "%s: line %ld, at offset %lld, is longer than %zu bytes; "
                        "dicrows refuses it", d.path, line, offset, LONGEST_LINE);
        return fail(error, ZELKO_DAMAGED_DICTIONARY, "%s: line %ld, at offset %lld, %s; dicrows refuses it", d.path,
                    line, offset, _(rule_broken(step.judged.rule)));
    case DictionaryStep::Kind::RowGoesBack:
        row_label(step.judged.row, label);
        row_label(pass.tracker.cur, other);
        return stale(d, error, "line %ld, at offset %lld, is an entry of %s after the entries of %s", line, offset,
                     label, other);
    case DictionaryStep::Kind::RowTooLarge:
        row_label(step.row.row, label);
        // The excess counts only the bytes over the limit, so the sum is the row's size: with a
        // limit of 16383, an excess of 1 is shown as 16384.
        return stale(d, error, "%s holds %lld bytes, more than %lld", label, as_ll(ROW_SIZE_LIMIT + step.row.excess),
                     as_ll(ROW_SIZE_LIMIT));
    }
    return ZELKO_OK;
}

// The range of a row as a person reads it: "ends at offset N" or "has no entries".
void describe_row(bool has_entries, std::int64_t end, char (&out)[64])
{
    if (has_entries)
        std::snprintf(out, sizeof out, _("ends at offset %lld"), as_ll(end));
    else
        std::snprintf(out, sizeof out, "%s", _("has no entries"));
}

// Compares what dicrows would write for records with the index there is.
zelko_status compare_index(const RowRecord (&records)[ROW_COUNT], const zelko_dictionary& d, zelko_error* error)
{
    // Ends at the first row that differs, so the message names the lowest such row number.
    for (int r = 0; r < ROW_COUNT; ++r) {
        unsigned char written[INDEX_RECORD_SIZE];
        const RowRecord& record = records[r];
        put_index_field(written, INDEX_SS_AT, record.SS);
        put_index_field(written, INDEX_EB_AT, record.EB);
        put_index_field(written, INDEX_SN_AT, record.SN);
        put_index_field(written, INDEX_RB_AT, record.RB);
        // Comparing the encoded bytes catches a difference in any of the four fields. The puts
        // above must fill the whole record, since written starts uninitialised.
        if (std::memcmp(written, d.index.bytes + r * INDEX_RECORD_SIZE, INDEX_RECORD_SIZE) == 0)
            continue;
        char label[ROW_LABEL_SIZE], in_dictionary[64], in_index[64];
        row_label(r, label);
        // A row is empty only when SN and RB are both 0. Otherwise its end is EB whole blocks plus
        // RB bytes: EB 3 and RB 100 give 3 * 4096 + 100 = 12388.
        describe_row(record.SN != 0 || record.RB != 0, record.EB * BLOCK_SIZE + record.RB, in_dictionary);
        const IndexRow& row = d.index.rows[r];
        describe_row(row.has_entries, row.end, in_index);
        if (std::strcmp(in_dictionary, in_index) == 0)  // the same end, from another start block
            return stale(d, error, "%s starts in block %lld of the dictionary, in block %u by the index", label,
                         as_ll(record.SS), row.SS);
        return stale(d, error, "%s %s in the dictionary, but the index says it %s", label, in_dictionary, in_index);
    }
    return ZELKO_OK;
}

// Reads the dictionary open as fd whole, as dicrows does, and compares the
// index dicrows would make of it with the dictionary's own.
zelko_status check_against_index(int fd, const zelko_dictionary& d, zelko_error* error)
{
    // The duplicate shares its file position with fd, so the pass moves it for both; only reads
    // that give their own offset are unaffected.
    int own = dup(fd);  // the pass reads and closes its own; lookups read at offsets
    if (own < 0)
        return fail(error, ZELKO_CANNOT_READ, "%s: cannot read: %s", d.path, std::strerror(errno));
    DictionaryPass* pass = new (std::nothrow) DictionaryPass;
    if (!pass) {
        // The pass has not taken the duplicate yet, so it must be closed here.
        close(own);
        return fail(error, ZELKO_OUT_OF_MEMORY, "%s: out of memory to read it", d.path);
    }
    start_dictionary_pass_on(*pass, own);
    zelko_status status = ZELKO_OK;
    for (;;) {
        DictionaryStep step = dictionary_step(*pass);
        // Judged before the next step is taken, because the message draws on the pass's current
        // line, offset and row, and on errno.
        status = judge_step(step, *pass, d, error);
        if (status != ZELKO_OK || step.kind == DictionaryStep::Kind::End)
            break;
    }
    // The total is known only once the pass has reached the end. An offset equal to the limit is
    // already too large, hence the limit less 1 in the message.
    if (status == ZELKO_OK && pass->offset >= INDEX_OFFSET_LIMIT)
        status = fail(error, ZELKO_DAMAGED_DICTIONARY, "%s: is too large for the index format: its lines hold %lld "
                      "bytes, and an index describes at most %lld", d.path, as_ll(pass->offset),
                      as_ll(INDEX_OFFSET_LIMIT - 1));
    // Runs on failure too, so that the pass is finished on every way out of the loop. The records
    // are compared after it, and the pass is deleted only after that.
    finish_dictionary_pass(*pass);
    if (status == ZELKO_OK)
        status = compare_index(pass->tracker.records, d, error);
    delete pass;
    return status;
}

}  // namespace

zelko_status open_dictionary(const char* index_path, const char* dictionary_path, zelko_dictionary& d,
                             zelko_error* error)
{
    // The copies come first because later messages name the files through d. They stay in d even
    // on failure, for zelko_dictionary_close to free.
    d.index_path = copy_of(index_path);
    d.path = copy_of(dictionary_path);
    if (!d.index_path || !d.path)
        return fail(error, ZELKO_OUT_OF_MEMORY, "%s: out of memory to open it", dictionary_path);
    zelko_status status = open_index(index_path, d.index, error);
    // The hint is added only when the index file does not exist. One that exists but cannot be
    // opened keeps the plain message, since access with F_OK succeeds for it.
    if (status == ZELKO_CANNOT_OPEN && error && access(index_path, F_OK) != 0 && errno == ENOENT) {
        std::size_t used = std::strlen(error->message);
        // Appends at the message's terminating NUL, within the room that is left; a hint that does
        // not fit is cut.
        std::snprintf(error->message + used, sizeof error->message - used,
                      "%s", _("; dicrows makes it of the dictionary, in the dictionary's directory"));
    }
    if (status != ZELKO_OK)
        return status;
    status = open_input(dictionary_path, d.fd, error);
    if (status != ZELKO_OK)
        return status;
    status = check_against_index(d.fd, d, error);
    if (status != ZELKO_OK) {
        // Resetting fd to -1 keeps zelko_dictionary_close from closing the same descriptor a
        // second time.
        close(d.fd);
        d.fd = -1;
    }
    return status;
}

}  // namespace zelko

extern "C" {

// Once the arguments are accepted, *out is null unless the open succeeds, so a caller never
// receives a half-opened handle. After success the caller owns it and must pass it to
// zelko_dictionary_close.
zelko_status zelko_dictionary_open(const char* index_path, const char* dictionary_path, zelko_dictionary** out,
                                   zelko_error* error)
{
    if (!index_path || !dictionary_path || !out)
        return zelko::fail(error, ZELKO_BAD_ARGUMENT, "zelko_dictionary_open: a null argument");
    *out = nullptr;
    zelko_dictionary* dictionary = new (std::nothrow) zelko_dictionary;
    if (!dictionary)
        return zelko::fail(error, ZELKO_OUT_OF_MEMORY, "out of memory for a dictionary");
    // A failed open may leave any of the fields unset; their initial values, -1 and null, let the
    // close below work on whatever was reached.
    zelko_status status = zelko::open_dictionary(index_path, dictionary_path, *dictionary, error);
    if (status == ZELKO_OK)
        *out = dictionary;
    else
        zelko_dictionary_close(dictionary);
    return status;
}

zelko_status zelko_dictionary_open_in(const char* directory, zelko_dictionary** out, zelko_error* error)
{
    if (!directory || !out)
        return zelko::fail(error, ZELKO_BAD_ARGUMENT, "zelko_dictionary_open_in: a null argument");
    *out = nullptr;
    // The empty name is the current directory: the files' names alone.
    std::size_t length = std::strlen(directory);
    // The length is tested first, so the last byte is never looked for in an empty name. "data"
    // and "data/" both give "data/zelko.dic", and "" gives "zelko.dic".
    const char* separator = length == 0 || directory[length - 1] == '/' ? "" : "/";
    char index_path[PATH_MAX];
    char dictionary_path[PATH_MAX];
    int index_length =
        std::snprintf(index_path, sizeof index_path, "%s%s%s", directory, separator, ZELKO_INDEX_FILE_NAME);
    int dictionary_length = std::snprintf(dictionary_path, sizeof dictionary_path, "%s%s%s", directory, separator,
                                          ZELKO_DICTIONARY_FILE_NAME);
    // snprintf returns the length the whole path needs without its NUL, so a result equal to the
    // buffer's size already means a cut path, which could name another file.
    if (index_length < 0 || dictionary_length < 0 || static_cast<std::size_t>(dictionary_length) >= sizeof dictionary_path ||
        static_cast<std::size_t>(index_length) >= sizeof index_path)
        return zelko::fail(error, ZELKO_BAD_ARGUMENT, "%.*s...: the name of the directory is too long", 200, directory);
    return zelko_dictionary_open(index_path, dictionary_path, out, error);
}

// Accepts null. The index and path pointers handed out by the functions below point into the
// handle and end with it.
void zelko_dictionary_close(zelko_dictionary* dictionary)
{
    if (!dictionary)
        return;
    if (dictionary->fd >= 0)
        close(dictionary->fd);
    delete[] dictionary->path;
    delete[] dictionary->index_path;
    delete dictionary;
}

// The result is borrowed from the handle: it is valid until zelko_dictionary_close and must not be
// freed. A null handle gives null.
const zelko_index* zelko_dictionary_index(const zelko_dictionary* dictionary)
{
    return dictionary ? &dictionary->index : nullptr;
}

// The handle's own copy of the path as it was given to the open, not made absolute; borrowed in
// the same way.
const char* zelko_dictionary_path(const zelko_dictionary* dictionary)
{
    return dictionary ? dictionary->path : nullptr;
}

const char* zelko_dictionary_index_path(const zelko_dictionary* dictionary)
{
    return dictionary ? dictionary->index_path : nullptr;
}

}  // extern "C"

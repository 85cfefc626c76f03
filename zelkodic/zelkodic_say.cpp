/*
 * Puts zelkodic's messages on standard error and turns the checks on the result into a yes or no
 * for main. Before anything is written, say_refusals decides whether the dictionary may be;
 * afterwards say_written reports how the writing went, and say_left_out what each row lost. They
 * all go through say or say_of_file, which take the format from the message table by its id.
 */
#include "zelkodic_say.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "index_format.h"
#include "problem.h"
#include "row_stats.h"
#include "run_messages.h"
#include "zelkodic_command.h"

namespace {

const char* const PROGRAM = ZELKODIC_COMMAND.program;

}  // namespace

// The arguments must match the format of id in number, order and type: a std::string goes in by
// c_str(), a 64-bit count as long long for %lld.
void say(ZelkodicMessage id, ...)
{
    std::fprintf(stderr, "%s: ", PROGRAM);
    va_list arguments;
    va_start(arguments, id);
    std::vfprintf(stderr, message_format(id), arguments);
    va_end(arguments);
    std::fputc('\n', stderr);
}

void say_of_file(const char* file, ZelkodicMessage id, ...)
{
    char problem[PROBLEM_ROOM];
    va_list arguments;
    va_start(arguments, id);
    std::vsnprintf(problem, sizeof problem, message_format(id), arguments);
    va_end(arguments);
    say_file_problem(PROGRAM, file, problem);
}

bool say_refusals(const MadeDictionary& made, const DictionaryPlan& plan, const SourceCounts& counts)
{
    std::vector<int> over = rows_over_limit(made);
    for (int row : over) {
        say(ZelkodicMessage::RowOverLimit, row_head(row).c_str(), static_cast<long long>(made.rows[row].bytes),
            static_cast<long long>(made.rows[row].bytes - ROW_SIZE_LIMIT), static_cast<long long>(ROW_SIZE_LIMIT));
    }
    if (!over.empty()) {
        // The text is just "nothing written": it closes the list of rows once, after the last of
        // them.
        say(ZelkodicMessage::RowsOverLimit);
        return false;
    }
    std::size_t dictionary_bytes = static_cast<std::size_t>(plan.kept_bytes);
    if (static_cast<std::int64_t>(dictionary_bytes) > LARGEST_DICTIONARY) {
        say(ZelkodicMessage::TooLarge, dictionary_bytes, static_cast<long long>(LARGEST_DICTIONARY));
        return false;
    }
    // No entry is what sources of no entry line give; from entry lines it
    // comes of a misread or a mistake, and must replace no dictionary.
    long entry_lines = counts.lines + counts.refused_entries;
    // With 3 lines counted and 2 refused entries, an empty plan is refused as "no entry is left of
    // the 5 entry lines read".
    if (plan.order.empty() && entry_lines > 0) {
        say(entry_lines == 1 ? ZelkodicMessage::NoEntryLeftOfOne : ZelkodicMessage::NoEntryLeft, entry_lines);
        return false;
    }
    // Only sources without an entry line get here with an empty plan; that is a note, not a
    // refusal, and the empty dictionary is written.
    if (plan.order.empty())
        say(ZelkodicMessage::NoEntryLine);
    return true;
}

bool say_written(const Written& written)
{
    switch (written.kind) {
    case Written::Kind::Files:
        return true;
    case Written::Kind::JudgeRefused:
        say(ZelkodicMessage::JudgeRefused);
        return false;
    case Written::Kind::NotUtf8:
        say(ZelkodicMessage::NotUtf8);
        return false;
    case Written::Kind::NotReplaced:
        say_of_file(written.file,
                    written.result == ReplaceResult::CannotCreate ? ZelkodicMessage::CannotReplace
                                                                   : ZelkodicMessage::CannotWrite,
                    std::strerror(written.error));
        return false;
    case Written::Kind::OneReplaced:
        // The format takes the error, then the file that is new, then the one left as it was, so
        // written.file appears twice in the line.
        say_of_file(written.file, ZelkodicMessage::OneReplaced, std::strerror(written.error), written.replaced,
                    written.file);
        return false;
    }
    return false;
}

void say_left_out(const MadeDictionary& made)
{
    for (int row = 0; row < ROW_COUNT; ++row) {
        const RowFill& fill = made.rows[row];
        if (fill.dropped_entries == 0)
            continue;
        char entries[64], words[64];
        // Each count needs its own plural form, 1 giving "1 entry" and 3 "3 entries", so both are
        // made apart and put into the message as text.
        std::snprintf(entries, sizeof entries, P_("%ld entry", "%ld entries", fill.dropped_entries), fill.dropped_entries);
        std::snprintf(words, sizeof words, P_("%ld word", "%ld words", fill.dropped_words), fill.dropped_words);
        say(ZelkodicMessage::RowLeftOut, row_head(row).c_str(), entries, words, static_cast<long long>(ROW_SIZE_LIMIT));
    }
}

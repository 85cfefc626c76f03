/*
 * Turns argv into a ZelkodicLine: parse_options splits it by the option table, then the options
 * that carry a name or a number are converted, and combinations that contradict each other are
 * refused. The first problem found ends the reading: its text goes into problem and wrong() marks
 * the line, so that main answers with the message instead of starting a run. Later checks rely on
 * what earlier ones have ruled out.
 */
#include "zelkodic_command.h"

#include <cstring>
#include <strings.h>

#include "output_path.h"

// The line refused with a problem already written.
static ZelkodicLine wrong(ZelkodicLine line)
{
    line.parsed.action = LineAction::Wrong;
    return line;
}

ZelkodicLine read_zelkodic_line(int argc, char** argv, Problem problem)
{
    ZelkodicLine line;
    line.parsed = parse_options(argc, argv, ZELKODIC_COMMAND, problem);
    // Anything but a run goes back here with the other fields at their defaults; main then uses
    // only parsed.action and problem.
    if (line.parsed.action != LineAction::Run)
        return line;
    const ParsedLine& parsed = line.parsed;
    if (parsed.given[FROM]) {
        line.given.format_given = true;
        if (!format_of_name(parsed.value[FROM], &line.given.format)) {
            refuse(problem, _("--from takes zelko, skk or tab, not \"%s\""), parsed.value[FROM]);
            return wrong(line);
        }
    }
    if (parsed.given[ENCODING]) {
        line.given.encoding_given = true;
        if (!encoding_of_name(parsed.value[ENCODING], &line.given.encoding)) {
            refuse(problem, _("--encoding takes cp932, euc-jp, euc-jis-2004, utf-8 or utf-16, not \"%s\""),
                   parsed.value[ENCODING]);
            return wrong(line);
        }
    }
    // Without --max-errors the value is null and the default of 50 stands.
    const char* count = parsed.value[MAX_ERRORS];
    if (count != nullptr && !read_count(count, &line.max_errors)) {
        refuse(problem, _("--max-errors takes a number from 0 up, not \"%s\""), count);
        return wrong(line);
    }
    if (parsed.given[TO]) {
        SourceEncoding to = SourceEncoding::Cp932;
        // A name that encoding_of_name accepts is still refused unless it means UTF-8 or CP932.
        if (!encoding_of_name(parsed.value[TO], &to) ||
            (to != SourceEncoding::Utf8 && to != SourceEncoding::Cp932)) {
            refuse(problem, _("--to takes utf-8 or cp932, not \"%s\""), parsed.value[TO]);
            return wrong(line);
        }
        line.utf8_output = to == SourceEncoding::Utf8;
    }
    // What --fit leaves out must go somewhere, but where nothing is written.
    if ((parsed.given[FIT] && !parsed.given[DROPPED] && !parsed.given[STATS]) ||
        (parsed.given[DROPPED] && !parsed.given[FIT])) {
        refuse(problem, "%s", parsed.given[FIT] ? _("--fit needs --dropped FILE, where the entries left out go")
                                                : _("--dropped goes with --fit"));
        return wrong(line);
    }
    if (parsed.given[STATS] && parsed.given[OUTPUT]) {
        refuse(problem, _("--stats writes no dictionary: -o has nothing to write"));
        return wrong(line);
    }
    // Reached only with --fit, since --dropped without it was refused above.
    if (parsed.given[STATS] && parsed.given[DROPPED]) {
        refuse(problem, _("--stats writes no file: --dropped has nothing to write"));
        return wrong(line);
    }
    // Renamed one over the other, the entries left out would be lost.
    if (parsed.given[DROPPED] && parsed.given[OUTPUT] &&
        same_output_file(parsed.value[OUTPUT], parsed.value[DROPPED])) {
        refuse(problem, _("-o and --dropped name the same file: \"%s\""), parsed.value[DROPPED]);
        return wrong(line);
    }
    // With first_value 3 and a count of 2, argv[3] and argv[4] are taken. The pointers are kept,
    // not the text, so argv must outlive the line.
    for (int i = 0; i < parsed.value_count[REMOVE]; ++i)
        line.removes.push_back(argv[parsed.first_value[REMOVE] + i]);
    for (const char* file : line.removes) {
        if (std::strcmp(file, "-") == 0) {
            refuse(problem, _("--remove takes a file, not standard input"));
            return wrong(line);
        }
    }
    return line;
}

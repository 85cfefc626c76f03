// padgen: compiles a keymap definition file into zelko.kmp.
//
// The definition pass, the keymap builder and the file replacement return
// what they found; this file turns that into messages, and main alone ends
// the run.
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "console.h"
#include "def_name.h"
#include "definition_pass.h"
#include "entry_messages.h"
#include "fatal_report.h"
#include "keymap_builder.h"
#include "keymap_format.h"
#include "padgen_messages.h"
#include "replace_file.h"

// A message about the definition file.
static void say_of_name(const char* message, const std::string& name)
{
    out_format(message, name.c_str());
}

// True if the file opens as a text file. fopen would also open a
// directory here, which is no definition file.
static bool opens_as_text(const char* name)
{
    std::FILE* file = std::fopen(name, "r");
    if (!file)
        return false;
    struct stat info;
    bool is_file = fstat(fileno(file), &info) == 0 && !S_ISDIR(info.st_mode);
    std::fclose(file);
    return is_file;
}

static const char* definition_message(DefinitionProblem::Kind kind)
{
    switch (kind) {
    case DefinitionProblem::Kind::InvalidOption:
        return INVALID_OPTION;
    case DefinitionProblem::Kind::BadHeader:
        return BAD_HEADER;
    case DefinitionProblem::Kind::DuplicateKey:
        return DUPLICATE_KEY;
    case DefinitionProblem::Kind::InvalidChar:
        return INVALID_CHAR;
    case DefinitionProblem::Kind::WordTooLong:
        return WORD_TOO_LONG;
    case DefinitionProblem::Kind::None:
        break;
    }
    return "";
}

// Compiles every line of the definition into the builder. False (with
// the report printed) at the first line that is refused, or when the file
// cannot be read.
static bool read_definition(EntryReader& reader, KeymapBuilder& builder, const std::string& name)
{
    for (;;) {
        DefinitionStep step = definition_step(reader);
        switch (step.kind) {
        case DefinitionStep::Kind::End:
            return true;
        case DefinitionStep::Kind::ReadError:
            say_of_name(DEF_CANNOT_READ, name);
            return false;
        case DefinitionStep::Kind::Refused:
            print_fatal_report(step.read == LineRead::Overflow ? ENTRY_LINE_OVERFLOW : ENTRY_NO_LINE_BREAK,
                               builder.key_lines, step.line, step.size);
            return false;
        case DefinitionStep::Kind::Line:
            break;
        }
        if (step.judged.kind == DefinitionLine::Kind::Refused) {
            print_fatal_report(syntax_rule_message(step.judged.rule), builder.key_lines, step.line, step.size);
            return false;
        }
        DefinitionProblem problem = add_definition_line(builder, step.judged);
        if (problem.kind != DefinitionProblem::Kind::None) {
            print_fatal_report(definition_message(problem.kind), builder.key_lines, step.line, step.size,
                               problem.quoted);
            return false;
        }
    }
}

int main(int argc, char** argv)
{
    console_start();
    if (argc < 2) {
        out_text(PADGEN_USAGE);
        end_run(RunEnd::Failure);
    }
    static EntryReader reader;
    static KeymapBuilder builder;

    // A name too long for the system fails here as well.
    std::string name = resolve_def_name(argv[1]);
    const char* refusal = nullptr;
    if (access(name.c_str(), F_OK) != 0)
        refusal = DEF_NOT_FOUND;
    else if (!opens_as_text(name.c_str()))
        refusal = DEF_ILLEGAL_NAME;
    else if (!open_entry_file(reader, name.c_str()))
        refusal = DEF_CANNOT_OPEN;
    if (refusal) {
        say_of_name(refusal, name);
        end_run(RunEnd::Failure);
    }
    bool read = read_definition(reader, builder, name);
    close_entry_file(reader);
    if (!read)
        end_run(RunEnd::Failure);

    std::size_t size = finish_keymap(builder);
    ReplaceResult written = replace_file(KEYMAP_FILE_NAME, builder.image, size);
    if (written != ReplaceResult::Replaced) {
        out_text(written == ReplaceResult::CannotCreate ? KEYMAP_CANNOT_OPEN : KEYMAP_CANNOT_WRITE);
        end_run(RunEnd::Failure);
    }
    out_text(KEYMAP_CREATED);
    end_run(RunEnd::Success);
}

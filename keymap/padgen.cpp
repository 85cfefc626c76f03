// padgen: compiles a keymap definition file into zelko.kmp.
//
// The rules (reader, syntax checks, word checks, keymap builder, file
// replacement) return what they found; this file alone turns that into
// messages and the exit status.
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "console.h"
#include "def_name.h"
#include "entry_messages.h"
#include "entry_reader.h"
#include "fatal_report.h"
#include "keymap_builder.h"
#include "keymap_format.h"
#include "padgen_messages.h"
#include "replace_file.h"
#include "syntax_check.h"

static const SyntaxRules DEFINITION_RULES{false, WORDS_PER_KEY};

// Ends the run with a message about the definition file.
[[noreturn]] static void fail_with_name(const char* message, const std::string& name)
{
    out_format(message, name.c_str());
    end_run(RunEnd::Failure);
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

// Compiles every line of the definition into the builder.
static void read_definition(EntryReader& reader, KeymapBuilder& builder, const std::string& name)
{
    for (;;) {
        switch (reader.read_line()) {
        case LineRead::Line:
            break;
        case LineRead::End:
            return;
        case LineRead::ReadError:
            fail_with_name(DEF_CANNOT_READ, name);
        case LineRead::NoLineBreak:
            fail_entry(ENTRY_NO_LINE_BREAK, builder.key_lines, reader.line, reader.fill);
        case LineRead::Overflow:
            fail_entry(ENTRY_LINE_OVERFLOW, builder.key_lines, reader.line, reader.fill);
        }
        SyntaxRule broken = check_header_syntax(reader.line, reader.length, DEFINITION_RULES);
        if (broken != SyntaxRule::None)
            fail_entry(syntax_rule_message(broken), builder.key_lines, reader.line, reader.length);
        DefinitionProblem problem = add_definition_line(builder, reader.line, reader.length);
        if (problem.kind != DefinitionProblem::Kind::None)
            fail_entry(definition_message(problem.kind), builder.key_lines, reader.line, reader.length,
                       problem.quoted);
        reader.reset();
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
    if (access(name.c_str(), F_OK) != 0)
        fail_with_name(DEF_NOT_FOUND, name);
    if (!opens_as_text(name.c_str()))
        fail_with_name(DEF_ILLEGAL_NAME, name);
    if (!open_entry_file(reader, name.c_str()))
        fail_with_name(DEF_CANNOT_OPEN, name);
    read_definition(reader, builder, name);
    close_entry_file(reader);

    std::size_t size = finish_keymap(builder);
    ReplaceResult written = replace_file(KEYMAP_FILE_NAME, builder.image, size);
    if (written != ReplaceResult::Replaced) {
        out_text(written == ReplaceResult::CannotCreate ? KEYMAP_CANNOT_OPEN : KEYMAP_CANNOT_WRITE);
        end_run(RunEnd::Failure);
    }
    out_text(KEYMAP_CREATED);
    end_run(RunEnd::Success);
}

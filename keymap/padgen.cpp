// padgen: compiles a keymap definition file into zelko.kmp.
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "console.h"
#include "def_name.h"
#include "entry_reader.h"
#include "keymap_builder.h"
#include "padgen_messages.h"
#include "replace_file.h"
#include "syntax_check.h"

static const SyntaxRules DEFINITION_RULES{false, WORDS_PER_KEY};
static const char KEYMAP_FILE[] = "zelko.kmp";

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

    for (;;) {
        LineRead read = reader.read_line(builder.key_lines);
        if (read == LineRead::End)
            break;
        if (read == LineRead::ReadError)
            fail_with_name(DEF_CANNOT_READ, name);
        check_header_syntax(reader.line, reader.length, builder.key_lines, DEFINITION_RULES);
        add_definition_line(builder, reader.line, reader.length);
        reader.reset();
    }
    close_entry_file(reader);

    std::size_t size = finish_keymap(builder);
    fail_unless_replaced(replace_file(KEYMAP_FILE, builder.image, size), KEYMAP_CANNOT_OPEN, KEYMAP_CANNOT_WRITE);
    out_text(KEYMAP_CREATED);
    end_run(RunEnd::Success);
}

// The command line of zelkocheck:
//   zelkocheck [--max-errors N] [FILE...]    also --help, --version, --
#pragma once

#include "check_messages.h"
#include "file_check.h"

inline constexpr int DEFAULT_MAX_ERRORS = 50;
inline constexpr const char* DEFAULT_FILE = "zelko.dic";  // the file dicrows reads

struct CommandLine {
    enum class Action { Check, Help, Version, Wrong };
    Action action = Action::Check;
    int max_errors = DEFAULT_MAX_ERRORS;  // 0: no limit
    int first_file = 0;                   // the files are argv[first_file] to argv[argc - 1]
    // Wrong: what to say, with up to two arguments from argv.
    Message problem = Message::UnknownOption;
    const char* detail[2] = {nullptr, nullptr};
};

// Reads the options, which stand before the files; "--" ends them. Every
// file name must tell its kind.
CommandLine parse_command_line(int argc, char** argv);

// The kind a file name tells by its ending (.dic or .def); false for any other.
bool kind_of_name(const char* name, FileKind& kind);

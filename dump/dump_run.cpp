/*
 * Takes file names from a command line and ends the run with a message and a status.
 * take_file_names stores program_name, the prefix of later messages, so a failure reported before
 * it has an empty one. end_dump flushes standard output before it picks the status, so lost output
 * turns a success into status 1.
 */
#include "dump_run.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "system_io.h"

static const char* program_name = "";

void start_dump()
{
    ignore_write_signals();
}

void take_file_names(int argc, char** argv, const char* usage, const char** names, int max_names)
{
    program_name = argc > 0 ? argv[0] : "";
    if (const char* slash = std::strrchr(program_name, '/'))
        program_name = slash + 1;
    int taken = 0;
    bool options = true;
    bool standard_input = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // Only the first -- is dropped; a later one is taken as a file name.
        if (options && std::strcmp(arg, "--") == 0) {
            options = false;
            continue;
        }
        if (options && (std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "--help") == 0)) {
            std::printf("usage: %s\n", usage);
            end_dump(true);
        }
        if (options && std::strcmp(arg, "--version") == 0) {
            std::printf("%s (zelko tools) %s\n", program_name, ZELKO_VERSION);
            end_dump(true);
        }
        if (options && arg[0] == '-' && !is_standard_input(arg)) {
            std::fprintf(stderr, "%s: unknown option %s\nusage: %s\n", program_name, arg, usage);
            std::exit(1);
        }
        // Tested before the store below, so names is never written past max_names.
        if (taken == max_names) {
            std::fprintf(stderr, "%s: too many arguments\nusage: %s\n", program_name, usage);
            std::exit(1);
        }
        if (is_standard_input(arg) && standard_input) {
            std::fprintf(stderr, "%s: standard input (-) can be only one of the files\nusage: %s\n", program_name,
                         usage);
            std::exit(1);
        }
        standard_input = standard_input || is_standard_input(arg);
        names[taken++] = arg;
    }
}

bool is_standard_input(const char* name)
{
    return std::strcmp(name, "-") == 0;
}

const char* shown_name(const char* name)
{
    return is_standard_input(name) ? "standard input" : name;
}

void fail_file(const char* file, const char* problem)
{
    // Buffered output goes out first, so it stands before the message when both streams share a
    // terminal.
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s: %s\n", program_name, file, problem);
    std::exit(1);
}

void end_dump(bool ok)
{
    // errno is read at once, before another call can change it. A write that failed earlier may
    // leave only the stream's error flag; EIO then stands for the unknown cause.
    int error = std::fflush(stdout) != 0 ? errno : 0;
    if (error != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "%s: cannot write standard output: %s\n", program_name,
                     std::strerror(error != 0 ? error : EIO));
        std::exit(1);
    }
    std::exit(ok ? 0 : 1);
}

// Helpers shared by the test programs: running a built program in a fresh
// directory, capturing a function that ends the process, and spelling
// expected console bytes.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>
#include <vector>

// Files larger than this are left unread; only their size is taken.
inline constexpr std::size_t CONTENT_READ_LIMIT = 64 << 20;

struct FileLeft {
    std::string content;  // empty for a directory or a file over CONTENT_READ_LIMIT
    std::size_t size = 0;
    mode_t mode = 0;      // permission bits
    bool is_directory = false;
};

struct RunSetup {
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> files;  // name, bytes: made before the run
    std::vector<std::string> directories;                    // made before the run
    std::function<void(const std::string& dir)> prepare;     // anything else, given the directory
    bool stdout_to_full = false;     // standard output is /dev/full
    long file_size_limit = -1;       // RLIMIT_FSIZE in bytes (standard output is a pipe, so
                                     // the limit does not cut it)
    bool ignore_size_signal = true;  // with file_size_limit: start with SIGXFSZ ignored
    bool read_only_directory = false;  // the program may read but not create files there
    mode_t umask = 022;
    std::vector<std::pair<std::string, std::string>> environment;  // name, value: set for the program
};

struct RunResult {
    std::string out;  // the bytes of standard output
    std::string err;  // the bytes of standard error
    int status = -1;  // exit status, or -1 when a signal ended the program
    std::map<std::string, FileLeft> files;  // what the directory holds afterwards
};

// Runs program with setup.args in a new temporary directory holding
// setup.files, and removes the directory afterwards.
RunResult run_program(const std::string& program, const RunSetup& setup);

struct Captured {
    std::string out;  // what the body wrote to standard output
    int status = -1;  // its exit status; -1 for a signal, 100 if it returned
};

// A new empty directory under TMPDIR (or /tmp), unique to the call, so
// that tests running side by side never share files.
std::string make_scratch_directory();

// Runs body in a child process, for code that ends the process.
Captured capture_exit(const std::function<void()>& body);

// The Shift-JIS (code page 932) bytes of a UTF-8 text.
std::string sjis(std::string_view utf8);

// A text as standard output carries it: every LF as CR LF.
std::string crlf(std::string_view text);

// A NUL-free dump of bytes for failure messages: printable ASCII as is,
// everything else as \xNN.
std::string escaped(std::string_view bytes);

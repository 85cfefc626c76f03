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
    mode_t type = 0;          // the file type bits (S_IFMT) of the name itself, a link not followed
    std::string link_target;  // what a symbolic link names; content is then that of its target
    gid_t group = 0;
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
    bool ordinary_user = false;        // runs as nobody when the tests run as root; the directory
                                       // keeps its owner and mode, prepare sets what a case needs
    bool stdout_to_closed_pipe = false;  // standard output is a pipe that nobody reads
    std::string standard_input;        // a file of the directory read as standard input; /dev/null if empty
    bool standard_input_pipe = false;  // that file comes through a pipe, written as the program reads
    mode_t umask = 022;
    // Called in the program's own process, in its directory, just before the
    // program starts: for names that hold the program's pid.
    std::function<void(pid_t program)> before_start;
    // The program's first fsync (that of its new output file, before the
    // rename) waits until the test has sent it signal_in_fsync (none for 0).
    bool stop_in_fsync = false;
    int signal_in_fsync = 0;
    std::vector<std::pair<std::string, std::string>> environment;  // name, value: set for the program
};

struct RunResult {
    std::string out;  // the bytes of standard output
    std::string err;  // the bytes of standard error
    int status = -1;  // exit status, or -1 when a signal ended the program
    int signal = 0;   // the signal that ended the program, 0 if it exited
    pid_t pid = 0;    // the program's process id
    std::map<std::string, FileLeft> files;  // what the directory holds afterwards, subdirectories
                                            // included ("sub/name")
};

// A run with these arguments in a directory holding these files (name, bytes).
RunSetup setup_of(const std::vector<std::string>& args,
                  const std::vector<std::pair<std::string, std::string>>& files = {});

// Runs program with setup.args in a new temporary directory holding
// setup.files, and removes the directory afterwards.
RunResult run_program(const std::string& program, const RunSetup& setup);

struct Captured {
    std::string out;  // what the body wrote to standard output
    int status = -1;  // its exit status; -1 for a signal, 100 if it returned
    int signal = 0;   // the signal that ended it, 0 if it exited
};

// A new empty directory under TMPDIR (or /tmp), unique to the call, so
// that tests running side by side never share files.
std::string make_scratch_directory();

// One scratch directory for the whole test program, made on first use and
// removed when the program ends.
const std::string& scratch();

// Runs body in a child process, for code that ends the process.
Captured capture_exit(const std::function<void()>& body);

// The bytes of the file at path; empty if it cannot be read.
std::string read_file(const std::string& path);

// The three-line report of a bad entry line as standard output carries it:
// the banner, "[Line:N]" with the line's bytes as stored (Shift-JIS, its
// CR LF included when it has one), then the detail, given as UTF-8.
std::string fatal_report(long line_number, const std::string& line, const std::string& detail);

// One keymap record: key class, slot, then each word's bytes after their length.
std::string key_record_bytes(int key_class, int slot, const std::vector<std::string>& words);

// The environment of a run in Japanese, and whether the system has the
// locale it names (scripts/setup makes it).
inline const std::vector<std::pair<std::string, std::string>> JAPANESE = {{"LANG", "ja_JP.UTF-8"}};
bool japanese_locale_installed();

// A run as setup gives it, in English, and the same run in Japanese.
struct InBothLanguages {
    RunResult english;
    RunResult japanese;
};
InBothLanguages run_in_both_languages(const std::string& program, const RunSetup& setup);

// The Shift-JIS (code page 932) bytes of a UTF-8 text.
std::string sjis(std::string_view utf8);

// A text as standard output carries it: every LF as CR LF.
std::string crlf(std::string_view text);

// A NUL-free dump of bytes for failure messages: printable ASCII as is,
// everything else as \xNN.
std::string escaped(std::string_view bytes);

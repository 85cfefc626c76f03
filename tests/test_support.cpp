#include "test_support.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <locale.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "text.h"

namespace fs = std::filesystem;

std::string make_scratch_directory()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/zelko-test-XXXXXX";
    if (!mkdtemp(pattern.data()))
        std::abort();
    return pattern;
}

const std::string& scratch()
{
    static const std::string dir = make_scratch_directory();
    static const struct Remover {
        ~Remover() { fs::remove_all(dir); }
    } remover;
    return dir;
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

static void write_file(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

static int exit_status(int wait_status)
{
    return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
}

static int ending_signal(int wait_status)
{
    return WIFSIGNALED(wait_status) ? WTERMSIG(wait_status) : 0;
}

// The write end of a pipe whose read end is already closed.
static int closed_pipe()
{
    int ends[2];
    if (pipe(ends) != 0)
        return -1;
    close(ends[0]);
    return ends[1];
}

// The read end of a pipe that a process of its own fills with what file
// holds, then closes: standard input that is no regular file.
static int piped(int file)
{
    int ends[2];
    if (pipe(ends) != 0)
        return -1;
    if (fork() == 0) {
        close(ends[0]);
        char bytes[65536];
        for (ssize_t got; (got = read(file, bytes, sizeof bytes)) > 0;)
            if (write(ends[1], bytes, static_cast<std::size_t>(got)) != got)
                break;
        _exit(0);
    }
    close(file);
    close(ends[1]);
    return ends[0];
}

// In the child before exec: the program starts with the signal handling a
// shell gives it, whatever the test runner itself ignores or blocks.
static void default_signals()
{
    for (int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE})
        std::signal(number, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

// The two pipes between the test and the fsync gate preloaded into the
// program: the gate says "entered" on one and waits for a byte on the other.
struct FsyncGate {
    int entered[2] = {-1, -1};
    int resume[2] = {-1, -1};
};

// In the child before exec: preload the gate and tell it its pipes. The
// sanitizer runtime would refuse to start behind a preloaded library.
static void enter_fsync_gate(const FsyncGate& gate)
{
    close(gate.entered[0]);
    close(gate.resume[1]);
    setenv("LD_PRELOAD", FSYNC_GATE_PATH, 1);
    setenv("ZELKO_FSYNC_ENTERED", std::to_string(gate.entered[1]).c_str(), 1);
    setenv("ZELKO_FSYNC_RESUME", std::to_string(gate.resume[0]).c_str(), 1);
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::string options = asan && *asan ? std::string(asan) + ":" : "";
    setenv("ASAN_OPTIONS", (options + "verify_asan_link_order=0").c_str(), 1);
}

// In the test: wait until the program stands in its first fsync, send it the
// signal (if any), then let it go on. A program that ends without an fsync
// closes its end, and the wait is over too.
static void pass_fsync_gate(const FsyncGate& gate, pid_t program, int signal)
{
    close(gate.entered[1]);
    close(gate.resume[0]);
    char byte = 0;
    ssize_t got;
    while ((got = read(gate.entered[0], &byte, 1)) < 0 && errno == EINTR) {
    }
    if (got == 1 && signal != 0)
        kill(program, signal);
    if (write(gate.resume[1], &byte, 1) < 0) {
        // the program has ended already
    }
    close(gate.entered[0]);
    close(gate.resume[1]);
}

// What a run left at path, a link not followed; the content is read only
// from a regular file (a link's from its target) of at most CONTENT_READ_LIMIT.
static FileLeft file_left(const std::string& path)
{
    FileLeft left;
    struct stat info;
    lstat(path.c_str(), &info);
    left.mode = info.st_mode & 07777;
    left.type = info.st_mode & S_IFMT;
    left.is_directory = S_ISDIR(info.st_mode);
    left.size = static_cast<std::size_t>(info.st_size);
    left.group = info.st_gid;
    if (S_ISLNK(info.st_mode)) {
        char target[4096];
        ssize_t length = readlink(path.c_str(), target, sizeof target);
        if (length > 0)
            left.link_target.assign(target, static_cast<std::size_t>(length));
    }
    struct stat named;
    if (stat(path.c_str(), &named) == 0 && S_ISREG(named.st_mode) &&
        static_cast<std::size_t>(named.st_size) <= CONTENT_READ_LIMIT)
        left.content = read_file(path);
    return left;
}

RunResult run_program(const std::string& program, const RunSetup& setup)
{
    std::string dir = make_scratch_directory();
    std::string capture = make_scratch_directory();
    for (const auto& name : setup.directories)
        fs::create_directories(dir + "/" + name);
    for (const auto& [name, bytes] : setup.files)
        write_file(dir + "/" + name, bytes);
    if (setup.prepare)
        setup.prepare(dir);
    // Root may write anywhere, so a read-only directory needs an ordinary
    // user, who may not reach the program where it was built: it runs from
    // a copy that everyone can read.
    bool as_nobody = (setup.read_only_directory || setup.ordinary_user) && geteuid() == 0;
    std::string run_path = program;
    if (as_nobody) {
        run_path = capture + "/program";
        fs::copy_file(program, run_path);
        chmod(run_path.c_str(), 0755);
        chmod(capture.c_str(), 0755);
    }
    if (setup.read_only_directory)
        chmod(dir.c_str(), 0555);

    std::string err_path = capture + "/stderr";
    int out_pipe[2];
    if (pipe(out_pipe) != 0)
        std::abort();
    FsyncGate gate;
    if (setup.stop_in_fsync && (pipe(gate.entered) != 0 || pipe(gate.resume) != 0))
        std::abort();
    pid_t child = fork();
    if (child == 0) {
        int out = setup.stdout_to_full          ? open("/dev/full", O_WRONLY)
                  : setup.stdout_to_closed_pipe ? closed_pipe()
                                                : out_pipe[1];
        int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (chdir(dir.c_str()) != 0)
            _exit(127);
        int in = open(setup.standard_input.empty() ? "/dev/null" : setup.standard_input.c_str(), O_RDONLY);
        if (in >= 0 && setup.standard_input_pipe)
            in = piped(in);
        if (out < 0 || err < 0 || in < 0)
            _exit(127);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        close(out_pipe[0]);
        close(out_pipe[1]);
        umask(setup.umask);
        default_signals();
        if (setup.file_size_limit >= 0) {
            std::signal(SIGXFSZ, setup.ignore_size_signal ? SIG_IGN : SIG_DFL);
            rlimit limit{static_cast<rlim_t>(setup.file_size_limit), static_cast<rlim_t>(setup.file_size_limit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (setup.stop_in_fsync)
            enter_fsync_gate(gate);
        if (setup.before_start)
            setup.before_start(getpid());
        if (as_nobody && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(127);
        // English messages unless a case asks for a language, whatever
        // the locale of the shell that runs the tests.
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
            unsetenv(name);
        setenv("LANG", "C.UTF-8", 1);
        for (const auto& [name, value] : setup.environment)
            setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const auto& arg : setup.args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(run_path.c_str(), argv.data());
        _exit(127);
    }
    close(out_pipe[1]);
    if (setup.stop_in_fsync)
        pass_fsync_gate(gate, child, setup.signal_in_fsync);
    RunResult result;
    char chunk[65536];
    ssize_t got;
    while ((got = read(out_pipe[0], chunk, sizeof chunk)) != 0) {
        if (got < 0 && errno != EINTR)
            break;
        if (got > 0)
            result.out.append(chunk, static_cast<std::size_t>(got));
    }
    close(out_pipe[0]);
    int wait_status = 0;
    waitpid(child, &wait_status, 0);

    result.status = exit_status(wait_status);
    result.signal = ending_signal(wait_status);
    result.pid = child;
    result.err = read_file(err_path);
    chmod(dir.c_str(), 0700);
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        result.files[entry.path().lexically_relative(dir).string()] = file_left(entry.path());
    fs::remove_all(dir);
    fs::remove_all(capture);
    return result;
}

Captured capture_exit(const std::function<void()>& body)
{
    std::string capture = make_scratch_directory();
    std::string out_path = capture + "/stdout";
    std::fflush(stdout);
    pid_t child = fork();
    if (child == 0) {
        int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0)
            _exit(127);
        dup2(out, 1);
        body();
        std::fflush(stdout);
        _exit(100);
    }
    int wait_status = 0;
    waitpid(child, &wait_status, 0);
    Captured captured;
    captured.status = exit_status(wait_status);
    captured.signal = ending_signal(wait_status);
    captured.out = read_file(out_path);
    fs::remove_all(capture);
    return captured;
}

bool japanese_locale_installed()
{
    locale_t japanese = newlocale(LC_MESSAGES_MASK, "ja_JP.UTF-8", static_cast<locale_t>(0));
    if (japanese == static_cast<locale_t>(0))
        return false;
    freelocale(japanese);
    return true;
}

InBothLanguages run_in_both_languages(const std::string& program, const RunSetup& setup)
{
    RunSetup japanese = setup;
    japanese.environment.insert(japanese.environment.end(), JAPANESE.begin(), JAPANESE.end());
    return {run_program(program, setup), run_program(program, japanese)};
}

std::string sjis(std::string_view utf8)
{
    std::string out(utf8.size(), '\0');  // no character takes more bytes in Shift-JIS
    Converted converted = convert_to_sjis(utf8.data(), utf8.size(), out.data(), out.size());
    if (converted.fault != TextFault::None)
        std::abort();  // the expected text has a character with no Shift-JIS code
    out.resize(converted.written);
    return out;
}

std::string crlf(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

std::string escaped(std::string_view bytes)
{
    std::string out;
    char hex[8];
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

std::string fatal_report(long line_number, const std::string& line, const std::string& detail)
{
    return crlf(sjis("*****エントリーの書式が不正です。*****************\n") + "[Line:" + std::to_string(line_number) +
                "]" + line + "\n" + sjis(detail));
}

std::string key_record_bytes(int key_class, int slot, const std::vector<std::string>& words)
{
    std::string bytes{static_cast<char>(key_class), static_cast<char>(slot)};
    for (const auto& word : words)
        bytes += static_cast<char>(word.size()) + word;
    return bytes;
}

RunSetup setup_of(const std::vector<std::string>& args, const std::vector<std::pair<std::string, std::string>>& files)
{
    RunSetup setup;
    setup.args = args;
    setup.files = files;
    return setup;
}

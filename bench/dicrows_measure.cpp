// Runs two commands by turns, RUNS times each, and prints the median of
// the paired ratios A / B (cpu time, user + system, or wall time), the
// median time of each, the largest peak resident set of each in KiB and
// the exit status of each one's last run. Standard input and output are
// /dev/null. Leading NAME=VALUE words of a command go into its environment.
//
// Usage: dicrows_measure RUNS cpu|wall DIR_A COMMAND_A... -- DIR_B COMMAND_B...
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Command {
    std::string dir;
    std::vector<std::string> env;   // NAME=VALUE
    std::vector<char*> argv;        // ends in nullptr
};

struct Run {
    double seconds = 0;
    long peak_kib = 0;
    int status = -1;
};

double now()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double seconds_of(const timeval& t)
{
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

Run run(const Command& command, bool cpu)
{
    double start = now();
    pid_t child = fork();
    if (child == 0) {
        int null = open("/dev/null", O_RDWR);
        if (null < 0 || chdir(command.dir.c_str()) != 0)
            _exit(127);
        dup2(null, 0);
        dup2(null, 1);
        for (const std::string& setting : command.env)
            putenv(const_cast<char*>(setting.c_str()));
        execvp(command.argv[0], command.argv.data());
        _exit(127);
    }
    int wait_status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &wait_status, 0, &usage) != child)
        std::exit(2);
    Run result;
    result.seconds = cpu ? seconds_of(usage.ru_utime) + seconds_of(usage.ru_stime) : now() - start;
    result.peak_kib = usage.ru_maxrss;
    result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    return result;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 6) {
        std::fprintf(stderr, "usage: %s RUNS cpu|wall DIR_A COMMAND_A... -- DIR_B COMMAND_B...\n", argv[0]);
        return 2;
    }
    int runs = std::atoi(argv[1]);
    bool cpu = std::strcmp(argv[2], "cpu") == 0;
    Command commands[2];
    int which = 0;
    for (int i = 3; i < argc; ++i) {
        Command& c = commands[which];
        if (std::strcmp(argv[i], "--") == 0 && which == 0) {
            which = 1;
        } else if (c.dir.empty()) {
            c.dir = argv[i];
        } else if (c.argv.empty() && std::strchr(argv[i], '=')) {
            c.env.push_back(argv[i]);
        } else {
            c.argv.push_back(argv[i]);
        }
    }
    for (Command& c : commands) {
        if (c.argv.empty()) {
            std::fprintf(stderr, "%s: a command is missing\n", argv[0]);
            return 2;
        }
        c.argv.push_back(nullptr);
    }

    std::vector<double> ratios, a_times, b_times;
    long a_peak = 0, b_peak = 0;
    int a_status = -1, b_status = -1;
    run(commands[0], cpu);  // once each to warm caches
    run(commands[1], cpu);
    for (int i = 0; i < runs; ++i) {
        // By turns, and which goes first alternates, so that a slow moment
        // of the shared machine falls on both.
        Run a, b;
        if (i % 2 == 0) {
            a = run(commands[0], cpu);
            b = run(commands[1], cpu);
        } else {
            b = run(commands[1], cpu);
            a = run(commands[0], cpu);
        }
        a_times.push_back(a.seconds);
        b_times.push_back(b.seconds);
        ratios.push_back(b.seconds > 0 ? a.seconds / b.seconds : 0);
        a_peak = std::max(a_peak, a.peak_kib);
        b_peak = std::max(b_peak, b.peak_kib);
        a_status = a.status;
        b_status = b.status;
    }
    std::printf("%.2f %.4f %.4f %ld %ld %d %d\n", median(ratios), median(a_times), median(b_times), a_peak, b_peak,
                a_status, b_status);
    return 0;
}

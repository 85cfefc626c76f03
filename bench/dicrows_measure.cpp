// Runs a command several times in a directory, its standard input and
// output on /dev/null, and prints the best wall time in seconds, the
// largest peak resident set in KiB and the exit status of the last run.
//
// Usage: dicrows_measure RUNS DIRECTORY COMMAND [ARGUMENT...]
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

static double now()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s RUNS DIRECTORY COMMAND [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    int runs = std::atoi(argv[1]);
    double best = 0;
    long peak = 0;
    int status = -1;
    for (int run = 0; run < runs; ++run) {
        double start = now();
        pid_t child = fork();
        if (child == 0) {
            int null = open("/dev/null", O_RDWR);
            if (null < 0 || chdir(argv[2]) != 0)
                _exit(127);
            dup2(null, 0);
            dup2(null, 1);
            execvp(argv[3], argv + 3);
            _exit(127);
        }
        int wait_status = 0;
        rusage usage{};
        if (child < 0 || wait4(child, &wait_status, 0, &usage) != child)
            return 2;
        double seconds = now() - start;
        if (run == 0 || seconds < best)
            best = seconds;
        if (usage.ru_maxrss > peak)
            peak = usage.ru_maxrss;
        status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    }
    std::printf("%.3f %ld %d\n", best, peak, status);
    return 0;
}

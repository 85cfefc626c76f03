// A stand-in for fsync that a test preloads into a program: the program's
// first fsync tells the test it has come that far, then waits until the test
// lets it go on, so that the test can act at a known point of a replacement.
// The two pipes are named by the environment (see run_program).
#include <cerrno>
#include <cstdlib>
#include <sys/syscall.h>
#include <unistd.h>

// Says "entered" on one pipe and waits for a byte on the other; does nothing
// without both. Only the first call waits: the test acts once.
static void wait_at_gate()
{
    static bool passed = false;
    const char* entered = std::getenv("ZELKO_FSYNC_ENTERED");
    const char* resume = std::getenv("ZELKO_FSYNC_RESUME");
    if (passed || !entered || !resume)
        return;
    passed = true;
    char byte = 0;
    if (write(std::atoi(entered), &byte, 1) != 1)
        return;
    while (read(std::atoi(resume), &byte, 1) < 0 && errno == EINTR) {
    }
}

extern "C" int fsync(int fd)
{
    wait_at_gate();
    return static_cast<int>(syscall(SYS_fsync, fd));
}

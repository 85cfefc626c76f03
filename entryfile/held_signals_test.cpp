#include "held_signals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

#include "test_support.h"

namespace {

TEST(HeldSignals, ASignalThatCameInEndsTheProcessOnRelease)
{
    struct Case {
        const char* why;
        int number;
        void (*before)();  // what the caller did before holding
        const char* seen;  // whether the signal was waiting, and what got printed after the release
        int ended_by;      // the signal that ended the process, 0 if it went on
    } cases[] = {
        {"interrupt", SIGINT, [] {}, "waiting", SIGINT},
        {"termination", SIGTERM, [] {}, "waiting", SIGTERM},
        // started under nohup: the hangup is dropped and the work goes on
        {"an ignored hangup", SIGHUP, [] { std::signal(SIGHUP, SIG_IGN); }, "not waiting, went on", 0},
        {"a signal that the caller blocks itself stays blocked",
         SIGQUIT,
         [] {
             sigset_t quit;
             sigemptyset(&quit);
             sigaddset(&quit, SIGQUIT);
             sigprocmask(SIG_BLOCK, &quit, nullptr);
         },
         "not waiting, went on", 0},
    };
    for (const auto& c : cases) {
        Captured run = capture_exit([&] {
            c.before();
            HeldSignals held;
            hold_ending_signals(&held);
            raise(c.number);
            std::printf("%s", ending_signal_waiting(held) ? "waiting" : "not waiting");
            std::fflush(stdout);
            release_ending_signals(held);
            std::printf(", went on");
        });
        EXPECT_EQ(run.out, c.seen) << c.why;
        EXPECT_EQ(run.signal, c.ended_by) << c.why;
    }
}

}  // namespace

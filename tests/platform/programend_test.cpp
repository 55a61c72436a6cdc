/*
 * Checks how a process ends through program_halt, runtime_error and iocheck. Each call runs in a
 * death-test child, whose exit code and standard error are matched against the expected code and
 * text.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "consolefeed.h"
#include "platform/program/program.h"

using namespace tandrel::platform;

namespace {

// In the child the console's output goes to standard error, which the death
// test matches.
void outputtostderr() {
    dup2(STDERR_FILENO, STDOUT_FILENO);
    con_use_test_io("", nullptr);
}

TEST(ProgramEndDeathTest, HaltEndsWithTheCodeAndWritesNothing) {
    // An exit status keeps only eight bits, so 255 is the largest code that can come back
    // unchanged.
    for (int code : {0, 4, 101, 162, 255}) {
        EXPECT_EXIT(
            {
                outputtostderr();
                program_halt(code);
            },
            testing::ExitedWithCode(code), "^$");
    }
}

TEST(ProgramEndDeathTest, RuntimeErrorReportsAndEndsWithTheErrorNumber) {
    EXPECT_EXIT(
        {
            outputtostderr();
            runtime_error(101, "write", "C:\\OUT\\MOVIE.MPG");
        },
        testing::ExitedWithCode(101), "^Runtime error 101 in write of C:\\\\OUT\\\\MOVIE\\.MPG\n$");
    // The first iocheck, with 0, must return silently; the second then ends the child with 2.
    EXPECT_EXIT(
        {
            outputtostderr();
            iocheck(0, "reset", "C:\\A.TXT");
            iocheck(2, "reset", "C:\\A.TXT");
        },
        testing::ExitedWithCode(2), "^Runtime error 2 in reset of C:\\\\A\\.TXT\n$");
}

TEST(ProgramEndDeathTest, RuntimeErrorKeepsItsCodeWhenTheConsoleIsGone) {
    EXPECT_EXIT(
        {
            signal(SIGPIPE, SIG_IGN);
            int out[2];
            if (pipe(out) == 0) {
                // With the read end closed and SIGPIPE ignored, writing fails instead of killing
                // the child.
                close(out[0]);
                dup2(out[1], STDOUT_FILENO);
            }
            con_use_test_io("", nullptr);
            runtime_error(5, "rewrite", "C:\\X");
        },
        testing::ExitedWithCode(5), "");
}

}  // namespace

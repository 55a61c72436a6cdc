// The console reading a real pipe as its standard input, as in the scenarios
// and benchmarks: the wait that tells ESC from a sequence, end of input,
// signals and a console that cannot be written.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <string_view>
#include <thread>

#include "consolefeed.h"
#include "platform/console/console.h"

using namespace tandrel::platform;

namespace {

using namespace std::chrono_literals;

// Replaces the process's standard input with the read end of a fresh pipe, so that a test plays
// the typist by writing bytes and the console functions return them as keys or lines. SetUp keeps
// duplicates of the old descriptors and TearDown puts them back, because the whole test program
// shares them. Some tests compare the returned keys and lines; the death tests run the console in
// a child process and check how that process ends.
class PipeInput : public testing::Test {
  protected:
    void SetUp() override {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        savedstdin = dup(STDIN_FILENO);
        dup2(fds[0], STDIN_FILENO);
        close(fds[0]);
        writer = fds[1];
        // What the console echoes is not looked at here.
        savedstdout = dup(STDOUT_FILENO);
        int nowhere = open("/dev/null", O_WRONLY);
        dup2(nowhere, STDOUT_FILENO);
        close(nowhere);
        con_use_test_io("", nullptr);
    }
    void TearDown() override {
        dup2(savedstdin, STDIN_FILENO);
        close(savedstdin);
        dup2(savedstdout, STDOUT_FILENO);
        close(savedstdout);
        closeinput();
    }
    void send(std::string_view bytes) const {
        ASSERT_EQ(write(writer, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    void closeinput() {
        if (writer >= 0) {
            close(writer);
            writer = -1;
        }
    }
    int savedstdin = -1;
    int savedstdout = -1;
    int writer = -1;
};

TEST_F(PipeInput, LoneEscapeIsTheKeyAfterAShortWait) {
    send("\x1b");
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(con_readkey(), KeyEsc);
    auto waited = std::chrono::steady_clock::now() - start;
    // The write end is still open, so only the elapsed wait can show that no sequence follows the
    // ESC.
    EXPECT_GE(waited, 40ms);
    EXPECT_LT(waited, 1000ms);
}

TEST_F(PipeInput, SequenceWrittenAtOnceIsOneKey) {
    // An arrow or paging key takes two reads, KeyExtended and then the scan code. ESC before q
    // begins no known sequence and comes out as two separate keys.
    send("\x1b[A\x1b[6~\x1bq");
    EXPECT_EQ(con_readkey(), KeyExtended);
    EXPECT_EQ(con_readkey(), ScanUp);
    EXPECT_EQ(con_readkey(), KeyExtended);
    EXPECT_EQ(con_readkey(), ScanPgDn);
    EXPECT_EQ(con_readkey(), KeyEsc);
    EXPECT_EQ(con_readkey(), 'q');
}

TEST_F(PipeInput, SequenceArrivingInPartsWithinTheWaitIsOneKey) {
    send("\x1b");
    std::thread rest([this] {
        std::this_thread::sleep_for(10ms);
        send("[B");
    });
    EXPECT_EQ(con_readkey(), KeyExtended);
    EXPECT_EQ(con_readkey(), ScanDown);
    // The thread writes through the fixture, so it must finish before TearDown closes the pipe.
    rest.join();
}

TEST_F(PipeInput, LineEndsOfEveryKind) {
    // The pair after b must count as one end, or an empty line would come before "c".
    send("a\nb\r\nc\rd\n");
    EXPECT_EQ(con_readline(), "a");
    EXPECT_EQ(con_readline(), "b");
    EXPECT_EQ(con_readline(), "c");
    EXPECT_EQ(con_readline(), "d");
}

using PipeInputDeathTest = PipeInput;

TEST_F(PipeInputDeathTest, EndOfInputEndsWith255) {
    send("x");
    // With the only write end closed, the read after 'x' meets end of input instead of blocking.
    closeinput();
    EXPECT_EXIT(
        {
            if (con_readkey() == 'x') {
                con_readkey();
            }
        },
        testing::ExitedWithCode(255), "");
}

TEST_F(PipeInputDeathTest, InterruptSignalWakesABlockedRead) {
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            con_init();
            pid_t reader = getpid();
            if (fork() == 0) {
                // The delay gives the reader time to block in con_readkey before the signal
                // arrives.
                usleep(100'000);
                kill(reader, SIGINT);
                _exit(0);
            }
            con_readkey();
        },
        testing::ExitedWithCode(255), "^\\^C\n$");
}

TEST_F(PipeInputDeathTest, InterruptSignalIsNoticedAtTheNextWrite) {
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            con_init();
            raise(SIGINT);
            con_write("not shown");
        },
        testing::ExitedWithCode(255), "^\\^C\n$");
}

TEST_F(PipeInputDeathTest, TerminationSignalStillEndsTheProgram) {
    for (int sig : {SIGTERM, SIGHUP}) {
        EXPECT_EXIT(
            {
                con_init();
                raise(sig);
                con_readkey();
            },
            testing::KilledBySignal(sig), "");
    }
}

TEST_F(PipeInputDeathTest, FailedConsoleWriteEndsWith101) {
    EXPECT_EXIT(
        {
            con_init();
            int out[2];
            if (pipe(out) == 0) {
                // With no read end left, the write to this pipe must fail.
                close(out[0]);
                dup2(out[1], STDOUT_FILENO);
            }
            con_write("nobody reads this");
        },
        testing::ExitedWithCode(101), "");
}

}  // namespace

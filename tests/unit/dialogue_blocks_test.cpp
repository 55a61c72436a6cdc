/*
 * Runs the console dialogues on scripted keys and compares the screen text and the number of bells
 * with what is expected. A TestConsole lives for one case and supplies its keys; the refusal of
 * proceedyn ends the process and is therefore checked in a death test. askdrive hands its answer
 * back in the globals DriveLetter and DriveNumber, which are read after the call. The waiting
 * functions are measured against real clocks, so those tests depend on the load of the machine.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>

#include "dialogue/dialogue.h"
#include "testconsole.h"

using namespace tandrel::dialogue;

namespace {

const std::string ProceedQuestion = "careful\nProceed??? (y/N) (default = NO)\n";

TEST(ProceedYN, GoesOnForYesInBothLanguages) {
    for (const char* key : {"J", "j", "Y", "y"}) {
        SCOPED_TRACE(key);
        TestConsole console(key);
        proceedyn("careful");
        // The key is echoed after the question and the line is ended, without waiting for ENTER.
        EXPECT_EQ(console.text(), ProceedQuestion + key + "\n");
        EXPECT_EQ(console.bells(), 1);
    }
}

TEST(ProceedYNDeathTest, AnyOtherKeyEndsWithCode4) {
    for (const char* key : {"\n", "n", "N", "x", "\x1b"}) {
        SCOPED_TRACE(key);
        // The statement runs in a child process, and the pattern is matched against its standard
        // error, which is why the screen is sent there first. ENTER takes the default and ends
        // with code 4 like the other refusals.
        EXPECT_EXIT(
            {
                screentostderr(key);
                proceedyn("careful");
            },
            ::testing::ExitedWithCode(4), "Proceed\\?\\?\\? \\(y/N\\) \\(default = NO\\)");
    }
}

TEST(DriveNum, NumbersTheLetters) {
    // Besides a digit, a blank and a colon, the refused characters are the direct neighbours of
    // the letter ranges: @ and [ around A to Z, ` and { around a to z.
    const struct {
        char letter;
        int number;
    } cases[] = {
        {'A', 1},  {'a', 1},  {'B', 2},  {'m', 13}, {'M', 13}, {'z', 26}, {'Z', 26},  {'1', -1},
        {' ', -1}, {':', -1}, {'@', -1}, {'[', -1}, {'`', -1}, {'{', -1}, {'\0', -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.letter));
        EXPECT_EQ(drivenum(c.letter), c.number);
    }
}

constexpr const char* DrivePrompt = "Give letter of disk drive: ";
constexpr const char* NoLetter = "ERROR: no drive letter given\nTry again...\n";

TEST(AskDrive, AsksUntilALetterIsGiven) {
    const struct {
        const char* what;
        const char* keys;
        char letter;
        int number;
        std::string screen;
    } cases[] = {
        {"a letter at once", "c", 'c', 3, std::string(DrivePrompt) + "c\n"},
        {"upper case kept", "D", 'D', 4, std::string(DrivePrompt) + "D\n"},
        {"a digit is refused", "1c", 'c', 3,
         std::string(DrivePrompt) + "1\n" + NoLetter + DrivePrompt + "c\n"},
        {"ENTER is refused", "\nb", 'b', 2,
         std::string(DrivePrompt) + "\n" + NoLetter + DrivePrompt + "b\n"},
        {"a function key: errors right after the prompt", "\x1bOPa", 'a', 1,
         std::string(DrivePrompt) + NoLetter + DrivePrompt + "a\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestConsole console(c.keys);
        askdrive();
        EXPECT_EQ(DriveLetter, c.letter);
        EXPECT_EQ(DriveNumber, c.number);
        EXPECT_EQ(console.text(), c.screen);
    }
}

TEST(ElapsedSeconds, CountsAcrossMidnight) {
    // The second time is smaller, so a day of 86400 seconds is added: 0.10 - 86399.95 + 86400 =
    // 0.15.
    EXPECT_NEAR(elapsed_seconds(86399.95, 0.10), 0.15, 1e-9);
    EXPECT_NEAR(elapsed_seconds(100.25, 100.75), 0.5, 1e-9);
    EXPECT_EQ(elapsed_seconds(42.0, 42.0), 0);
}

double millisecondssince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

/// The processor time this process has taken, in milliseconds.
double processorms() {
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return static_cast<double>(used.tv_sec) * 1000 + static_cast<double>(used.tv_nsec) / 1e6;
}

TEST(WaitMs, WaitsAtLeastTheTimeAsked) {
    auto start = std::chrono::steady_clock::now();
    waitms(0);
    EXPECT_LT(millisecondssince(start), 5);

    for (const int asked : {1, 15, 50, 100, 500}) {
        SCOPED_TRACE(asked);
        start = std::chrono::steady_clock::now();
        waitms(static_cast<std::uint16_t>(asked));
        const double waited = millisecondssince(start);
        EXPECT_GE(waited, asked);
        // The lower bound is the promise; the 60 ms above it leave room for the scheduler to wake
        // the process late.
        EXPECT_LT(waited, asked + 60);
    }
}

TEST(WaitMs, SleepsToItsEndInsteadOfWakingEveryMillisecond) {
    // Measures processor time and not elapsed time, since a sleeping process uses next to none
    // during the 400 ms.
    const double before = processorms();
    waitms(400);
    EXPECT_LT(processorms() - before, 1.0);
}

TEST(ErrorLine, BeepsThenWritesTheLine) {
    TestConsole console("");
    errorline("Dir does not exist! Retry...");
    // Compares the raw output, bell character included, because the order of beep and text matters
    // here.
    EXPECT_EQ(console.raw(), "\aDir does not exist! Retry...\n");
}

TEST(DoubleBeep, RingsTwice) {
    TestConsole console("");
    doublebeep();
    EXPECT_EQ(console.bells(), 2);
}

}  // namespace

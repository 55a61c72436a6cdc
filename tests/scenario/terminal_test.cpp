// Tandrel on a pseudo-terminal of its own: raw mode while it runs, and the
// terminal's settings back as they were after every way out.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <thread>
#include <vector>

#include "keys.h"
#include "pty_program.h"

namespace {

using namespace ptytest;

// Starts the program on a pseudo-terminal whose settings were recorded beforehand, waits for the
// menu and for raw mode, then ends or stops it and compares the settings with the recorded ones.
// Each way out pairs an action with a check of the wait status and a text to be found in the
// output. Raw mode has to be seen before the action, since settings that were never changed would
// otherwise pass as restored.
struct WayOut {
    const char* name;
    void (*leave)(PtyProgram&);
    bool (*ended)(int status);
    const char* shown;  // text the way out writes last
};

TEST(Terminal, SettingsComeBackAfterEveryWayOut) {
    termios before = freshsettings();
    ASSERT_TRUE(cooked(before));
    // SIGTERM and SIGHUP must kill the program by the signal itself, while Ctrl+C and SIGINT must
    // both lead to an ordinary exit with status 255. The lambdas capture nothing, so they convert
    // to the plain function pointers of the struct.
    std::vector<WayOut> ways = {
        {"menu key 3", [](PtyProgram& p) { p.send("3"); }, [](int s) { return exitedwith(s, 0); },
         "Thanks for using Tandrel!"},
        {"ESC", [](PtyProgram& p) { p.send(keys::Esc); }, [](int s) { return exitedwith(s, 0); },
         "Thanks for using Tandrel!"},
        {"Ctrl+C", [](PtyProgram& p) { p.send(keys::CtrlC); },
         [](int s) { return exitedwith(s, 255); }, "^C"},
        {"SIGTERM", [](PtyProgram& p) { kill(p.pid(), SIGTERM); },
         [](int s) { return killedby(s, SIGTERM); }, ""},
        {"SIGHUP", [](PtyProgram& p) { kill(p.pid(), SIGHUP); },
         [](int s) { return killedby(s, SIGHUP); }, ""},
        {"SIGINT", [](PtyProgram& p) { kill(p.pid(), SIGINT); },
         [](int s) { return exitedwith(s, 255); }, "^C"},
    };
    for (const WayOut& way : ways) {
        SCOPED_TRACE(way.name);
        PtyProgram program(before);
        ASSERT_TRUE(program.waitfor("Make your choice: ")) << program.output();
        EXPECT_TRUE(program.settingsbecome([](const termios& t) { return !cooked(t); }));
        way.leave(program);
        int status = program.waitstatus();
        EXPECT_TRUE(way.ended(status)) << "wait status " << status;
        EXPECT_NE(program.output().find(way.shown), std::string::npos) << program.output();
        // Read after the wait status is in, so that these are the settings left behind and not
        // those of a program still on its way out.
        termios after = program.settings();
        EXPECT_TRUE(cooked(after));
        EXPECT_TRUE(samesettings(after, before));
    }
}

TEST(Terminal, StopLeavesRawModeAndContinueEntersItAgain) {
    termios before = freshsettings();
    PtyProgram program(before);
    ASSERT_TRUE(program.waitfor("Make your choice: ")) << program.output();
    EXPECT_TRUE(program.settingsbecome([](const termios& t) { return !cooked(t); }));
    kill(program.pid(), SIGTSTP);
    // kill() does not wait for the stop to take effect, so the state is polled. The deadline ends
    // the loop, and the check after it then fails instead of the test hanging.
    auto deadline = Clock::now() + 5s;
    while (program.state() != 'T' && Clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(program.state(), 'T');
    EXPECT_TRUE(samesettings(program.settings(), before));
    kill(program.pid(), SIGCONT);
    EXPECT_TRUE(program.settingsbecome([](const termios& t) { return !cooked(t); }));
    program.send("3");
    EXPECT_TRUE(exitedwith(program.waitstatus(), 0));
    EXPECT_TRUE(samesettings(program.settings(), before));
}

}  // namespace

// Keys typed ahead while a disk is read answer no later disk prompt of a
// paste on a terminal: the user answers "Insert disk n° N" only once the
// prompt is there. On a pipe every key is read as given, so that scripted
// runs can answer prompts before they appear.
#include <memory>

#include "drivetable.h"
#include "paste_support.h"
#include "pty_program.h"

using namespace pastetest;
using namespace ptytest;

namespace {

/// Three ENTERs typed at once at the prompt for disk 1 of a paste of two
/// disks, as a terminal sends them and as a script writes them: the first
/// answers it.
const std::string ThreeEntersTyped = "\r\r\r";
const std::string ThreeEntersScripted = "\n\n\n";

}  // namespace

TEST(PasteTypeAhead, OnATerminalKeysTypedAheadAnswerNoDiskPrompt) {
    TempDir tmp;
    const auto parts = makedisks(tmp, 2, 300);
    tmp.dir("OUT");
    const fs::path table = tmp / "drives.tab";
    writedrivetable(table, {{'C', {tmp.path()}}, {'A', {tmp / "DISK1"}}});
    const termios before = freshsettings();
    PtyProgram program(before, PtyStart{TANDREL_TEST_BIN, tmp.path(), table});
    diskpaste(program, 'A', "MOVIE.MPG", "C:\\OUT");
    ASSERT_TRUE(program.next(diskprompt(1)));
    program.send(ThreeEntersTyped);
    ASSERT_TRUE(program.next(diskprompt(2)));
    // The two ENTERs left over are dropped: nothing answers the prompt
    // (an answer would show "wrong disk" within a second).
    const bool answered =
        program.until([&] { return program.output().find(WrongDisk) != std::string::npos; }, 1s);
    EXPECT_FALSE(answered) << program.output();
    writedrivetable(table, {{'C', {tmp.path()}}, {'A', {tmp / "DISK2"}}});
    program.send("\r");
    ASSERT_TRUE(program.next("Pasting successfully completed!"));
    program.send("\r");
    ASSERT_TRUE(program.next("Make your choice: "));
    program.send("3");
    EXPECT_TRUE(exitedwith(program.waitstatus(), 0));
    EXPECT_EQ(readbytes(tmp / "OUT/MOVIE.MPG"), joined(parts));
}

TEST(PasteTypeAhead, OnAPipeKeysTypedAheadAnswerTheNextPrompts) {
    TempDir tmp;
    const auto parts = makedisks(tmp, 2, 300);
    tmp.dir("OUT");
    Scenario s = Scenario::withDriveC(tmp.path());
    s.drive('A', tmp / "DISK1");
    diskpaste(s, 'A', "MOVIE.MPG", "C:\\OUT");
    s.expect(diskprompt(1));
    s.keys(ThreeEntersScripted);
    for (int answered = 0; answered < 2; ++answered) {
        s.expect(diskprompt(2));
        s.expect(WrongDisk);
    }
    s.expect(diskprompt(2));
    s.drive('A', tmp / "DISK2");
    s.key('\n');
    s.expect("Pasting successfully completed!");
    s.line("");
    menuexit(s);
    EXPECT_EQ(readbytes(tmp / "OUT/MOVIE.MPG"), joined(parts));
}

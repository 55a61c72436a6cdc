// Keys typed ahead of a disk prompt of the cut to disks: on a terminal they
// are dropped, so that the ENTERs pressed while a disk was measured and
// written cannot answer the prompt for the next one before it is swapped; on
// a pipe every key is read as given, as scripted runs expect.
#include <memory>

#include "cut_steps.h"
#include "drivetable.h"
#include "pty_program.h"

using namespace cutsteps;
using namespace ptytest;

namespace {

/// C:\SRC.DAT of 3000 bytes cut to disks of 2000 bytes: 1950 bytes on disk 1,
/// 1050 on disk 2.
constexpr std::int64_t Source = 3000;
constexpr std::int64_t Disk = 2000;
constexpr std::int64_t OnDisk1 = Disk - 50;

/// Where the two extra ENTERs are typed: with the ENTER that answers the
/// capacity question, before the first disk prompt, or with the ENTER that
/// answers the first disk prompt, while disk 1 is measured and its piece
/// copied, before the prompt for disk 2.
struct TypedAhead {
    const char* what;
    int prompt;            ///< the prompt answered with three ENTERs, of `Prompts`
    const char* measured;  ///< what an ENTER at the prompt after it makes the cut write
    int atdisk2;           ///< of the two extra ENTERs, those a pipe gives the prompt for disk 2
};
const char* const Prompts[] = {
    "(1.44 = default =<<ENTER>>): ", "Insert new disk and push <<ENTER>>",
    "Insert new disk and <<ENTER>>"};
const TypedAhead Cases[] = {
    {"with the capacity", 0, "Number of bytes free on drive A: ", 1},
    {"with the first disk", 1, "bytes free on disk drive: ", 2},
};

/// From the main menu through the drive question up to the prompt that is
/// answered with three ENTERs; the prompts before it get one ENTER each.
template <typename Dialogue>
void toprompt(Dialogue& s, const TypedAhead& c) {
    startcut(s, "C:\\SRC.DAT", '1');
    s.expect("Give letter of disk drive: ");
    s.key('A');
    for (int n = 0; n < c.prompt; ++n) {
        s.expect(Prompts[n]);
        s.line("");
    }
    s.expect(Prompts[c.prompt]);
}

/// The cut on a terminal of its own, its drive table in a file it reads at
/// every drive query.
struct TerminalCut {
    TempDir tmp;
    fs::path table = tmp / "drives.tab";
    std::unique_ptr<PtyProgram> program;

    TerminalCut() {
        tmp.patterned("SRC.DAT", Source);
        insert("DISK1");
        program = std::make_unique<PtyProgram>(freshsettings(),
                                               PtyStart{TANDREL_TEST_BIN, tmp.path(), table});
    }
    /// The disk `name` (of 2000 bytes) in drive A.
    void insert(const char* name) {
        writedrivetable(table, {{'C', {tmp.path()}}, {'A', {tmp.dir(name), Disk}}});
    }
    /// The plain output after the first `text` that follows `from`.
    std::string after(std::string_view text, std::size_t from) const {
        const std::string& all = program->output();
        const std::size_t at = all.find(text, from);
        return at == std::string::npos ? std::string() : plaintext(all.substr(at + text.size()));
    }
};

TEST(CutTypeAhead, OnATerminalEnterTypedBeforeADiskPromptDoesNotAnswerIt) {
    for (const TypedAhead& c : Cases) {
        SCOPED_TRACE(c.what);
        TerminalCut r;
        PtyProgram& p = *r.program;
        toprompt(p, c);
        const std::size_t typed = p.output().size();
        p.send("\r\r\r");
        const char* next = Prompts[c.prompt + 1];
        ASSERT_TRUE(p.next(next));
        // Long enough for a typed-ahead ENTER to answer and the disk to be measured.
        p.until([] { return false; }, std::chrono::milliseconds(500));
        EXPECT_EQ(r.after(next, typed).find(c.measured), std::string::npos)
            << "answered by a key typed before the prompt:\n"
            << r.after(next, typed);
        // The user's own ENTERs, each after its prompt, disk 2 swapped in first.
        if (c.prompt == 0) {
            p.send("\r");
            ASSERT_TRUE(p.next(Prompts[2]));
        }
        r.insert("DISK2");
        p.send("\r");
        ASSERT_TRUE(p.next("Successfull end of cutting..."));
        ASSERT_TRUE(p.next("Push <<Enter>>"));
        p.send("\r");
        ASSERT_TRUE(p.next("Make your choice: "));
        p.key('3');
        EXPECT_TRUE(exitedwith(p.waitstatus(), 0));
        EXPECT_EQ(occurrences(plaintext(p.output()), "Insert new disk and"), 2);
        EXPECT_TRUE(readbytes(r.tmp / "DISK1" / "SRC.pr1") ==
                    header(false) + patternbytes(0, OnDisk1));
        EXPECT_TRUE(readbytes(r.tmp / "DISK2" / "SRC.pr2") ==
                    header(true) + patternbytes(OnDisk1, Source - OnDisk1));
    }
}

TEST(CutTypeAhead, OnAPipeEveryEnterAnswersTheNextPrompt) {
    for (const TypedAhead& c : Cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        Scenario s = withsource(tmp, Source);
        s.drive('A', tmp.dir("DISK1"), Disk);
        toprompt(s, c);
        s.keys("\n\n\n");
        // The extra ENTERs answer the next prompts at once: disk 1, full of
        // its own piece, is measured again at the prompt for disk 2.
        for (int n = 0; n < c.atdisk2; ++n) {
            s.expect("Insert new disk and <<ENTER>>");
            s.expect(
                "bytes free on disk drive: 35\n"
                "Please use other disk or remove file(s)!! This one is too full.\n");
        }
        s.expect("Insert new disk and <<ENTER>>");
        s.drive('A', tmp.dir("DISK2"), Disk);
        s.line("");
        s.expect("Successfull end of cutting...");
        endcut(s);
        EXPECT_EQ(occurrences(s.output(), "bytes free on disk drive: 35\n"), c.atdisk2);
        EXPECT_TRUE(readbytes(tmp / "DISK2" / "SRC.pr2") ==
                    header(true) + patternbytes(OnDisk1, Source - OnDisk1));
    }
}

}  // namespace

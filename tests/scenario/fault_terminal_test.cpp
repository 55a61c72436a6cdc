// A cut or a paste ended from outside while it runs on a terminal. SIGTERM
// and SIGHUP kill the program with that signal; Ctrl+C shows "^C" and ends it
// with exit code 255. Every way out gives the terminal its settings back,
// leaves the source untouched and what was complete complete. Nothing is
// tidied up: a piece or a rebuilt file being copied stays as far as it got,
// and a last piece ended that way never says that it ends the series.
#include <csignal>
#include <memory>

#include "cut_steps.h"
#include "drivetable.h"
#include "fault_support.h"
#include "keys.h"
#include "paste_support.h"
#include "pty_program.h"
#include "screen.h"

using namespace faulttest;
using namespace ptytest;

namespace {

/// A source whose pieces take seconds to copy (it takes no room itself):
/// cut into two pieces, the first holds 3 GiB and a byte.
constexpr std::int64_t BigSource = 6LL << 30;
constexpr std::int64_t BigPiece = BigSource / 2 + 1;
/// A copy under way is ended once the file it writes holds this much.
constexpr std::int64_t Grown = 1 << 20;
/// A small source cut to disks of 2000 bytes: 1950 data bytes a disk.
constexpr std::int64_t SmallSource = 3000;
constexpr std::int64_t DiskCapacity = 2000;
constexpr std::int64_t DiskData = DiskCapacity - 50;

/// The test executable on a terminal: C: is the temporary directory (and the
/// working directory), A: its directory DISK1 of 2000 bytes.
struct TerminalRun {
    TempDir tmp;
    termios before = freshsettings();
    std::unique_ptr<PtyProgram> program;

    fs::path table = tmp / "drives.tab";

    void start() {
        insert("DISK1", DiskCapacity);
        program =
            std::make_unique<PtyProgram>(before, PtyStart{TANDREL_TEST_BIN, tmp.path(), table});
    }
    /// The disk `name` of `capacity` bytes (-1: as large as the host's own) in drive A.
    void insert(const char* name, std::int64_t capacity) {
        writedrivetable(table, {{'C', {tmp.path()}}, {'A', {tmp / name, capacity}}});
    }
    /// Waits for `prompt` and answers with `keys`.
    void answer(std::string_view prompt, std::string_view keys) {
        if (program->next(prompt)) {
            program->send(keys);
        }
    }
    /// Cuts `source` to disks in drive A with the default capacity, up to the
    /// prompt for disk 2.
    void cutfirstdisk(std::string_view source) {
        cutsteps::startcut(*program, source, '1');
        answer("Give letter of disk drive: ", "A");
        answer("(1.44 = default =<<ENTER>>): ", "\r");
        answer("Insert new disk and push <<ENTER>>", "\r");
        program->next("Insert new disk and <<ENTER>>");
    }
    /// Waits until `file` holds more than `bytes`.
    void grows(const fs::path& file, std::int64_t bytes) {
        EXPECT_TRUE(program->until([&] { return filesize(file) > bytes; }, 20s))
            << file << " holds " << filesize(file) << " bytes";
    }
    const fs::path& dir() const { return tmp.path(); }
};

/// Where in a cut or a paste the program is ended, and what must be on the
/// disk afterwards.
struct Flow {
    const char* what;
    void (*prepare)(const TempDir& tmp);
    void (*reach)(TerminalRun& r);
    void (*left)(const TempDir& tmp);
    const char* source;  ///< the file that must stay untouched
};

/// Cutting C:\BIG.DAT into 2, ended while piece 1 is copied: BIG.pr1 holds its
/// header and the first part of its data, there is no BIG.pr2.
const Flow CutCopying = {
    "cut, copying piece 1",
    [](const TempDir& tmp) { sparsefile(tmp.path() / "BIG.DAT", BigSource); },
    [](TerminalRun& r) {
        cutsteps::startcut(*r.program, "C:\\BIG.DAT", '3');
        cutsteps::piececount(*r.program, "2");
        r.program->key('y');
        r.program->next("Copying " + std::to_string(BigPiece) + " bytes...");
        r.grows(r.dir() / "BIG.pr1", Grown);
    },
    [](const TempDir& tmp) {
        const fs::path piece = tmp.path() / "BIG.pr1";
        // What it held when the signal was sent stays: the copy writes a
        // megabyte at a time, so that may be the header and one exactly.
        EXPECT_GT(filesize(piece), Grown);
        EXPECT_LT(filesize(piece), 15 + BigPiece) << "the copy was not ended while under way";
        EXPECT_TRUE(readat(piece, 0, 15 + MarkBytes) ==
                    cutsteps::header(false) + patternbytes(0, MarkBytes));
        EXPECT_FALSE(fs::exists(tmp.path() / "BIG.pr2"));
    },
    "BIG.DAT",
};

/// Cutting C:\SRC.DAT to disks, ended at the prompt for disk 2: disk 1
/// holds its complete piece.
const Flow CutAtDiskPrompt = {
    "cut, waiting for disk 2",
    [](const TempDir& tmp) {
        tmp.patterned("SRC.DAT", SmallSource);
        tmp.dir("DISK1");
    },
    [](TerminalRun& r) { r.cutfirstdisk("C:\\SRC.DAT"); },
    [](const TempDir& tmp) {
        EXPECT_TRUE(readbytes(tmp.path() / "DISK1/SRC.pr1") ==
                    cutsteps::header(false) + patternbytes(0, DiskData));
        EXPECT_FALSE(fs::exists(tmp.path() / "SRC.pr2"));
    },
    "SRC.DAT",
};

/// Cutting C:\BIG.DAT to disks, ended while its last piece is copied onto
/// disk 2 (as large as the host's disk): that piece holds its header and the
/// first part of its data, and its header does not say that it is the last.
const Flow CutLastPiece = {
    "cut, copying the last piece",
    [](const TempDir& tmp) {
        sparsefile(tmp.path() / "BIG.DAT", BigSource);
        tmp.dir("DISK1");
        tmp.dir("DISK2");
    },
    [](TerminalRun& r) {
        r.cutfirstdisk("C:\\BIG.DAT");
        r.insert("DISK2", -1);
        r.program->send("\r");
        r.program->next("Copying " + std::to_string(BigSource - DiskData) + " bytes...");
        r.grows(r.dir() / "DISK2/BIG.pr2", Grown);
    },
    [](const TempDir& tmp) {
        EXPECT_TRUE(readbytes(tmp.path() / "DISK1/BIG.pr1") ==
                    cutsteps::header(false) + patternbytes(0, DiskData));
        const fs::path last = tmp.path() / "DISK2/BIG.pr2";
        EXPECT_LT(filesize(last), 15 + BigSource - DiskData) << "the copy was not ended";
        EXPECT_EQ(readat(last, 14, 1), std::string(1, '\0')) << "flagged last, yet short";
        EXPECT_TRUE(readat(last, 0, 15 + MarkBytes - DiskData) ==
                    cutsteps::header(false) + patternbytes(DiskData, MarkBytes - DiskData));
    },
    "BIG.DAT",
};

/// Pasting C:\PIECES\BIG.pr1 (3 GiB of data) into C:\OUT\BIG.DAT, ended while
/// it is copied: the rebuilt file holds the first part of the data.
const Flow PasteCopying = {
    "paste, copying piece 1",
    [](const TempDir& tmp) {
        tmp.dir("PIECES");
        tmp.dir("OUT");
        sparsefile(tmp.path() / "PIECES/BIG.pr1", 15 + BigPiece, cutsteps::header(true));
    },
    [](TerminalRun& r) {
        pastetest::dirpaste(*r.program, "C:\\PIECES", "BIG.DAT", 'n');
        cutsteps::typedir(*r.program, "C:\\OUT");
        r.program->next("Pasting of " + std::to_string(BigPiece) + " bytes in C:\\OUT\\BIG.DAT");
        r.grows(r.dir() / "OUT/BIG.DAT", Grown);
    },
    [](const TempDir& tmp) {
        const fs::path rebuilt = tmp.path() / "OUT/BIG.DAT";
        EXPECT_GT(filesize(rebuilt), Grown);
        EXPECT_LT(filesize(rebuilt), BigPiece) << "the copy was not ended while under way";
        EXPECT_TRUE(readat(rebuilt, 0, MarkBytes) == patternbytes(0, MarkBytes));
    },
    "PIECES/BIG.pr1",
};

/// Pasting from disks into C:\OUT\MOVIE.MPG, ended at the prompt for disk 2:
/// the rebuilt file holds the data of disk 1 and stays (only the abnormal end
/// of the paste deletes it).
const Flow PasteAtDiskPrompt = {
    "paste, waiting for disk 2",
    [](const TempDir& tmp) {
        tmp.dir("OUT");
        tmp.file("DISK1/MOVIE.pr1", pastetest::piece(seededbytes(900), false));
    },
    [](TerminalRun& r) {
        pastetest::diskpaste(*r.program, 'A', "MOVIE.MPG", "C:\\OUT");
        r.answer(pastetest::diskprompt(1), "\r");
        r.program->next(pastetest::diskprompt(2));
    },
    [](const TempDir& tmp) {
        EXPECT_TRUE(readbytes(tmp.path() / "OUT/MOVIE.MPG") == seededbytes(900));
    },
    "DISK1/MOVIE.pr1",
};

/// How the program is ended from outside.
struct Ending {
    const char* what;
    void (*end)(PtyProgram& p);
    bool (*ended)(int status);
    const char* shown;  ///< what the program writes as it goes
};

const Ending Endings[] = {
    {"SIGTERM", [](PtyProgram& p) { kill(p.pid(), SIGTERM); },
     [](int s) { return killedby(s, SIGTERM); }, ""},
    {"SIGHUP", [](PtyProgram& p) { kill(p.pid(), SIGHUP); },
     [](int s) { return killedby(s, SIGHUP); }, ""},
    {"Ctrl+C", [](PtyProgram& p) { p.send(keys::CtrlC); }, [](int s) { return exitedwith(s, 255); },
     "^C\r\n"},
};

/// Runs `flow` up to its point, ends it and checks the terminal and the files.
void endmidway(const Flow& flow, const Ending& ending) {
    SCOPED_TRACE(std::string(flow.what) + ", " + ending.what);
    TerminalRun r;
    flow.prepare(r.tmp);
    const fs::path source = r.dir() / flow.source;
    const FileStamp before = stamp(source);
    r.start();
    flow.reach(r);
    ending.end(*r.program);
    const int status = r.program->waitstatus(20s);
    EXPECT_TRUE(ending.ended(status)) << "wait status " << status;
    EXPECT_NE(r.program->output().find(ending.shown), std::string::npos)
        << plaintext(r.program->output());
    EXPECT_TRUE(samesettings(r.program->settings(), r.before)) << "the terminal stays raw";
    EXPECT_TRUE(stamp(source) == before) << source << " was changed";
    flow.left(r.tmp);
}

TEST(FaultTerminal, SignalsAndCtrlCMidwayLeaveTheSourceAndWhatWasComplete) {
    TempDir probe;
    if (!roomfor(probe.path(), BigSource + (1LL << 30))) {
        GTEST_SKIP() << "a copy that is not stopped would fill the disk";
    }
    for (const Flow* flow :
         {&CutCopying, &CutAtDiskPrompt, &CutLastPiece, &PasteCopying, &PasteAtDiskPrompt}) {
        for (const Ending& ending : Endings) {
            endmidway(*flow, ending);
        }
    }
}

TEST(FaultTerminal, CtrlCAtTheProgressLineLeavesOnlyTheBreakOnScreen) {
    TempDir probe;
    if (!roomfor(probe.path(), BigSource + (1LL << 30))) {
        GTEST_SKIP() << "a copy that is not stopped would fill the disk";
    }
    TerminalRun r;
    CutCopying.prepare(r.tmp);
    r.start();
    CutCopying.reach(r);
    const std::string progress = " of " + std::to_string(BigPiece) + " bytes  ";
    ASSERT_TRUE(r.program->next(progress));
    r.program->send(keys::CtrlC);
    EXPECT_TRUE(exitedwith(r.program->waitstatus(20s), 255));
    EXPECT_TRUE(samesettings(r.program->settings(), r.before));
    CutCopying.left(r.tmp);
    // The break is written where the progress line was, and nothing of
    // that line is left beside it.
    Screen screen;
    screen.feed(r.program->output());
    int breakrow = 0;
    for (int row = 1; row <= 25; ++row) {
        if (screen.row(row).starts_with("^C")) {
            breakrow = row;
        }
    }
    ASSERT_GT(breakrow, 0) << screen.dump();
    EXPECT_EQ(screen.row(breakrow), "^C") << screen.dump();
    EXPECT_EQ(screen.row(breakrow - 1), "Copying " + std::to_string(BigPiece) + " bytes...");
}

TEST(FaultTerminal, CtrlCWhileALineIsTypedEndsAtOnce) {
    TerminalRun r;
    r.start();
    r.answer("Make your choice: ", "1");
    r.answer("Make your choice: ", "2");
    r.answer("Source (<<ENTER>> to escape): ", "C:\\SR");
    r.program->next("C:\\SR");
    r.program->send(keys::CtrlC);
    EXPECT_TRUE(exitedwith(r.program->waitstatus(), 255));
    EXPECT_TRUE(r.program->next("^C\r\n"));
    EXPECT_TRUE(samesettings(r.program->settings(), r.before));
}

/// A stop of the program's own: the run-time error report (exit code = the
/// error number) and the fatal stop of the copier (exit code 0 after ENTER).
TEST(FaultTerminal, ErrorStopsGiveTheTerminalBack) {
    struct Stop {
        const char* what;
        void (*run)(TerminalRun& r);
        int code;
    };
    const Stop stops[] = {
        {"a piece shorter than its header",
         [](TerminalRun& r) {
             r.tmp.file("PIECES/MOVIE.pr1", "0123456789");
             r.start();
             pastetest::dirpaste(*r.program, "C:\\PIECES", "MOVIE.MPG", 'y');
             r.program->next("Runtime error 100 in read of C:\\PIECES\\MOVIE.pr1");
         },
         100},
        {"a source that shrank",
         [](TerminalRun& r) {
             const fs::path source = r.tmp.patterned("SRC.DAT", 1000);
             r.start();
             cutsteps::tooptions(*r.program, "C:\\SRC.DAT");
             fs::resize_file(source, 100);
             r.program->key('3');
             cutsteps::piececount(*r.program, "2");
             r.program->key('y');
             r.answer("FATAL ERROR IN PIECEAPP", "\r");
         },
         0},
    };
    for (const Stop& stop : stops) {
        SCOPED_TRACE(stop.what);
        TerminalRun r;
        stop.run(r);
        EXPECT_TRUE(exitedwith(r.program->waitstatus(), stop.code));
        EXPECT_TRUE(samesettings(r.program->settings(), r.before));
    }
}

}  // namespace

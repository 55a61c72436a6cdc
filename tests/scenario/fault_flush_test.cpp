// A piece written to a removable drive is on the medium before the program
// asks for the next disk: the piece file and the directory that holds its
// entry are both synced before "Insert new disk" for the next disk is
// written. The command line's pieces on a removable drive are on the medium
// before it ends. The program runs with a preload library that notes its
// syncs and its output in the order they happen.
#include <cstdlib>
#include <fstream>
#include <vector>

#include "cut_steps.h"
#include "drivetable.h"
#include "runprogram.h"

using namespace cutsteps;

namespace {

/// The lines of the log, in order.
std::vector<std::string> loglines(const fs::path& log) {
    std::vector<std::string> lines;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

/// The place of the first line at or after `from` that begins with `start`
/// and holds `text`; the number of lines when there is none.
std::size_t findline(const std::vector<std::string>& lines, std::string_view start,
                     std::string_view text, std::size_t from = 0) {
    for (std::size_t i = from; i < lines.size(); ++i) {
        if (lines[i].starts_with(start) && lines[i].find(text) != std::string::npos) {
            return i;
        }
    }
    return lines.size();
}

/// The place of the last line before `end` that is exactly `line`; `end`
/// when there is none.
std::size_t findlast(const std::vector<std::string>& lines, const std::string& line,
                     std::size_t end) {
    for (std::size_t i = end; i-- > 0;) {
        if (lines[i] == line) {
            return i;
        }
    }
    return end;
}

/// The place of the first line at or after `from` that is exactly `line`.
std::size_t findexact(const std::vector<std::string>& lines, const std::string& line,
                      std::size_t from) {
    for (std::size_t i = from; i < lines.size(); ++i) {
        if (lines[i] == line) {
            return i;
        }
    }
    return lines.size();
}

TEST(FaultFlush, EachPieceAndItsDirectoryAreSyncedBeforeTheNextDiskIsAskedFor) {
    TempDir tmp;
    const fs::path log = tmp.path() / "sync.log";
    Scenario s = withsource(tmp, 3000);
    // Children take the test's environment: the preload applies to this one.
    ASSERT_EQ(::setenv("LD_PRELOAD", TANDREL_SYNCSHIM, 1), 0);
    ASSERT_EQ(::setenv("TANDREL_SYNCLOG", log.c_str(), 1), 0);
    ASSERT_EQ(::setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1), 0);
    s.start();
    ::unsetenv("LD_PRELOAD");
    ::unsetenv("TANDREL_SYNCLOG");
    ::unsetenv("ASAN_OPTIONS");
    startcut(s, "C:\\SRC.DAT", '1');
    diskdrive(s, 'A', "");
    for (int n = 1; n <= 3; ++n) {
        s.expect(n == 1 ? "Insert new disk and push <<ENTER>>" : "Insert new disk and <<ENTER>>");
        s.drive('A', tmp.dir("D" + std::to_string(n)), 1100);
        s.line("");
    }
    s.expect("Successfull end of cutting...");
    endcut(s);
    const auto lines = loglines(log);
    ASSERT_LT(findline(lines, "out ", "Successfull end of cutting..."), lines.size())
        << "the log shows the output";
    std::size_t prompt = findline(lines, "out ", "Insert new disk and push <<ENTER>>");
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE("disk " + std::to_string(n));
        const fs::path disk = tmp.path() / ("D" + std::to_string(n));
        const std::size_t next =
            n < 3 ? findline(lines, "out ", "Insert new disk and <<ENTER>>", prompt + 1)
                  : findline(lines, "out ", "Successfull end of cutting...");
        ASSERT_LT(next, lines.size());
        const std::string piece = (disk / ("SRC" + suffix(n))).string();
        const std::size_t written = findlast(lines, "write " + piece, next);
        ASSERT_LT(written, next) << "piece " << n << " written on its disk";
        EXPECT_LT(findexact(lines, "sync " + piece, written), next)
            << "piece " << n << " synced after its last write, before the next disk is asked for";
        EXPECT_LT(findexact(lines, "sync " + disk.string(), prompt), next)
            << "its directory synced before the next disk is asked for";
        prompt = next;
    }
}

/// Runs the test executable with the arguments, noting its syncs in `log`.
ProgramRun runlogged(const std::vector<std::string>& args, const fs::path& workdir,
                     const fs::path& table, const fs::path& log) {
    // Children take the test's environment: the preload applies to this one.
    EXPECT_EQ(::setenv("LD_PRELOAD", TANDREL_SYNCSHIM, 1), 0);
    EXPECT_EQ(::setenv("TANDREL_SYNCLOG", log.c_str(), 1), 0);
    EXPECT_EQ(::setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1), 0);
    const ProgramRun run = runwithdrives(args, workdir, table);
    ::unsetenv("LD_PRELOAD");
    ::unsetenv("TANDREL_SYNCLOG");
    ::unsetenv("ASAN_OPTIONS");
    return run;
}

/// film.bin on C: and two places for its pieces: a stick (A:) and a
/// directory on the host's own disk; the syncs of every run noted in `log`.
struct TwoPlaces {
    TempDir tmp;
    fs::path log = tmp.path() / "sync.log";
    fs::path table = tmp.path() / "drives";
    fs::path stick = tmp.dir("stick");
    fs::path home = tmp.dir("c/out");
    TwoPlaces() {
        tmp.patterned("c/film.bin", 3000);
        writedrivetable(table, {{'C', {tmp.path() / "c"}}, {'A', {stick}}});
    }
    /// Cuts film.bin into 3 pieces in `dir`, with its checksum file.
    void cut(const fs::path& dir) {
        const ProgramRun r =
            runlogged({"cut", "film.bin", "--pieces", "3", "--checksum", "-o", dir.string()},
                      tmp.path() / "c", table, log);
        ASSERT_EQ(r.exitcode, 0) << r.err;
    }
};

TEST(FaultFlush, TheCommandLinesPiecesOnARemovableDriveAreSyncedBeforeItEnds) {
    TwoPlaces places;
    for (const fs::path& dir : {places.stick, places.home}) {
        places.cut(dir);
    }
    const auto lines = loglines(places.log);
    for (const std::string name : {"film.pr1", "film.pr2", "film.pr3", "film.sha256"}) {
        SCOPED_TRACE(name);
        const std::string onstick = (places.stick / name).string();
        const std::size_t written = findlast(lines, "write " + onstick, lines.size());
        ASSERT_LT(written, lines.size()) << "written on the stick";
        EXPECT_LT(findexact(lines, "sync " + onstick, written), lines.size())
            << "synced after its last write";
        if (name != "film.pr3") {
            EXPECT_EQ(findexact(lines, "sync " + (places.home / name).string(), 0), lines.size())
                << "the host's own disk is left to the host";
        }
    }
    EXPECT_LT(findexact(lines, "sync " + places.stick.string(), 0), lines.size())
        << "the directory that holds their entries synced too";
}

TEST(FaultFlush, TheCommandLineFlagsItsLastPieceOnlyOnceItsDataIsDurable) {
    // The last piece's header goes in unflagged; its flag is the last write
    // to it, after a sync of its data, and is synced itself. An interrupted
    // cut can then never leave a short piece that claims to end the series.
    TwoPlaces places;
    for (const fs::path& dir : {places.stick, places.home}) {
        SCOPED_TRACE(dir);
        fs::remove(places.log);
        places.cut(dir);
        const auto lines = loglines(places.log);
        const std::string last = (dir / "film.pr3").string();
        const std::size_t flag = findlast(lines, "write " + last, lines.size());
        ASSERT_LT(flag, lines.size());
        const std::size_t before = findlast(lines, "write " + last, flag);
        ASSERT_LT(before, flag) << "the header is written before the flag";
        EXPECT_LT(findexact(lines, "sync " + last, before), flag) << "the data synced first";
        EXPECT_LT(findexact(lines, "sync " + last, flag), lines.size()) << "and the flag after it";
        EXPECT_EQ(readbytes(dir / "film.pr3")[14], '\1');
    }
}

}  // namespace

// Seeded random key storms over the menu, help, browser, cut and paste
// dialogues of the test executable, whose drives (C: included) are all
// temporary directories. After every key the program must go back to reading
// keys or end, within a time limit; it must end only with one of its own exit
// codes, end with 255 once its input is closed, and touch no file outside its
// drives. A storm that ends the program goes on in a new process. A failure
// names the seed and gives the keys the failing process was sent, with the
// disk changes between them, ready to be cut down to a regression test.
//
// The keys are drawn from the seed alone, but most of them are chosen for the
// question on the screen (a path where a path is asked, a number where a
// number is), so that the storms reach deep into the dialogues; one in four
// is drawn whatever is asked, from all single keys or, now and then, from all
// typed lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "soak_child.h"
#include "soak_world.h"

namespace {

using namespace soak;

/// The exit codes the program ends with of its own accord.
const std::set<int> OwnExitCodes = {0, 2, 3, 4, 5, 100, 101, 150, 152, 255};
/// How long one key may keep the program busy: its longest pause is 2 s, a
/// tone 200 ms.
constexpr auto BusyLimit = 8s;
/// A storm stops drawing keys after this long, whatever its count.
constexpr auto StormLimit = 60s;

/// What a storm does in one step: keys, or a change of the disk in A: (one
/// of three, none, its write protection switched, or the disk in it wiped
/// blank as a fresh one would be).
enum class Act { Keys, DiskIn, DiskOut, Protect, DiskBlank };

struct Token {
    Act act = Act::Keys;
    std::string keys;
    int disk = 0;
};

struct Choice {
    int weight;
    Token token;
};
using Alphabet = std::vector<Choice>;

Choice key(std::string_view keys, int weight = 1) {
    return {weight, {Act::Keys, std::string(keys), 0}};
}
Choice line(std::string_view text, int weight = 1) {
    return {weight, {Act::Keys, std::string(text) + "\n", 0}};
}
/// Lines for each text of `texts`, one weight each.
void lines(Alphabet& into, std::initializer_list<std::string> texts) {
    for (const auto& text : texts) {
        into.push_back(line(text));
    }
}
void diskevents(Alphabet& into, int weight) {
    for (int disk = 0; disk < 3; ++disk) {
        into.push_back({weight, {Act::DiskIn, "", disk}});
    }
    into.push_back({1, {Act::DiskOut, "", 0}});
    into.push_back({1, {Act::Protect, "", 0}});
    into.push_back({1, {Act::DiskBlank, "", 0}});
}

using namespace keys;

/// The keys of every question, and the question they answer: the text that
/// shows it is on the screen.
struct Vocabulary {
    std::vector<std::pair<std::string, Alphabet>> questions;
    Alphabet keys;                // single keys, whatever is asked
    Alphabet lines;               // every typed line
    std::set<std::string> names;  // file names typed, in lower case
};

/// A host path from the program's working directory (C:\SUB) that reads the
/// same in every run: "../../SRC.DAT" is the sentinel beside the drives.
std::string hostpath(std::string_view relative) {
    return "/proc/self/cwd/" + std::string(relative);
}

Alphabet sourcepaths() {
    Alphabet paths = {line("C:\\SRC.DAT", 6), line("C:\\BIG.DAT", 3), line("MID.BIN", 2),
                      line("C:\\RO.DAT", 3)};
    lines(paths, {"..\\SRC.DAT",
                  "C:\\SUB\\MID.BIN",
                  "C:\\TINY.TXT",
                  "C:\\EMPTY.TXT",
                  "C:\\SUB",
                  "C:\\NOPE.DAT",
                  "E:\\OK.pr1",
                  "D:\\BAD.pr1",
                  "A:\\SRC.pr1",
                  "C:\\..\\..\\SRC.DAT",
                  "C:\\PIECES\\SRC.pr1",
                  "X:\\A.DAT",
                  "C:SRC.DAT",
                  "C:/SRC.DAT",
                  "c:\\src.dat",
                  "C:\\SUB\\..\\..\\..\\BIG.DAT",
                  "C:\\" + std::string(90, 'A'),
                  "",
                  hostpath("../../SRC.DAT"),
                  hostpath("MID.BIN"),
                  "../../BIG.DAT",
                  "/tmp/SRC.DAT"});
    return paths;
}

Alphabet dirpaths() {
    Alphabet dirs = {line("C:\\PIECES", 6), line("E:\\", 3), line("C:\\SUB", 2), line("D:\\", 2),
                     line("A:\\", 2)};
    lines(dirs, {"C:\\", "C:\\SUB\\DEEP", "", "C:\\NOWHERE", "..", "\\", "C:\\..\\..", "X:\\",
                 "C:", hostpath("../../PIECES"), "/tmp", "../.."});
    return dirs;
}

Alphabet bignames() {
    Alphabet names = {line("SRC.DAT", 6), line("OK.DAT", 4), line("NEW.DAT", 2)};
    lines(names, {"HALF.DAT", "BAD.DAT", "SHORT.DAT", "", "..\\UP.DAT", "A B.DAT", "SRC.pr1",
                  "SUB\\NEW.DAT"});
    return names;
}

Alphabet sizes() {
    Alphabet numbers = {line("3000", 3), line("2000", 2)};
    lines(numbers, {"500", "100", "1", "0", "-1", "0.5", "2", "10", "", "99999999999", "1-", "3.5",
                    "5000", "12345678901234", "--2"});
    return numbers;
}

Alphabet counts() {
    Alphabet numbers = {line("2", 3), line("3", 3), line("10", 2)};
    lines(numbers, {"99", "100", "1", "0", "-1", "0.5", "1.5", "1.6", "", "-", "2-"});
    return numbers;
}

Alphabet capacities() {
    Alphabet numbers = {line("0.003", 3), line("0.0035", 2)};
    lines(numbers, {"", "-1", "0", "1.44", "0.0000001", "--1", "1-"});
    return numbers;
}

/// The main menu's keys, and shortcuts into the dialogues: what a user who
/// knows them types in one go, to a question the storm then goes on from.
Alphabet menukeys() {
    Alphabet keys = {key("1", 5), key("2", 5), key("0", 2), key("3"),
                     key(Esc),    key("x"),    key(F1),     key(Enter)};
    for (const std::string_view shortcut : {
             "12C:\\SRC.DAT\n",                   // the cut's options
             "12C:\\BIG.DAT\n",                   //
             "12C:\\RO.DAT\n2",                   // the read-only source, continued
             "12C:\\SRC.DAT\n1A0.003\n",          // a cut onto disks of 3 kb in A:
             "12C:\\SRC.DAT\n2\n3000\nn2D:\\\n",  // a cut by size into D:
             "222C:\\PIECES\nSRC.DAT\n",          // a paste from a directory, at its destination
             "222E:\\\nOK.DAT\n",                 //
             "222E:\\\nSHORT.DAT\n",              // a piece shorter than its header
             "222D:\\\nHALF.DAT\n",               // a series without its last piece
             "222D:\\\nBAD.DAT\n",                // a foreign file
             "2\nASRC.DAT\n2C:\\SUB\n",           // a paste from the disks in A:, at the first disk
         }) {
        keys.push_back(key(shortcut));
    }
    return keys;
}

/// Keys that are no answer anywhere, or the wrong one: editing and function
/// keys, an unknown sequence, control characters, a byte above 127, Ctrl+C.
constexpr std::string_view OddKeys[] = {
    Esc,       Up,        Down, Left,       Right,      Home,       "\x1b[F",  PgUp,   PgDn,
    "\x1b[2~", "\x1b[3~", F1,   "\x1b[21~", "\x1b[24~", "\x1b[99~", "\x1b[[A", "\x7f", "\b",
    "\r",      "\r\n",    "\t", " ",        Nul,        "\xe9",     CtrlC,
};

/// Single keys, whatever is asked: the answers of the menus, the letters of
/// the drives, the browser's keys, the odd keys; and the disk changes.
Alphabet everykey() {
    Alphabet keys;
    for (const std::string_view k : {"0", "1", "2", "3", "y", "n", "j", "Y", "N", "J", "\n",
                                     "a", "c", "d", "e", "x", "z", "A", "C", "D", "+", "-"}) {
        keys.push_back(key(k, 2));
    }
    for (const std::string_view k : OddKeys) {
        keys.push_back(key(k));
    }
    diskevents(keys, 1);
    return keys;
}

/// Every short typed line of every question. (A long one typed where single
/// keys are read would only ring the bell for each of its characters.)
Alphabet everyline(const Vocabulary& words) {
    constexpr std::size_t Short = 16;
    Alphabet all;
    for (const auto& [question, alphabet] : words.questions) {
        for (const Choice& choice : alphabet) {
            const std::string& keys = choice.token.keys;
            if (choice.token.act == Act::Keys && keys.size() > 2 && keys.size() <= Short &&
                keys.back() == '\n') {
                all.push_back({1, choice.token});
            }
        }
    }
    return all;
}

/// The file names in typed lines (the last component of each), in lower case.
void remembernames(std::string_view keys, std::set<std::string>& names) {
    std::size_t start = 0;
    for (std::size_t end = keys.find('\n'); end != std::string_view::npos;
         start = end + 1, end = keys.find('\n', start)) {
        const std::string_view text = keys.substr(start, end - start);
        const auto slash = text.find_last_of("\\/");
        const std::string name =
            lower(std::string(slash == std::string_view::npos ? text : text.substr(slash + 1)));
        if (name.find('.') != std::string::npos) {
            names.insert(name);
        }
    }
}

Vocabulary vocabulary() {
    Vocabulary words;
    auto& q = words.questions;
    q.push_back({"3. Exit\n\nMake your choice: ", menukeys()});
    q.push_back({"Hit <<ESC>> to exit help",
                 {key(PgDn, 4), key(PgUp, 2), key(Esc, 2), key("a"), key(Up), key(Enter)}});
    q.push_back({"ESC to cancel\n\nMake your choice: ",
                 {key("1", 4), key("2", 6), key(Esc), key(Enter), key("x")}});
    q.push_back({"Source (<<ENTER>> to escape): ", sourcepaths()});
    q.push_back({"or just <<ENTER>> to escape): ", dirpaths()});
    q.push_back({"files and/or directories in...",
                 {key(Up, 3), key(Down, 4), key(PgUp), key(PgDn), key("+", 4), key("-", 3),
                  key("a"), key("c"), key("d"), key("e"), key("x"), key("C"), key(Enter, 3),
                  key(Esc), key(Left), key(Home)}});
    q.push_back({"temporarily)\nMake your choice: ", {key("2", 3), key("1"), key("x")}});
    q.push_back({"NUMBER of files\nMake your choice: ",
                 {key("1", 2), key("2", 3), key("3", 3), key(Enter), key("x"), key(Up)}});
    q.push_back(
        {"Give letter of disk drive: ",
         {key("A", 4), key("a", 2), key("C"), key("D"), key("E"), key("Z"), key("1"), key(F1)}});
    q.push_back({"(1.44 = default =<<ENTER>>): ", capacities()});
    // A disk cut onto a drive that takes no other disk asks for ever: the
    // user gives up with Ctrl+C.
    Alphabet newdisk = {key(Enter, 4), line("x"), key(CtrlC)};
    diskevents(newdisk, 2);
    q.push_back({"Insert new disk and ", newdisk});
    q.push_back({"3. mb\nMake your choice: ", {key("1", 2), key("2"), key("3"), key("x")}});
    q.push_back({"\nbytes: ", sizes()});
    q.push_back({"\nkb : ", {line("1", 2), line("2", 2), line("0.5"), line("100"), line("")}});
    q.push_back({"\nmb : ", {line("0.002", 2), line("0.001"), line("1"), line("")}});
    q.push_back({"Give number of pieces and <<ENTER>>: ", counts()});
    q.push_back({"(Y/n) ", {key("y", 3), key("n", 3), key("Y"), key("N"), key(Enter), key("x")}});
    q.push_back({"Proceed??? (y/N) (default = NO)",
                 {key("y", 5), key("j"), key("J"), key("n"), key(Enter)}});
    q.push_back({"exists already! Delete now?: ", {key("y", 4), key("n"), key("j")}});
    const Alphabet enter = {key(Enter, 6), line("x"), key(Esc), key("y")};
    for (const char* wait : {"Push <<Enter>>", "Press <<ENTER>>", "Press <<Enter>>",
                             "<<ENTER>> to exit", "Press <ENTER>"}) {
        q.push_back({wait, enter});
    }
    q.push_back({"Your choice: ", {key("2", 4), key("1", 3), key(Enter), key("x")}});
    q.push_back({"Examples: FILENAME.tst or MUSIC.wav or MYMOVIE.mpg", bignames()});
    Alphabet insertdisk = {key(Enter, 3), key(Esc, 4), key("x")};
    diskevents(insertdisk, 2);
    q.push_back({"(<<ESC = STOP>>) in the disk drive and <<ENTER>>", insertdisk});
    words.keys = everykey();
    words.lines = everyline(words);
    for (const auto& [question, alphabet] : words.questions) {
        for (const Choice& choice : alphabet) {
            remembernames(choice.token.keys, words.names);
        }
    }
    return words;
}

/// A draw from the weights of `alphabet`, by plain arithmetic on the
/// generator's output (which the standard fixes), so that a seed gives the
/// same storm everywhere.
const Token& draw(const Alphabet& alphabet, std::mt19937& rng) {
    int total = 0;
    for (const Choice& choice : alphabet) {
        total += choice.weight;
    }
    int at = static_cast<int>(rng() % static_cast<unsigned>(total));
    for (const Choice& choice : alphabet) {
        if (at < choice.weight) {
            return choice.token;
        }
        at -= choice.weight;
    }
    return alphabet.back().token;
}

/// The run-time error number the output reports last; -1 for none.
int reportederror(const std::string& output) {
    const auto at = output.rfind("Runtime error ");
    return at == std::string::npos ? -1 : std::atoi(output.c_str() + at + 14);
}

/// What a storm did, for the report.
struct Tally {
    int keys = 0;  // keys, typed lines and shortcuts sent
    std::size_t bytes = 0;
    int events = 0;  // disk changes
    int processes = 0;
    std::map<int, int> exits;  // exit code -> how often
};

/// Makes the program for one process of a storm, started in `workdir`.
using MakeChild = std::function<std::unique_ptr<Child>(const fs::path& workdir)>;

/// One seed's storm of `count` keys, over as many processes as it takes.
class Storm {
  public:
    Storm(unsigned seed, int count, const MakeChild& make)
        : seed_(seed), count_(count), make_(make), rng_(seed) {}

    /// Runs the storm; the failures name the seed, the process and its keys.
    Tally run() {
        const auto started = Clock::now();
        while (tally_.keys < count_ && Clock::now() - started < StormLimit) {
            if (!process()) {
                break;
            }
        }
        checkprotected();
        return tally_;
    }

  private:
    /// One process: keys until it ends or the storm is over. False after a fault.
    bool process() {
        ++tally_.processes;
        sent_.clear();
        question_ = nullptr;
        scanned_ = 0;
        child_ = make_(world_.workdir);
        child_->drives(table_);
        child_->start();
        Stand stand = child_->settle(BusyLimit);
        if (stand == Stand::Ended) {
            return fault("the program ended before any key");
        }
        const auto started = Clock::now();
        while (stand == Stand::Reading && tally_.keys < count_ &&
               Clock::now() - started < StormLimit) {
            stand = step();
        }
        if (stand == Stand::Busy) {
            return fault("the program neither read a key nor ended within " +
                         std::to_string(std::chrono::milliseconds(BusyLimit).count()) +
                         " ms of the last key");
        }
        if (stand == Stand::Reading) {
            child_->endinput();
            sent_ += "<end of input>";
        }
        const int code = child_->exitcode();
        ++tally_.exits[code];
        if (code < 0) {
            return fault("the program did not end after its input ended");
        }
        return judge(code, stand == Stand::Reading);
    }

    /// One key or disk change, and how the program stands after it.
    Stand step() {
        readquestion();
        const Alphabet& anything = rng_() % 4 == 0 ? words_.lines : words_.keys;
        const Alphabet& alphabet = question_ == nullptr || rng_() % 4 == 0 ? anything : *question_;
        const Token token = draw(alphabet, rng_);
        if (token.act != Act::Keys) {
            changedisk(token);
            return Stand::Reading;
        }
        ++tally_.keys;
        return typekeys(token.keys);
    }

    /// Sends the keys one by one, each once the program reads again: an
    /// escape sequence whole, a typed line a character at a time, so that
    /// the time limit holds for every key.
    Stand typekeys(std::string_view keys) {
        const bool sequence = keys.starts_with(Esc);
        Stand stand = Stand::Reading;
        for (std::size_t at = 0; at < keys.size() && stand == Stand::Reading;) {
            const std::size_t length = sequence ? keys.size() : 1;
            const std::string_view one = keys.substr(at, length);
            at += length;
            tally_.bytes += one.size();
            sent_ += one;
            child_->send(one);
            stand = child_->settle(BusyLimit);
        }
        return stand;
    }

    /// The question shown last in the output that came since the last key.
    void readquestion() {
        const std::string plain = child_->plain();
        constexpr std::size_t Overlap = 80;  // longer than every question's text
        const std::size_t from =
            std::min(plain.size(), scanned_ > Overlap ? scanned_ - Overlap : 0);
        const std::string_view fresh = std::string_view(plain).substr(from);
        std::size_t latest = 0;
        for (const auto& [text, alphabet] : words_.questions) {
            const auto at = fresh.rfind(text);
            if (at != std::string_view::npos && at + text.size() > latest) {
                latest = at + text.size();
                question_ = &alphabet;
            }
        }
        scanned_ = plain.size();
    }

    /// A disk put into A: or taken out, its write protection switched, or
    /// wiped blank.
    void changedisk(const Token& token) {
        checkprotected();
        ++tally_.events;
        if (token.act == Act::DiskIn) {
            disk_ = token.disk;
        } else if (token.act == Act::DiskOut) {
            disk_ = -1;
        } else if (token.act == Act::Protect) {
            protect_ = !protect_;
        } else if (disk_ >= 0 && !protect_) {
            for (const auto& entry : fs::directory_iterator(world_.disks[disk_])) {
                fs::remove_all(entry.path());
            }
        }
        table_.erase('A');
        if (disk_ >= 0) {
            table_['A'] = {world_.disks[disk_], World::DiskCapacity, protect_};
        }
        sent_ += disk_ < 0 ? std::string("<no disk")
                           : "<disk " + std::to_string(disk_ + 1) + (protect_ ? " protected" : "");
        sent_ += token.act == Act::DiskBlank ? " blank>" : ">";
        child_->drives(table_);
        saveprotected();
    }

    /// A write-protected disk in A: must not change.
    void saveprotected() {
        const auto a = table_.find('A');
        protected_.reset();
        if (a != table_.end() && a->second.read_only) {
            protected_ = {a->second.dir, snapshot(a->second.dir)};
        }
    }
    void checkprotected() {
        if (protected_) {
            const std::string diff = difference(protected_->second, snapshot(protected_->first));
            EXPECT_TRUE(diff.empty()) << message("a write-protected disk changed:\n" + diff);
        }
    }

    /// The end of a process: its exit code, its output, the files.
    bool judge(int code, bool inputended) {
        const std::string output = child_->plain();
        bool sound = true;
        if (inputended && code != 255) {
            sound = fault("the program ended with " + std::to_string(code) +
                          " after its input ended, not with 255");
        } else if (!OwnExitCodes.contains(code)) {
            sound = fault("exit code " + std::to_string(code) + " is none of the program's own");
        }
        const int reported = reportederror(output);
        if (reported >= 0 && reported != code) {
            sound = fault("the output reports run-time error " + std::to_string(reported) +
                          " but the exit code is " + std::to_string(code));
        }
        for (const char* sanitizer : {"Sanitizer", "runtime error:"}) {
            if (output.find(sanitizer) != std::string::npos) {
                sound = fault(std::string("a sanitizer reported: ") + sanitizer);
            }
        }
        if (const std::string left = child_->leftover(); !left.empty()) {
            sound = fault(left);
        }
        if (const std::string touched = guard_.check(); !touched.empty()) {
            sound = fault("files were touched:\n" + touched);
        }
        return sound;
    }

    bool fault(const std::string& what) {
        ADD_FAILURE() << message(what);
        return false;
    }

    std::string message(const std::string& what) {
        std::string output = child_ ? child_->plain() : "";
        constexpr std::size_t Shown = 1500;
        if (output.size() > Shown) {
            output = output.substr(output.size() - Shown);
        }
        return what + "\nseed " + std::to_string(seed_) + ", process " +
               std::to_string(tally_.processes) + " of the storm, after " +
               std::to_string(tally_.keys) + " keys in all\nkeys of this process (" +
               "disk changes in <>):\n" + cnotation(sent_) + "\noutput (its end):\n-----\n" +
               output + "\n-----";
    }

    World world_;
    Vocabulary words_ = vocabulary();
    Guard guard_{world_, words_.names};
    DriveTable table_ = world_.table();
    int disk_ = 0;  // the disk in A:, -1 for none
    bool protect_ = false;
    std::optional<std::pair<fs::path, Snapshot>> protected_;

    unsigned seed_;
    int count_;
    const MakeChild& make_;
    std::mt19937 rng_;
    Tally tally_;

    std::unique_ptr<Child> child_;
    std::string sent_;
    const Alphabet* question_ = nullptr;
    std::size_t scanned_ = 0;
};

void report(const char* what, unsigned seed, const Tally& tally, Clock::duration took) {
    std::string exits;
    for (const auto& [code, times] : tally.exits) {
        exits += " " + std::to_string(code) + "x" + std::to_string(times);
    }
    std::printf(
        "[ soak     ] %s seed %u: %d keys or lines (%zu bytes), %d disk changes, %d processes, "
        "exit codes%s, %.1f s\n",
        what, seed, tally.keys, tally.bytes, tally.events, tally.processes, exits.c_str(),
        std::chrono::duration<double>(took).count());
}

/// Runs the storms of `seeds` side by side, since their time goes mostly
/// into the program's tones and pauses, and reports each.
void storms(const char* medium, const std::vector<unsigned>& seeds, int keys,
            const MakeChild& make) {
    std::vector<std::thread> threads;
    for (const unsigned seed : seeds) {
        threads.emplace_back([=, &make] {
            const auto started = Clock::now();
            Storm storm(seed, keys, make);
            const Tally tally = storm.run();
            report(medium, seed, tally, Clock::now() - started);
            EXPECT_GE(tally.keys, keys / 2) << "seed " << seed << ": the storm was cut short";
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
}

/// True where the host shows what a process waits in and which processes a
/// thread started, which is how the storms tell a program waiting for keys.
bool waitsvisible() {
    const auto tid = static_cast<long>(::syscall(SYS_gettid));
    return std::ifstream("/proc/self/syscall").good() &&
           std::ifstream("/proc/self/task/" + std::to_string(tid) + "/children").good();
}

TEST(KeyStorm, OnAPipeEveryKeyIsAnsweredAndNothingOutsideTheDrivesIsTouched) {
    if (!waitsvisible()) {
        GTEST_SKIP() << "/proc shows no system calls or children here";
    }
    storms("pipe", {1, 2, 3, 4, 5, 6}, 250,
           [](const fs::path& workdir) { return std::make_unique<PipeChild>(workdir); });
}

TEST(KeyStorm, OnATerminalTheSettingsComeBackAfterEveryProcess) {
    if (!waitsvisible()) {
        GTEST_SKIP() << "/proc shows no system calls here";
    }
    const termios before = freshsettings();
    storms("terminal", {77}, 200, [&before](const fs::path& workdir) {
        return std::make_unique<PtyChild>(workdir, before);
    });
}

}  // namespace

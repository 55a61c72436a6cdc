// The paste menu and the questions both paste modes share.

#include "paste_support.h"
#include "platform/console/console.h"
#include "screen.h"

using namespace tandrel::platform;

using namespace pastetest;

namespace {

/// The row of the screen that begins with `text`, 0 when there is none.
int rowof(const Screen& screen, std::string_view text) {
    // Rows count from 1, which leaves 0 free to mean that no row matched. The topmost match wins.
    for (int row = 1; row <= 25; ++row) {
        if (screen.row(row).starts_with(text)) {
            return row;
        }
    }
    return 0;
}

}  // namespace

// Enter counts as 1, and any key tried here other than Enter and 1 leads to the directory paste.
// The text between the menu prompt and the warning shows what was echoed: "1" for the disk mode,
// only a line break for the other.
TEST(PasteMenu, KeyChoosesTheModeAndOnlyTheDiskChoiceIsShown) {
    struct Case {
        std::string key;
        bool disks;
    };
    const std::vector<Case> cases = {
        {"\n", true}, {"1", true}, {"2", false}, {"3", false}, {"x", false}, {"\x1b", false},
    };
    for (const auto& c : cases) {
        // The key is traced as its character code, so Enter appears as "key 10" and Esc as "key
        // 27".
        SCOPED_TRACE("key " + std::to_string(c.key[0]));
        TempDir tmp;
        Scenario s = Scenario::withDriveC(tmp.path());
        pastemenukey(s, c.key);
        s.expect(c.disks ? "Give letter of disk drive: "
                         : "Choose way of input of source directory (LOCATION of CUT FILES)");
        const std::string all = s.output();
        // rfind takes the latest prompt in the output, and 13 is the length of "Your choice: ", so
        // `prompt` points at the first character after it.
        const auto prompt = all.rfind("Your choice: ") + 13;
        EXPECT_EQ(all.substr(prompt, all.find("WARNING:", prompt) - prompt),
                  c.disks ? "1\n\n" : "\n");
        // Each mode leaves by its shortest way, an empty file name or Esc, so that no piece files
        // are needed.
        if (c.disks) {
            s.key('A');
            bigname(s, "");
        } else {
            s.expect("Make your choice: ");
            s.keys(Scenario::Esc);
        }
        menuexit(s);
    }
}

TEST(PasteMenu, WarningInRedThenTheNormalColours) {
    TempDir tmp;
    Scenario s = Scenario::withDriveC(tmp.path());
    pastemenukey(s, "1");
    s.expect("Give letter of disk drive: ");
    Screen screen;
    // The colours can only be checked from the raw output, which is replayed on a model of the
    // screen.
    screen.feed(s.rawoutput());
    const int warning = rowof(screen, "WARNING:");
    // An ASSERT and not an EXPECT, because the row numbers below are counted from this one and
    // mean nothing if it is 0.
    ASSERT_GT(warning, 0) << screen.dump();
    EXPECT_EQ(screen.row(warning + 4), "DO NOT TRY TO START AN UNCOMPLETE EXECUTABLE FILE!!");
    for (int row = warning; row <= warning + 4; ++row) {
        EXPECT_EQ(screen.fg(row, 1), Red) << screen.row(row);
    }
    const int prompt = rowof(screen, "Give letter of disk drive:");
    // The red text fills rows `warning` to `warning` + 4, then one row lies between it and the
    // question.
    EXPECT_EQ(prompt, warning + 6);
    EXPECT_NE(screen.fg(prompt, 1), Red);
    s.key('A');
    bigname(s, "");
    menuexit(s);
}

// An empty name must end both modes before any further question: the disk mode may not ask for a
// destination, nor the directory mode for its (Y/n).
TEST(PasteMenu, EmptyBigFileNameLeavesAtOnce) {
    for (const char* mode : {"1", "2"}) {
        SCOPED_TRACE(mode);
        TempDir tmp;
        tmp.dir("PIECES");
        Scenario s = Scenario::withDriveC(tmp.path());
        pastemenukey(s, mode);
        if (mode[0] == '1') {
            s.expect("Give letter of disk drive: ");
            s.key('A');
        } else {
            typedir(s, "C:\\PIECES");
        }
        bigname(s, "");
        s.expect("No name given, exit...");
        menuexit(s);
        EXPECT_EQ(s.output().find("Choose way of input of destination directory"),
                  std::string::npos);
        EXPECT_EQ(s.output().find("(Y/n)"), std::string::npos);
    }
}

TEST(PasteMenu, DestinationIsAskedUntilItExists) {
    TempDir tmp;
    Scenario s = Scenario::withDriveC(tmp.path());
    pastemenukey(s, "1");
    s.expect("Give letter of disk drive: ");
    s.key('A');
    bigname(s, "MOVIE.MPG");
    typedir(s, "C:\\NOWHERE");
    s.expect("Dir does not exist! Retry...");
    s.expect("Choose way of input of destination directory");
    s.expect("The file MOVIE.MPG will be put in it");
    s.expect("Make your choice: ");
    // Esc answers the repeated question, which shows that it leaves the loop after a failed try
    // too.
    s.keys(Scenario::Esc);
    s.expect("No destination given, exit...");
    menuexit(s);
}

// J is accepted as yes besides y, and Enter alone means no, so an existing file is not lost by a
// mere Enter.
TEST(PasteTarget, ExistingRebuiltFileIsKeptOrDeleted) {
    struct Case {
        std::string key;
        bool deleted;
    };
    const std::vector<Case> cases = {{"n", false}, {"\n", false}, {"y", true}, {"J", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("key " + std::to_string(c.key[0]));
        TempDir tmp;
        tmp.file("OUT/MOVIE.MPG", "older file");
        tmp.file("DISK1/MOVIE.pr1", piece("rebuilt", true));
        Scenario s = Scenario::withDriveC(tmp.path());
        s.drive('A', tmp.path() / "DISK1");
        diskpaste(s, 'A', "MOVIE.MPG", "C:\\OUT");
        s.expect("C:\\OUT\\MOVIE.MPG exists already! Delete now?: ");
        s.keys(c.key);
        if (c.deleted) {
            s.expect(diskprompt(1));
            s.key('\n');
            s.expect("Pasting successfully completed!");
            s.line("");
            menuexit(s);
            // The new content has 7 bytes and the old one 10, so an old file that was merely
            // written over would leave a tail and fail here.
            EXPECT_EQ(readbytes(tmp.path() / "OUT/MOVIE.MPG"), "rebuilt");
        } else {
            // Keeping the old file ends the program instead of returning to the menu, and no disk
            // may be asked for before that.
            s.expect("Move first (already existing) C:\\OUT\\MOVIE.MPG!!");
            s.expect("<<ENTER>> to exit program...");
            s.line("");
            EXPECT_EQ(s.exitcode(), 0);
            EXPECT_EQ(s.output().find("Insert disk"), std::string::npos);
            EXPECT_EQ(readbytes(tmp.path() / "OUT/MOVIE.MPG"), "older file");
        }
    }
}

/*
 * Holds the help text as arrays of screen lines and hands them out by page number. Each element is
 * one row that write_page puts on the screen as it stands, so line breaks and blank rows are made
 * here by hand. help_page picks the page from Pages and gives a view of its lines, and write_page
 * uses their number to tell whether the page reaches the bottom row. A page longer than HelpRows
 * would scroll its own top off the screen.
 */
#include "help/helppages.h"

#include <array>

namespace tandrel::help {

namespace {

// When the help opens, showhelp writes this page below four other rows, so its 17 lines end at row
// 21 of 25 and it has room for at most 21 lines. The version is plain text here while the menu
// prints VersionText, so a new version means changing both.
constexpr std::string_view Page1[] = {
    "Tandrel v3.0",
    "************",
    "",
    "1. What?",
    "........",
    "",
    "Tandrel copies a file from a hard disk (or from another source, such as a",
    "CD-ROM or a network share) onto a series of removable disks, when the file",
    "is bigger than the space available on one disk. The drive need not be a",
    "1.44 MB floppy drive: floppy disks of other sizes, removable cartridges,",
    "USB sticks and memory cards serve just as well. On another computer the",
    "disks are then restored into the original file.",
    "",
    "Tandrel can also split a file into a number of pieces in one directory and",
    "join them again there, for instance to carry a big file on ordinary",
    "diskettes a few pieces at a time, or to split an e-mail attachment that is",
    "too big to be sent in one go.",
};

// Options 1 and 2 are the keys '1' and '2' in menu_choice, so renumbering the menu means rewriting
// these lines too. The 21 lines leave four rows of a cleared screen free.
constexpr std::string_view Page2[] = {
    "2. How?",
    ".......",
    "",
    "The same program runs on both computers.",
    "",
    "A) CUT",
    "On the first computer choose option 1, Cut, and then one of three ways:",
    "  - onto diskettes or other removable disks, one piece on each disk;",
    "  - into one directory, by a maximum size for each piece;",
    "  - into one directory, by a number of pieces.",
    "Tandrel asks for what each way needs; for disks, the file to cut and the",
    "letter of the drive. It works out the least number of disks needed and",
    "puts on every disk one file with a special header that Paste recognises.",
    "",
    "B) PASTE",
    "On the second computer choose option 2, Paste, and tell whether the pieces",
    "are on several disks or in one directory. From disks: insert the first",
    "disk, then the second and so on; after the last disk the process stops by",
    "itself and the whole file has been rebuilt. From a directory: name the",
    "directory of the pieces and the name of the big file, and all the pieces",
    "are joined in one go.",
};

// Fills the whole screen: no empty line after its underline.
constexpr std::string_view Page3[] = {
    "3. Advantages?",
    "..............",
    "* It works on every Linux system and on the other systems of its family.",
    "  The pieces are ordinary files with a small header, so the computer at",
    "  the other end needs no backup and restore tool of a matching version:",
    "  what one version of such a tool has saved, another version often cannot",
    "  read back.",
    "* A file and directory browser is built in, so that no path needs to be",
    "  typed by hand.",
    "* The program is small and needs neither a mouse nor a graphical desktop,",
    "  so it still helps on a bare rescue system when the desktop of the",
    "  computer no longer starts.",
    "* It can be run from a removable disk, needs no installation and stays in",
    "  its menu until you choose Exit.",
    "* No special drive is needed: any drive that the system can mount will do.",
    "* Any file can be handled, compressed files too: a 2.5 MB file fits on two",
    "  1.44 MB diskettes.",
    "* Partly filled disks can be used. The free space on each disk is found",
    "  automatically, and nothing is overwritten without asking you first.",
    "* All 26 drive letters are supported.",
    "* The pieces of one file can be gathered in a single directory and joined",
    "  there, with no disks involved at all.",
    "* Every piece starts with a header that tells Paste that it belongs to",
    "  Tandrel and whether it is the last one, so a foreign file or a missing",
    "  piece stops the paste instead of spoiling the rebuilt file.",
};

// An escaped quote takes two characters in the source but one on the screen, so the line with the
// long name is narrower than it looks when measured against HelpColumns. The alias in the example
// drops the spaces, keeps the first six letters, adds ~1 and is written in capitals.
constexpr std::string_view Page4[] = {
    "4. Disadvantages?",
    ".................",
    "",
    "* Tandrel works with short names: 8 characters, a dot and 3 more. The",
    "  browser shows every longer name by its short alias (a name such as",
    "  \"My Holiday Video.mp4\" appears as MYHOLI~1.MP4), and a typed path may",
    "  give the real name or its alias. Only the first 79 characters of a path",
    "  are used, however: for a file deep down in a tree of directories choose",
    "  it with the browser, whose short names keep the path short, or move the",
    "  file nearer to the root first.",
    "",
    "",
    "5. Notes",
    "........",
    "",
    "* To interrupt a cut press CTRL+C; to interrupt a paste from disks press",
    "  ESC when the next disk is asked for.",
    "* The maximum number of disks or pieces for one file is 99.",
    "",
};

// The exit code asked for here is the one given to program_halt, for example 0 after the farewell
// or 4 when the question of proceedyn is not answered with yes.
constexpr std::string_view Page5[] = {
    "6. Questions?",
    ".............",
    "",
    "Questions about Tandrel, problems met while using it and ideas to make it",
    "better are welcome on the issue tracker of the project, where the source",
    "of the program is kept as well.",
    "",
    "When you report a problem, please tell:",
    "* what you did, step by step, and the texts the program wrote;",
    "* the exit code the program ended with (echo $? right after it ends);",
    "* the size of the file and the kind of disks or directory you used.",
};

// PgDn on this last page draws it once more and leaves the help.
constexpr std::string_view Page6[] = {
    "7. Final words",
    "..............",
    "",
    "You use Tandrel at your own risk: its makers accept no responsibility for",
    "any harm or loss caused directly or indirectly by the program. Using the",
    "program means that you accept this.",
    "",
    "The program has been tested a lot, with big and small files, on disks and",
    "in directories.",
    "",
    "Thank you for choosing Tandrel, and may all your pieces come together!",
};

// The order of the entries is the page order. The arrays differ in length, so each entry is a span
// over static data. Adding a page means raising HelpPageCount as well: a seventh entry alone does
// not compile, and a higher count alone leaves an empty span, which shows as a blank page.
constexpr std::array<std::span<const std::string_view>, HelpPageCount> Pages = {
    Page1, Page2, Page3, Page4, Page5, Page6,
};

}  // namespace

// Pages count from 1 and the array from 0, so page 3 reads entry 2. Page 0 turns into a huge index
// and page 7 into index 6; `at` throws std::out_of_range for both. The span stays valid for the
// whole run.
std::span<const std::string_view> help_page(int page) {
    return Pages.at(static_cast<std::size_t>(page - 1));
}

}  // namespace tandrel::help

/*
 * Holds the fixed texts behind --help and --version. Both functions build a fresh string that ends
 * in a newline and leave the printing to the caller. The help is written by hand: its ranges,
 * defaults and exit codes are not derived from the code that enforces them, whereas the version
 * line takes its number from ProgramVersion.
 */
#include "cli/usage.h"

namespace tandrel::cli {

// Returns one string that the compiler joins from adjacent literals. Nothing is put between them,
// so each line has to carry its own \n; without it, two lines of the help would run together. An
// option appears both in the synopsis at the top, by name or under [OPTION], and in the list
// below, so a change to one usually means a change to the other.
std::string usage_text() {
    // Descriptions in the option list start after 17 characters, and their continuation lines are
    // indented by 17 spaces to match. The longest lines are 79 characters, which keeps them from
    // wrapping on an 80-column screen. The exit codes near the end are plain digits, while the
    // verify commands return named constants such as ExitUnchecked and ExitRepairable, so
    // renumbering those constants means editing this text by hand.
    return "Usage:\n"
           "  tandrel              the dialogue: menus on an 80x25 screen\n"
           "  tandrel cut FILE (--size SIZE | --pieces N) [--parity M] [OPTION]...\n"
           "  tandrel cut FILE (--fill DIR... | --disks) [--parity M] [OPTION]...\n"
           "  tandrel cut - --name NAME (--size SIZE | --fill DIR... | --disks)\n"
           "  tandrel paste PIECE [--from DIR...] [-o OUTPUT|-] [-f] [-v]\n"
           "  tandrel paste NAME --disks -o OUTPUT [-f]\n"
           "  tandrel list PIECE\n"
           "  tandrel verify PIECE\n"
           "  tandrel repair PIECE\n"
           "  tandrel --help | --version\n"
           "\n"
           "Cut FILE into the pieces NAME.pr1 ... NAME.pr9, NAME.p10 ... NAME.p99 (NAME is\n"
           "FILE's name without its last extension), paste them back, list or verify them,\n"
           "repair them from their recovery pieces NAME.pa1 ... NAME.pa9.\n"
           "PIECE is any piece of a series, or its name without a suffix. FILE - is\n"
           "standard input, read once: --name NAME names its pieces.\n"
           "\n"
           "  --size SIZE    data bytes a piece; K M G T: powers of 1024, KB MB GB TB:\n"
           "                 powers of 1000; fat32, cd, dvd, bd: the largest piece file\n"
           "                 of FAT32 (4 GiB - 1), a CD (700 MB), a DVD (4.7 GB), a\n"
           "                 Blu-ray disc (25 GB)\n"

           "  --pieces N     cut into N pieces (2 to 99), as the dialogue's cut by number\n"
           "  --fill DIR...  cut: one piece in each directory, in order, as large as its\n"
           "                 medium takes; recovery pieces in the directories after them\n"
           "  --disks        cut: one piece on each disk newly mounted under /media, /mnt\n"
           "                 or /run/media once it is asked for; paste: read such disks\n"
           "                 in any order, saying which are still missing\n"
           "  --name NAME    cut -: the name of standard input's pieces\n"
           "  --from DIR...  paste: the pieces are in these directories, in any order\n"
           "  --parity M     cut: also write M recovery pieces (1 to 9): any M pieces lost\n"
           "                 or damaged are rebuilt by paste and repair\n"
           "  -o DIR         cut: the directory of the pieces (default: the current one)\n"
           "  -o OUTPUT      paste: the rebuilt file, - for standard output\n"
           "  --no-checksum  cut: leave out NAME.sha256, written beside the pieces for\n"
           "                 sha256sum -c unless this is given (--checksum: the default)\n"
           "  -f             cut: replace an existing series once the new one is complete;\n"
           "                 paste: replace an existing OUTPUT\n"
           "  -v             name each piece as it is made or read\n"
           "  --help         print this help and exit\n"
           "  --version      print the version and exit\n"
           "\n"
           "paste needs -o unless NAME.sha256 or a recovery piece names the original file.\n"
           "Ctrl+C while --disks waits for a disk leaves the disks done as they are.\n"
           "list and verify exit 0 only for a complete, sound series (verify: matching\n"
           "checksums too).\n"
           "With recovery pieces, verify and paste check every block by the manifest, and\n"
           "paste rebuilds what is missing or damaged; repair rebuilds the pieces in place.\n"
           "Without NAME.sha256 or recovery pieces, paste and verify say that nothing\n"
           "checks the data.\n"
           "Exit status: 0 success, 1 failure, 2 wrong usage; verify: 3 sound headers but\n"
           "no NAME.sha256 to check the data, 4 damaged but repairable.\n";
}

// Starts from a std::string because + cannot join two plain C strings; the rest is then appended
// to it.
std::string version_text() {
    return std::string("tandrel ") + ProgramVersion + "\n";
}

}  // namespace tandrel::cli

// A paste checks every piece against the digests listed beside it, in the
// checksum file NAME.sha256 or in the manifest of a recovery piece
// NAME.pa1, in the directory of the pieces or on the disk with each piece: a
// damaged piece is named and the paste ends abnormally instead of claiming
// success. The dialogue writes no file but the rebuilt one.
#include <set>

#include "../unit/recoveryseriesfixture.h"
#include "paste_support.h"

using namespace pastetest;

namespace {

/// Where the dialogue reads the pieces from.
enum class Mode { Directory, Disks };
/// What lists the pieces' digests.
enum class Lists { ChecksumFile, ChecksumFileCrLf, RecoveryPiece };

const char* nameof(Mode mode) {
    return mode == Mode::Directory ? "directory" : "disks";
}

const char* nameof(Lists lists) {
    switch (lists) {
        case Lists::ChecksumFile:
            return "checksum file";
        case Lists::ChecksumFileCrLf:
            return "checksum file with CR LF";
        case Lists::RecoveryPiece:
            return "recovery piece";
    }
    return "";
}

/// The file names of the pieces of "film" and of the file that lists them.
std::string piecename(int n) {
    return "film" + suffix(n);
}

/// A series of three pieces of 2000 data bytes named film, with its list,
/// made in a directory of its own; `listed` pieces are in a checksum file.
struct Series {
    recoveryfixture::SeriesOnDisk made;
    std::string list;  ///< the name of the file that lists the digests

    Series(Lists lists, int listed = 3) {
        if (lists == Lists::RecoveryPiece) {
            recoveryfixture::write_series(made, {2000, 2000, 2000}, 1);
            list = "film.pa1";
            return;
        }
        made.original = seededbytes(6000, 5);
        const std::string eol = lists == Lists::ChecksumFileCrLf ? "\r\n" : "\n";
        std::string text = "# name: film.mkv" + eol;
        for (int n = 1; n <= 3; ++n) {
            const std::string bytes = piece(made.original.substr((n - 1) * 2000, 2000), n == 3);
            writebytes(made.data_path(n), bytes);
            if (n <= listed) {
                text += recoveryfixture::sha256_hex(bytes) + "  " + piecename(n) + eol;
            }
        }
        list = "film.sha256";
        writebytes(made.dir / list, text);
    }
};

/// The scenario's C: with the series laid out for `mode`: all of it in
/// C:\SRC, or piece n with the list on disk DISKn; C:\OUT for the big file.
void layout(const TempDir& tmp, const Series& series, Mode mode) {
    tmp.dir("OUT");
    for (int n = 1; n <= 3; ++n) {
        const fs::path dir = tmp.dir(mode == Mode::Directory ? "SRC" : "DISK" + std::to_string(n));
        fs::copy_file(series.made.data_path(n), dir / piecename(n));
        if (mode == Mode::Disks || n == 1) {
            fs::copy_file(series.made.dir / series.list, dir / series.list);
        }
    }
}

/// Where piece n lies for `mode`, on the host and as the dialogue names it.
fs::path hostpiece(const TempDir& tmp, Mode mode, int n) {
    return tmp / (mode == Mode::Directory ? "SRC" : "DISK" + std::to_string(n)) / piecename(n);
}

std::string dospiece(Mode mode, std::string_view name) {
    return (mode == Mode::Directory ? "C:\\SRC\\" : "A:\\") + std::string(name);
}

/// Starts the paste of film.mkv into C:\OUT.
void startpaste(Scenario& s, Mode mode) {
    if (mode == Mode::Directory) {
        dirpaste(s, "C:\\SRC", "film.mkv", 'n');
        typedir(s, "C:\\OUT");
    } else {
        diskpaste(s, 'A', "film.mkv", "C:\\OUT");
    }
}

/// Answers the prompt for disk n (with disk n in the drive) in a disk paste.
void reach(Scenario& s, const TempDir& tmp, Mode mode, int n) {
    if (mode == Mode::Disks) {
        s.expect(diskprompt(n));
        s.drive('A', tmp / ("DISK" + std::to_string(n)));
        s.key('\n');
    }
}

/// Every file below `dir`, by its path relative to it.
std::set<std::string> filesbelow(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        names.insert(fs::relative(entry.path(), dir).string());
    }
    return names;
}

const Mode Modes[] = {Mode::Directory, Mode::Disks};
const Lists AllLists[] = {Lists::ChecksumFile, Lists::ChecksumFileCrLf, Lists::RecoveryPiece};
/// One list of each kind: how a list's lines end matters only to reading it.
const Lists ListKinds[] = {Lists::ChecksumFile, Lists::RecoveryPiece};

}  // namespace

TEST(PasteChecksum, SoundPiecesArePastedAsWithoutLists) {
    for (const Mode mode : Modes) {
        for (const Lists lists : AllLists) {
            SCOPED_TRACE(std::string(nameof(mode)) + ", " + nameof(lists));
            const Series series(lists);
            TempDir tmp;
            layout(tmp, series, mode);
            std::set<std::string> before = filesbelow(tmp.path());
            Scenario s = Scenario::withDriveC(tmp.path());
            startpaste(s, mode);
            for (int n = 1; n <= 3; ++n) {
                reach(s, tmp, mode, n);
                s.expect("Pasting of 2000 bytes in C:\\OUT\\film.mkv ...\n");
            }
            s.expect("Pasting successfully completed!");
            s.line("");
            menuexit(s);
            EXPECT_EQ(s.output().find("Warning"), std::string::npos);
            EXPECT_TRUE(readbytes(tmp / "OUT/film.mkv") == series.made.original);
            before.insert("OUT/film.mkv");
            EXPECT_EQ(filesbelow(tmp.path()), before);
        }
    }
}

TEST(PasteChecksum, DamagedPieceIsNamedAndTheRebuiltFileDeleted) {
    struct Damage {
        const char* what;
        int piece;
        std::int64_t pasted;  ///< the data bytes announced for it
        void (*spoil)(const fs::path& piece);
    };
    const Damage damages[] = {
        {"a byte of piece 2 changed", 2, 2000,
         [](const fs::path& p) { recoveryfixture::overwrite(p, 15 + 700, 1, '\x5a'); }},
        {"piece 2 1000 bytes short", 2, 1000,
         [](const fs::path& p) { fs::resize_file(p, 15 + 1000); }},
        {"a byte of piece 1 changed", 1, 2000,
         [](const fs::path& p) { recoveryfixture::overwrite(p, 15, 1, '\x5a'); }},
        {"the last byte of the last piece changed", 3, 2000,
         [](const fs::path& p) { recoveryfixture::overwrite(p, 15 + 1999, 1, '\x5a'); }},
    };
    for (const Mode mode : Modes) {
        for (const Lists lists : ListKinds) {
            for (const Damage& damage : damages) {
                SCOPED_TRACE(std::string(nameof(mode)) + ", " + nameof(lists) + ", " + damage.what);
                const Series series(lists);
                TempDir tmp;
                layout(tmp, series, mode);
                damage.spoil(hostpiece(tmp, mode, damage.piece));
                std::set<std::string> before = filesbelow(tmp.path());
                Scenario s = Scenario::withDriveC(tmp.path());
                startpaste(s, mode);
                for (int n = 1; n <= damage.piece; ++n) {
                    reach(s, tmp, mode, n);
                    const std::int64_t bytes = n == damage.piece ? damage.pasted : 2000;
                    s.expect("Pasting of " + std::to_string(bytes) +
                             " bytes in C:\\OUT\\film.mkv ...\n");
                }
                s.expect("Fatal error: " + dospiece(mode, piecename(damage.piece)) +
                         " is damaged!\n"
                         "Its checksum is not the one in " +
                         dospiece(mode, series.list) +
                         "...\n"
                         "Process will be terminated!\n"
                         "Press <<Enter>>\n");
                s.line("");
                abnormalend(s, "C:\\OUT\\film.mkv");
                EXPECT_EQ(s.output().find("Pasting successfully completed!"), std::string::npos);
                EXPECT_EQ(filesbelow(tmp.path()), before);
            }
        }
    }
}

TEST(PasteChecksum, PieceItsChecksumFileLacksIsRefused) {
    for (const Mode mode : Modes) {
        SCOPED_TRACE(nameof(mode));
        const Series series(Lists::ChecksumFile, 2);
        TempDir tmp;
        layout(tmp, series, mode);
        Scenario s = Scenario::withDriveC(tmp.path());
        startpaste(s, mode);
        for (int n = 1; n <= 3; ++n) {
            reach(s, tmp, mode, n);
        }
        s.expect("Fatal error: " + dospiece(mode, "film.pr3") + " is not in its checksum file!\n" +
                 dospiece(mode, "film.sha256") + " does not list it...\n");
        s.expect("Press <<Enter>>");
        s.line("");
        abnormalend(s, "C:\\OUT\\film.mkv");
    }
}

TEST(PasteChecksum, ListThatCannotBeUsedIsNamedAndThePiecesArePasted) {
    struct Case {
        const char* what;
        Lists lists;
        void (*spoil)(const fs::path& dir);
        std::string warning;  ///< after "Warning: " and the place of the pieces
    };
    const Case cases[] = {
        {"not a checksum file", Lists::ChecksumFile,
         [](const fs::path& dir) { writebytes(dir / "film.sha256", "these are not checksums\n"); },
         "film.sha256 is no checksum file"},
        {"a recovery piece cut short", Lists::RecoveryPiece,
         [](const fs::path& dir) { fs::resize_file(dir / "film.pa1", 100); },
         "no recovery piece of C:\\SRC\\film is sound"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Series series(c.lists);
        TempDir tmp;
        layout(tmp, series, Mode::Directory);
        c.spoil(tmp / "SRC");
        Scenario s = Scenario::withDriveC(tmp.path());
        startpaste(s, Mode::Directory);
        const std::string place = c.lists == Lists::ChecksumFile ? "C:\\SRC\\" : "";
        s.expect("Warning: " + place + c.warning + ": the pieces are not checked by it!\n" +
                 "Pasting of 2000 bytes in C:\\OUT\\film.mkv ...\n");
        s.expect("Pasting successfully completed!");
        s.line("");
        menuexit(s);
        EXPECT_TRUE(readbytes(tmp / "OUT/film.mkv") == series.made.original);
    }
}

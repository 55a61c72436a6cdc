/*
 * Carries one piece from its file into the rebuilt file. With the path in state.piecepath,
 * readheader fills a PieceEntry and PieceHeader, load_lists gathers the digests stored beside that
 * piece, and pastepiece appends the data and compares digests. The same PieceEntry passes through
 * all three, so the later two need an Accepted verdict first. Failed file operations end the
 * program, while other refusals come back as a verdict or a PieceCheck.
 */
#include "paste/pasteread.h"

#include <memory>

#include "dialogue/dialogue.h"
#include "dialogue/halt.h"
#include "paste/rebuiltfile.h"
#include "pieces/cutplan.h"
#include "pieces/hashworker.h"
#include "pieces/pieceapp.h"
#include "pieces/pieceopen.h"
#include "pieces/piecesuffix.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/program/program.h"
#include "util/pathtext.h"
#include "util/sourceparts.h"
#include "util/typedpath.h"

namespace tandrel::paste {

using namespace tandrel::dialogue;
using namespace tandrel::pieces;
using namespace tandrel::util;
using namespace tandrel::platform;

namespace {

/// The DOS error of a record that is shorter than asked for.
constexpr int ShortRead = 100;

/// The DOS path of the list at the host path `from`, in `place`.
std::string listname(std::string_view place, const std::string& from) {
    return std::string(place) + last_component(from);
}

/// The warning for a list that is there but cannot be used.
void unusable(std::string_view what) {
    errorline("Warning: " + std::string(what) + ": the pieces are not checked by it!");
}

}  // namespace

std::string piece_path(std::string_view place, int n) {
    // The suffix rule ends at the last piece number; a longer series only
    // needs a text to report.
    const std::string suffix = n <= MaxPieces ? piecesuffix(n) : ".p" + numstr(n);
    std::string path = std::string(place) + SourceName + suffix;
    return path.substr(0, PathLimit);
}

PieceEntry find_piece(std::string_view path, int n) {
    // A number past MaxPieces becomes a path error without a lookup, so a file that happens to be
    // named .p100 is not taken for a piece.
    const HostPath host = n <= MaxPieces ? dos_stored_path(path) : HostPath{ErrPathNotFound, {}};
    if (host.error != 0) {
        PieceEntry missing;
        missing.number = n;
        missing.path = std::string(path);
        return missing;
    }
    return read_piece(host.path, last_component(host.path), n);
}

PieceVerdict readheader(PasteState& state, int n, PieceEntry& piece) {
    piece = find_piece(state.piecepath, n);
    // A file too short for a header halts here with error 100. A truncated piece that still holds
    // its whole header goes on to the switch and comes back as Missing, with PieceHeader left as
    // it was.
    if (piece.present() && piece.file_size < HeaderBytes &&
        (piece.state == PieceState::Truncated || piece.state == PieceState::Foreign)) {
        halt_on({0, Operation::Read, state.piecepath.str(), ShortRead});
    }
    switch (piece.state) {
        case PieceState::Sound:
            PieceHeader = piece.header;
            return PieceVerdict::Accepted;
        case PieceState::Foreign:
            PieceHeader = piece.header;
            return PieceVerdict::Foreign;
        case PieceState::Missing:
        case PieceState::Unreadable:
        case PieceState::NotRegular:
        case PieceState::Truncated:
            break;
    }
    return PieceVerdict::Missing;
}

PieceLists load_lists(std::string_view place, const PieceEntry& piece) {
    // The lists are named after the pieces as their directory stores them.
    const std::string name = piece.name;
    // The suffix is cut off by length alone, which works because piece suffixes are equally long:
    // MOVIE.pr7 gives MOVIE.
    const std::string base = name.substr(0, name.size() - piecesuffix(1).size());
    PieceLists lists{load_listed_sums(directory_of(piece.path), base), std::string(place)};
    const LoadedSums& file = lists.sums.checksums;
    // None means there is no checksum file, which deserves no warning.
    if (file.state != SumsState::None && file.state != SumsState::Loaded) {
        unusable(listname(place, file.path) + " is no checksum file");
    }
    if (lists.sums.manifest_state == ManifestState::NoneSound) {
        unusable("no recovery piece of " + std::string(place) + base + " is sound");
    }
    return lists;
}

PieceCheck pastepiece(PasteState& state, const PieceEntry& piece, const PieceLists& lists) {
    ReopenedPiece opened = reopen_piece(piece);
    if (opened.state == Reopen::Failed) {
        halt_on({opened.error, Operation::Open, state.piecepath.str()});
    }
    // Checked before hold_rebuilt, so a first piece that changed leaves no rebuilt file behind.
    if (opened.state == Reopen::Changed) {
        return {PieceOutcome::Changed, {}};
    }
    hold_rebuilt(state);
    if (is_rebuilt(state, opened.info)) {
        return {PieceOutcome::TheBigFile, {}};
    }
    con_write("Pasting of ");
    con_writenum(piece.file_size - HeaderSize);
    con_write(" bytes in ");
    con_write(state.rebuiltpath);
    con_writeln(" ...");
    const std::vector<PieceListing> listings = lists.sums.listings(piece.number, piece.name);
    // Stays null when no list covers the piece. Declared after opened, it is destroyed first, so
    // the file handle it was given outlives it.
    std::unique_ptr<HashWorker> hash;
    if (!listings.empty()) {
        // The whole piece file, its header too, as sha256sum reads it.
        hash = std::make_unique<HashWorker>(std::vector<HashList>{
            {{"", opened.file.get(), state.piecepath.str(), 0, piece.file_size}}});
    }
    // For a 15-byte header and a 1015-byte piece the range is 16 to 1015, counted from 1: the 1000
    // bytes announced above.
    const PieceAppResult result =
        pieceapp_into(*opened.file, state.piecepath, HeaderSize + 1, piece.file_size,
                      *state.rebuilt.file, state.rebuiltpath, con_status);
    if (result.end == AppendEnd::BeyondSource) {
        pieceapp_stop();
    }
    check(result.fault);
    if (!hash) {
        return {PieceOutcome::Pasted, {}};
    }
    const HashResult& digest = hash->wait(0);
    check(digest.fault);
    // Every list must agree, and the first that does not is the one reported. The data is already
    // appended by now, so NotListed and Damaged leave it in the rebuilt file.
    for (const PieceListing& listing : listings) {
        const std::string list = listname(lists.place, listing.from);
        if (listing.hex.empty()) {
            return {PieceOutcome::NotListed, list};
        }
        // A file that ended early fails even if the digest of its shorter content were to match.
        if (digest.ended_early || digest.hex != listing.hex) {
            return {PieceOutcome::Damaged, list};
        }
    }
    return {PieceOutcome::Pasted, {}};
}

}  // namespace tandrel::paste

#pragma once
// The one cut plan: how many pieces of which sizes a cut makes, and the
// checks every cut passes before it writes anything: the 99 pieces, the
// largest file the destination holds, no piece being the source, and the
// free space with every header counted. The dialogue and the command line
// each word a refusal in their own texts.

#include <cstdint>
#include <string>
#include <vector>

#include "pieces/pieceheader.h"
#include "platform/files/files.h"

namespace tandrel::pieces {

/// Bytes of a piece header: every piece file is this much larger than its data.
inline constexpr std::int64_t HeaderBytes = sizeof(PieceHeaderRecord);
/// Bytes a cut to disks leaves free on every disk: a disk takes a piece only
/// when it has more than this free, and the piece fills the rest.
inline constexpr std::int64_t DiskReserve = 50;

/// How a cut into one directory lays out the source.
struct CutLayout {
    std::int64_t size = 0;        ///< bytes of the source
    std::int64_t piece_size = 0;  ///< data bytes of every piece but the last
    std::int64_t count = 0;       ///< pieces
};

/// How many pieces a source of `source_size` bytes makes in pieces of
/// `piece_size` data bytes (at least 1): the quotient rounded up.
std::int64_t piece_count(std::int64_t source_size, std::int64_t piece_size);
/// The piece size of a cut into `count` pieces: source_size div count + 1, so
/// that the pieces never number more than `count` (and fewer for a source of
/// no more than count * (count - 1) bytes).
std::int64_t size_for_count(std::int64_t source_size, std::int64_t count);

/// A cut of `size` bytes into pieces of `piece_size` data bytes (at least 1).
CutLayout layout_by_size(std::int64_t size, std::int64_t piece_size);
/// A cut of `size` bytes into `count` pieces as the cut by number makes it:
/// pieces of size div count + 1 bytes, so never more than `count` of them
/// (fewer for a source of no more than count * (count - 1) bytes).
CutLayout layout_by_count(std::int64_t size, std::int64_t count);

/// One piece of a layout: its number, its stretch of the source (counted
/// from 0) and whether it is the last.
struct PlannedPiece {
    int number = 0;
    std::int64_t offset = 0;
    std::int64_t length = 0;
    bool last = false;
};
/// Piece `number` (1 to the layout's count).
PlannedPiece planned_piece(const CutLayout& layout, int number);

/// Whether a layout of one piece may be cut: the cut by size refuses it, the
/// cut by number makes it.
enum class SinglePiece { Refused, Allowed };
/// What the count of a layout allows.
enum class CountCheck { Fine, TooMany, OnlyOne };
CountCheck check_count(const CutLayout& layout, SinglePiece single);

/// The largest piece file of a layout, its header included.
std::int64_t largest_piece_file(const CutLayout& layout);
/// True when a file system whose files hold at most `largest_file` bytes (-1
/// for no such cap) takes a file of `bytes` bytes.
bool file_fits_file_system(std::int64_t bytes, std::int64_t largest_file);
/// True when such a file system takes every piece file of the layout.
bool pieces_fit_file_system(const CutLayout& layout, std::int64_t largest_file);
/// Bytes the pieces take: their data and a header each, less the bytes of
/// the files they replace.
std::int64_t space_needed(const CutLayout& layout, std::int64_t replaced);

/// The data bytes one piece of a cut to disks takes on a disk with `free`
/// bytes free: the free bytes less the reserve, the header and what the
/// file system's block map needs (`fit`: the largest file that fits in
/// `free`), and no more than the largest file it holds (`largest_file`, -1
/// for no cap). Below 1 when no piece fits.
std::int64_t disk_piece_room(std::int64_t free, std::int64_t fit, std::int64_t largest_file);
/// The free bytes of such a disk as far as one piece can use them, the
/// reserve included: the dialogue's measure of "the whole file fits".
std::int64_t disk_usable(std::int64_t free, std::int64_t fit, std::int64_t largest_file);

/// What is at a name a cut would write.
enum class NameState {
    Free,        ///< nothing: the piece can be made
    TheSource,   ///< the file being cut itself
    NotRegular,  ///< a directory, a device, a pipe
    Taken,       ///< another regular file
    Unknown,     ///< it could not be looked at: see `error`
};
struct NameCheck {
    NameState state = NameState::Free;
    std::int64_t size = 0;  ///< bytes of a taken file, which replacing frees
    int error = 0;
};
/// What is at the host path `path`, compared with the source being cut.
NameCheck check_name(std::string_view path, const platform::FileInfo& source);

}  // namespace tandrel::pieces

#pragma once
// The plan of a cut that fills a list of directories, one piece each, in the
// order given: each piece as large as its directory's medium takes, measured
// as the cut to disks measures a disk, the recovery pieces after the data
// pieces, each on a directory of its own. Every refusal comes before a byte
// is written, as a value the front end words.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/drives/drives.h"

namespace tandrel::pieces {

/// One directory of such a cut, as it was measured.
struct FillDirectory {
    std::uint64_t device = 0;  ///< the device of its file system: its medium
    platform::Space space;
};

/// The largest piece file, header included, that a medium whose file system
/// grants `space` takes, as a cut to disks measures a disk: its free space
/// less the reserve, less what the block map needs on ext2, ext3 and ext4,
/// and no more than the largest file of its file system and of the process.
/// 0 when not even a header and one byte fit.
std::int64_t piece_file_room(const platform::Space& space);
/// The same on a medium that keeps `reserve` bytes free beside the piece
/// (the checksum file's), rounded up to the unit its file system gives
/// files room in.
std::int64_t piece_file_room(const platform::Space& space, std::int64_t reserve);

/// The longest data piece whose recovery piece, of `k` data pieces and
/// `m` recovery pieces naming an original of `name_bytes` bytes, fits in a
/// file of `room` bytes; below 1 when not even that of a piece of one byte
/// does.
std::int64_t longest_recovered(std::int64_t room, std::int64_t k, int m, std::size_t name_bytes);

enum class FillRefusal {
    None,
    SourceMedium,       ///< `directory` is on the source's medium
    SharedMedium,       ///< `directory` and `other` are on one medium
    TooFewDirectories,  ///< fewer than one for data and one for each recovery piece
    TooManyPieces,      ///< more than 99 data pieces
    NoRoom,             ///< the medium of `directory` takes no piece at all
    TooLittleRoom,      ///< the directories hold `missing` bytes too few
};

/// A piece of the plan: its directory (an index into the list given) and,
/// for a data piece, its stretch of the source; a recovery piece's length
/// is its data, as long as the longest data piece.
struct FilledPiece {
    int number = 0;
    std::size_t directory = 0;
    std::int64_t offset = 0;
    std::int64_t length = 0;
    bool last = false;
};

struct FillPlan {
    FillRefusal refusal = FillRefusal::None;
    std::size_t directory = 0;  ///< the directory a refusal concerns
    std::size_t other = 0;      ///< the one sharing its medium
    std::int64_t missing = 0;   ///< bytes too few, TooLittleRoom
    std::vector<FilledPiece> data;
    std::vector<FilledPiece> recovery;
};

/// What a cut that fills directories is given.
struct FillJob {
    std::span<const FillDirectory> directories;
    std::uint64_t source_device = 0;  ///< the source's medium; 0 for none
    int recovery_pieces = 0;          ///< M, 0 for none
    std::size_t name_bytes = 0;       ///< the original's name, as the manifest keeps it
    /// Bytes kept free in the directory `reserve_in` beside its piece (the
    /// checksum file's), rounded up to the unit its file system gives room in.
    std::int64_t reserve = 0;
    std::size_t reserve_in = 0;
};

/// The plan of a cut of a file of `size` bytes: data pieces in the first
/// directories as far as they are needed, each as large as its directory
/// takes, then the recovery pieces in the directories that follow. With
/// recovery pieces the data takes the fewest directories whose pieces the
/// directories after them take as recovery pieces: no data piece is longer
/// than those can take. No pieces for an empty file.
FillPlan plan_fill(std::int64_t size, const FillJob& job);

/// The places of a cut of a stream, whose size is known only at its end:
/// `rooms[i]` data bytes in directory `i` for the data pieces, in all but
/// the last M directories, each no more than each of those M can then take
/// as a recovery piece; the recovery pieces in the last M.
struct StreamFill {
    FillRefusal refusal = FillRefusal::None;
    std::size_t directory = 0;
    std::size_t other = 0;
    std::vector<std::int64_t> rooms;
    std::vector<std::size_t> recovery_directories;
};
StreamFill plan_stream_fill(const FillJob& job);

}  // namespace tandrel::pieces

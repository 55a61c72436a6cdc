#pragma once
// A recovery series as it is found on disk: the manifest, read from whichever
// recovery piece carries a sound one, and every data and recovery piece it
// names, opened for reading where it is there, with what its file shows
// before a block is read (its header, its size, its trailer).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pieces/manifest.h"
#include "pieces/recoverypiece.h"
#include "platform/files/files.h"

namespace tandrel::pieces {

/// ".pa1" .. ".pa9", the names of recovery pieces 1 to 9.
std::string recovery_suffix(int number);
/// The number of a recovery suffix at the end of `filename`, 0 when none.
int recovery_suffix_number(std::string_view filename);

enum class PieceKind { Data, Recovery };

/// What is at a piece's name.
enum class FileState {
    Present,     ///< a regular file, open for reading
    Missing,     ///< no file of that name
    Unreadable,  ///< it could not be opened or read: see `error`
    NotRegular,  ///< a directory, a device, a pipe: never read
};

/// One piece of the series: indices 0 to k - 1 are the data pieces, k to
/// k + M - 1 the recovery pieces, as in the manifest's table.
struct FoundPiece {
    PieceKind kind = PieceKind::Data;
    int number = 0;  ///< 1 to k, or 1 to M
    std::string name;
    std::string path;
    FileState state = FileState::Missing;
    int error = 0;
    platform::FileHandle file;
    platform::FileInfo info;
    std::int64_t data_offset = 0;  ///< where its data begins in its file
    std::int64_t data_length = 0;  ///< its data bytes by the manifest
    bool header_sound = false;     ///< its header is the one the manifest says
    bool size_sound = false;       ///< its file is exactly as long as it should be
    bool trailer_sound = false;    ///< a recovery piece's trailer is the manifest's (data: true)

    bool present() const { return state == FileState::Present; }
    /// True when its file, apart from its blocks, is as the manifest says.
    bool frame_sound() const { return present() && header_sound && size_sound && trailer_sound; }
};

/// What became of the search for a manifest.
enum class ManifestState {
    Found,
    NoRecoveryPieces,  ///< no recovery piece of the name is there
    NoneSound,         ///< recovery pieces are there, but none carries a sound manifest
};

/// A recovery piece file as looked at for its manifest.
struct RecoveryLook {
    int number = 0;
    std::string name;
    FileState state = FileState::Missing;
    FormatFault header = FormatFault::None;
    FormatFault trailer = FormatFault::None;
};

struct RecoverySeries {
    std::string dir;
    std::string base;
    ManifestState manifest_state = ManifestState::NoRecoveryPieces;
    Manifest manifest;
    int manifest_from = 0;  ///< the recovery piece whose manifest was taken
    /// Every .pa1 to .pa9 file that is there, as it was looked at.
    std::vector<RecoveryLook> looked;
    /// The k data pieces and M recovery pieces, when the manifest was found.
    std::vector<FoundPiece> pieces;

    int data_pieces() const { return manifest.data_pieces(); }
    int total_pieces() const { return static_cast<int>(pieces.size()); }
    /// The index of data piece `number`, and of recovery piece `number`.
    static int data_index(int number) { return number - 1; }
    int recovery_index(int number) const { return data_pieces() + number - 1; }
};

/// Reads the manifest from the recovery pieces `base`.pa1 ... .pa9 in the
/// host directory `dir` and opens the pieces it names. Among several sound
/// manifests that differ (a recovery piece left from an earlier cut), the
/// one that most recovery pieces carry is taken, the lowest-numbered on a tie.
RecoverySeries open_recovery_series(const std::string& dir, const std::string& base);
/// The same for pieces spread over several directories: each piece from
/// the first of `dirs` that holds a file of its name (a piece none of
/// several holds has its name for its path).
RecoverySeries open_recovery_series(std::span<const std::string> dirs, const std::string& base);

/// Reads the header and the trailer of the open recovery piece `f` of
/// `file_size` bytes: what each was found to be, the manifest when the
/// trailer is sound.
struct RecoveryFrame {
    FormatFault header = FormatFault::None;
    RecoveryHeader header_record;
    FormatFault trailer = FormatFault::None;
    Manifest manifest;
    std::int64_t data_length = 0;
    int error = 0;  ///< a read that failed
};
RecoveryFrame read_recovery_frame(platform::File& f, std::int64_t file_size);

}  // namespace tandrel::pieces

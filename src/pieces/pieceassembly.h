#pragma once
// A file put together from pieces that come one medium at a time and in any
// order, as the disks of a series are inserted. A data piece's data goes to
// its place in the output as soon as the lengths of all the pieces before it
// are known (from those pieces, or from a recovery piece's manifest); until
// then it waits in a file of its own beside the output. A recovery piece
// waits beside the output until the data pieces are complete or it is
// needed to rebuild those that never come. Each piece file's SHA-256 is
// worked out while it is read from its medium, so the medium can go once
// its piece is taken; memory holds only the pieces' facts.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pieces/copier.h"
#include "pieces/manifest.h"
#include "pieces/recoveryrebuild.h"
#include "pieces/series.h"
#include "platform/files/files.h"

namespace tandrel::pieces {

/// What became of a piece offered to the assembly.
enum class Took {
    Placed,        ///< its data is in the output
    Parked,        ///< it waits beside the output
    HeldAlready,   ///< a piece of that number was taken before: this one is left
    NotOfASeries,  ///< it does not fit the pieces taken so far (another series)
    Changed,       ///< it changed between the series reader and the copy
    Failed,        ///< a read or a write failed: see the fault
};

struct TakeResult {
    Took took = Took::Placed;
    platform::Fault fault;
    /// The file a parked piece waits in (for the front end to name among
    /// the files a signal removes); the assembly removes it when it is done.
    std::string parked;
};

class PieceAssembly {
  public:
    /// Puts the pieces together into `output` (open for writing, at the host
    /// path `output_path`), waiting pieces in new files of `park_dir`.
    PieceAssembly(platform::File& output, std::string output_path, std::string output_name,
                  std::string park_dir);
    /// Removes the files of the pieces that still wait.
    ~PieceAssembly();
    PieceAssembly(const PieceAssembly&) = delete;
    PieceAssembly& operator=(const PieceAssembly&) = delete;

    /// Takes the data piece `piece`, a sound piece as the series reader found
    /// it on a medium.
    TakeResult take_data(const PieceEntry& piece, ProgressSink* progress = nullptr);
    /// Takes recovery piece `number` at `path`, its frame sound with the
    /// manifest `manifest`: the first such manifest tells every data
    /// piece's length; a recovery piece of another manifest is refused.
    TakeResult take_recovery(int number, const std::string& path, const Manifest& manifest,
                             ProgressSink* progress = nullptr);

    /// The data pieces of the series: by a manifest, or by the piece flagged
    /// last; 0 while neither is known.
    int count() const;
    /// The data pieces not taken: 1 to the count, or while the count is not
    /// known, 1 to the highest taken.
    std::vector<int> missing() const;
    /// True when data piece `number` (1 to 99) was taken.
    bool taken(int number) const;
    /// The highest data piece taken, 0 for none.
    int highest() const;
    /// The recovery pieces taken.
    std::vector<int> recovery_taken() const;
    /// True when every data piece is in the output.
    bool complete() const;
    /// True when a manifest is known and the recovery pieces taken are at
    /// least as many as the data pieces missing.
    bool rebuildable() const;
    /// The manifest, once a recovery piece gave it.
    const Manifest* manifest() const { return manifest_ ? &*manifest_ : nullptr; }
    /// The SHA-256 of data piece `number`'s file as it was read (64 hex
    /// digits), empty for a piece not taken.
    std::string piece_sha256(int number) const;
    /// The data bytes of all data pieces, once their lengths are known; -1 before.
    std::int64_t size() const;

    /// Writes the missing data pieces into the output from the pieces taken
    /// and checks every block of the data against the manifest, rebuilding a
    /// damaged one: for a series that has a manifest, once it is complete or
    /// rebuildable.
    RebuildResult finish_from_recovery(ProgressSink* progress = nullptr);

  private:
    struct DataPiece {
        bool taken = false;
        std::int64_t length = -1;  ///< -1 while not known
        bool last = false;
        std::string header;  ///< its 15 bytes, once taken
        std::string parked;  ///< the file it waits in, empty once placed
        std::string sha256;
    };
    std::int64_t offset_of(int number) const;
    bool fits(const PieceEntry& piece) const;
    TakeResult copy_in(const PieceEntry& piece, DataPiece& data, ProgressSink* progress);
    TakeResult place_waiting();

    platform::File& output_;
    std::string output_path_;
    std::string output_name_;
    std::string park_dir_;
    std::vector<DataPiece> data_;        ///< pieces 1 to 99
    std::vector<std::string> recovery_;  ///< recovery pieces 1 to 9: the file each waits in
    std::optional<Manifest> manifest_;
    CopyBuffer buffer_;
};

}  // namespace tandrel::pieces

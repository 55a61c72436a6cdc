#pragma once
// The recovery pieces of a cut from a source file, made beside the copy of
// the data pieces: their files created and the recovery data coded from the
// source's stretches on a thread of its own while the copy runs; the
// manifest written at the end, from the SHA-256 of every piece and of the
// whole source that the cut works out beside its copy too. The data pieces
// are written as ever, by the cut itself.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pieces/cutplan.h"
#include "pieces/recoveryencode.h"
#include "platform/files/files.h"

namespace tandrel::pieces {

/// The bytes of each of `count` recovery pieces of data pieces of `lengths`
/// as a file: header, data as long as the longest piece, manifest, footer.
std::int64_t recovery_piece_file(const std::vector<std::int64_t>& lengths, int count,
                                 std::size_t name_length);

enum class RecoveryCutEnd {
    Made,
    SourceChanged,  ///< the source ended early or its bytes changed under the cut
    Failed,         ///< a read or a write failed: see the fault
};

struct RecoveryCutResult {
    RecoveryCutEnd end = RecoveryCutEnd::Made;
    platform::Fault fault;
};

class RecoveryCut {
  public:
    RecoveryCut() = default;
    RecoveryCut(const RecoveryCut&) = delete;
    RecoveryCut& operator=(const RecoveryCut&) = delete;
    ~RecoveryCut();

    /// Creates the recovery files `paths` (one a recovery piece, 1 to 9) and
    /// starts coding the data pieces `pieces` of `source` (`source_name`
    /// names it in a fault; `original_name` goes into the manifest). The
    /// source must stay open until finish.
    platform::Fault start(platform::File& source, const std::string& source_name,
                          const std::vector<PlannedPiece>& pieces,
                          const std::vector<std::string>& paths, platform::Replace replace,
                          const std::string& original_name);
    /// The same for data pieces read from `stretches` (the pieces' own
    /// files, once a stream has been cut; one stretch for each of `pieces`).
    /// A recovery piece whose path is empty is coded but not written: a
    /// disk that takes one of them, each on a pass of its own.
    platform::Fault start(std::vector<DataStretch> stretches,
                          const std::vector<PlannedPiece>& pieces,
                          const std::vector<std::string>& paths, platform::Replace replace,
                          const std::string& original_name);
    /// Waits for the coding, writes every manifest with the pieces' SHA-256
    /// (each as 64 hex digits, its header included) and the source's, closes
    /// the files. Called after the data pieces are written.
    RecoveryCutResult finish(const std::vector<std::string>& piece_hashes,
                             const std::string& source_hash);
    /// The recovery files made so far, to remove when the cut fails.
    const std::vector<std::string>& made() const { return made_; }

  private:
    std::vector<PlannedPiece> pieces_;
    std::string original_name_;
    std::vector<std::string> made_;
    std::vector<platform::FileHandle> files_;
    std::unique_ptr<RecoveryWorker> coder_;
    std::vector<RecoveryFile> outputs_;
};

}  // namespace tandrel::pieces

#pragma once
// The recovery pieces of a series, worked out from its data pieces in one
// pass: the same window of every data piece is read in step, coded into the
// windows of the recovery pieces and written there, and the checksum of every
// block (data and recovery) is taken on the way. Memory stays within the
// pass's budget whatever the pieces' size. The data may come from the source
// of a cut (each piece's stretch of it, read beside the copy that writes the
// pieces) or from the data pieces of a series already on disk.

#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "pieces/copier.h"
#include "pieces/manifest.h"
#include "pieces/recoverywindow.h"
#include "platform/files/files.h"

namespace tandrel::pieces {

/// The data of one data piece: a stretch of an open file.
struct DataStretch {
    platform::File* file = nullptr;
    std::string name;  ///< names the file in a fault
    std::int64_t offset = 0;
    std::int64_t length = 0;
};

/// A recovery piece being written: an open file, its header at byte 0 and
/// its data from RecoveryHeaderBytes on. Without a file it is coded and its
/// checksums are taken, but nothing is written: a disk that holds one
/// recovery piece of several.
struct RecoveryFile {
    platform::File* file = nullptr;
    std::string name;
};

enum class EncodeEnd {
    Encoded,      ///< every recovery block written, every checksum taken
    SourceEnded,  ///< a data stretch ended before its length (its file shrank)
    Stopped,      ///< stopped on request before the end
    Failed,       ///< a read or a write failed: see the fault
};

/// What the pass found: the block size and the checksums of every block, as
/// the manifest holds them, data pieces first.
struct EncodeResult {
    EncodeEnd end = EncodeEnd::Encoded;
    platform::Fault fault;
    std::string ended;  ///< the name of the stretch that ended early
    std::int64_t block_size = 0;
    std::vector<std::uint32_t> checksums;
};

struct EncodeOptions {
    ProgressSink* progress = nullptr;         ///< hears of the data bytes coded
    const std::atomic<bool>* stop = nullptr;  ///< looked at between windows
    std::int64_t memory = PassMemory;
};

/// Writes the header and the data of every recovery piece (1 to the count
/// of `recovery`, 1 to 9) of the data pieces `data` (1 to 99), and gives
/// the checksums of every block. The trailer is written by finish_recovery
/// once the rest of the manifest is known.
EncodeResult encode_recovery(std::span<const DataStretch> data,
                             std::span<const RecoveryFile> recovery,
                             const EncodeOptions& options = {});

/// The manifest's block size and checksums from a finished pass, the rest
/// of it (pieces, hashes, name, M) filled in by the caller.
void take_checksums(const EncodeResult& result, Manifest& manifest);

/// Writes the trailer of the sound manifest `manifest` after the data of
/// every recovery piece and cuts each file to its end, so that a file that
/// was longer before holds nothing after the trailer.
platform::Fault finish_recovery(std::span<const RecoveryFile> recovery, const Manifest& manifest);

/// encode_recovery on a thread of its own, for a cut that copies the data
/// pieces meanwhile. The files must stay open until it is done or stopped.
class RecoveryWorker {
  public:
    RecoveryWorker(std::vector<DataStretch> data, std::vector<RecoveryFile> recovery,
                   ProgressSink* progress = nullptr);
    ~RecoveryWorker();
    RecoveryWorker(const RecoveryWorker&) = delete;
    RecoveryWorker& operator=(const RecoveryWorker&) = delete;

    /// Waits for the pass and gives what it found.
    const EncodeResult& wait();
    /// Ends the pass at its next window and waits for it.
    void stop();

  private:
    std::vector<DataStretch> data_;
    std::vector<RecoveryFile> recovery_;
    ProgressSink* progress_;
    std::atomic<bool> stopping_{false};
    EncodeResult result_;
    std::thread thread_;
};

}  // namespace tandrel::pieces

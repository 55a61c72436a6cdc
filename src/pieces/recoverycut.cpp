/*
 * Makes the recovery pieces of a cut next to the cut itself. start creates the files and hands the
 * planned stretches to a worker; finish waits for it, builds the manifest from the plan, the coded
 * checksums and the digests given by the caller, writes it to the outputs and closes them. finish
 * needs a start that succeeded, because it uses the worker without a test.
 */
#include "pieces/recoverycut.h"

#include <algorithm>

#include "pieces/digesthex.h"
#include "pieces/piecewrite.h"
#include "pieces/recoverylayout.h"
#include "pieces/recoverypiece.h"

namespace tandrel::pieces {

using platform::Fault;
using platform::Operation;

// Works out a recovery file's size from the plan alone, before any data is read.
std::int64_t recovery_piece_file(const std::vector<std::int64_t>& lengths, int count,
                                 std::size_t name_length) {
    const std::int64_t longest = recovery_data_length(lengths);
    const std::int64_t stripes = stripe_count(longest, block_size_for(longest));
    const auto k = static_cast<std::int64_t>(lengths.size());
    // The checksums take 4 bytes per block of every data and recovery piece: two data pieces, two
    // recovery pieces and three stripes make 4 * 4 * 3 = 48 bytes.
    const std::int64_t manifest = static_cast<std::int64_t>(ManifestFixedBytes) +
                                  static_cast<std::int64_t>(ManifestEntryBytes) * k +
                                  4 * (k + count) * stripes +
                                  static_cast<std::int64_t>(name_length + ManifestChecksumBytes);
    return static_cast<std::int64_t>(RecoveryHeaderBytes) + longest + manifest +
           static_cast<std::int64_t>(RecoveryFooterBytes);
}

// The worker's outputs point to files that `files_` owns, so it is stopped before the members go.
// There is no worker if start never got that far.
RecoveryCut::~RecoveryCut() {
    if (coder_) {
        coder_->stop();
    }
}

Fault RecoveryCut::start(platform::File& source, const std::string& source_name,
                         const std::vector<PlannedPiece>& pieces,
                         const std::vector<std::string>& paths, platform::Replace replace,
                         const std::string& original_name) {
    std::vector<DataStretch> stretches;
    for (const PlannedPiece& p : pieces) {
        // Only the address of `source` is kept, so the file must stay open until the worker has
        // ended.
        stretches.push_back({&source, source_name, p.offset, p.length});
    }
    return start(std::move(stretches), pieces, paths, replace, original_name);
}

Fault RecoveryCut::start(std::vector<DataStretch> stretches,
                         const std::vector<PlannedPiece>& pieces,
                         const std::vector<std::string>& paths, platform::Replace replace,
                         const std::string& original_name) {
    pieces_ = pieces;
    original_name_ = original_name;
    files_.resize(paths.size());
    for (std::size_t r = 0; r < paths.size(); ++r) {
        // An empty path means that this recovery piece is not written. It still takes a place with
        // a null file, which keeps `outputs_` and `files_` in step and the count of recovery
        // pieces right.
        if (paths[r].empty()) {
            outputs_.push_back({nullptr, {}});
            continue;
        }
        if (const int err = platform::create_file(paths[r], replace, files_[r])) {
            return {err, Operation::Create, paths[r]};
        }
        // Noted only once creation succeeded, so an existing file that was refused is never listed
        // as made here.
        made_.push_back(paths[r]);
        outputs_.push_back({files_[r].get(), paths[r]});
    }
    coder_ = std::make_unique<RecoveryWorker>(std::move(stretches), outputs_);
    return {};
}

RecoveryCutResult RecoveryCut::finish(const std::vector<std::string>& piece_hashes,
                                      const std::string& source_hash) {
    RecoveryCutResult result;
    const EncodeResult& coded = coder_->wait();
    // A source that ended early is reported as changed, since it no longer holds the lengths
    // planned.
    if (coded.end != EncodeEnd::Encoded) {
        result.end =
            coded.end == EncodeEnd::Failed ? RecoveryCutEnd::Failed : RecoveryCutEnd::SourceChanged;
        result.fault = coded.fault;
        return result;
    }
    Manifest manifest;
    manifest.original_name = original_name_;
    manifest.recovery_pieces = static_cast<int>(outputs_.size());
    take_checksums(coded, manifest);
    for (std::size_t j = 0; j < pieces_.size(); ++j) {
        DataPieceEntry entry;
        entry.length = pieces_[j].length;
        // Every planned piece needs a readable digest; a missing or malformed one ends the cut
        // before any manifest is written.
        if (j >= piece_hashes.size() || !digest_from_hex(piece_hashes[j], entry.sha256)) {
            result.end = RecoveryCutEnd::Failed;
            result.fault = {EINVAL, Operation::Write, made_.empty() ? "" : made_.front()};
            return result;
        }
        // The header is worked out from the plan, not read from the file, so the last piece's
        // entry carries its flag whether or not flag_last has run yet.
        const std::string header =
            header_bytes(piece_header(pieces_[j].last ? Last::Yes : Last::No));
        std::copy(header.begin(), header.end(), entry.header.begin());
        manifest.pieces.push_back(entry);
        manifest.original_size += entry.length;
    }
    // The original's digest is filled in first, so that check_manifest sees the complete manifest.
    if (!digest_from_hex(source_hash, manifest.original_sha256) ||
        check_manifest(manifest) != FormatFault::None) {
        result.end = RecoveryCutEnd::Failed;
        result.fault = {EINVAL, Operation::Write, made_.empty() ? "" : made_.front()};
        return result;
    }
    if (const Fault fault = finish_recovery(outputs_, manifest)) {
        result.end = RecoveryCutEnd::Failed;
        result.fault = fault;
        return result;
    }
    for (std::size_t r = 0; r < files_.size(); ++r) {
        if (!files_[r]) {
            continue;
        }
        // An error on closing fails the whole cut, even though the manifest has already been
        // written.
        if (const int err = platform::close_file(files_[r])) {
            result.end = RecoveryCutEnd::Failed;
            result.fault = {err, Operation::Close, outputs_[r].name};
            return result;
        }
    }
    return result;
}

}  // namespace tandrel::pieces

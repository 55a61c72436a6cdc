/*
 * Codes recovery data from a set of data stretches, window by window, either on the caller's
 * thread or on a worker's. encode_recovery sets up a Pass, whose buffers and result its steps
 * share: the headers go out first, then code_window reads, codes, checksums and writes one window
 * after another. The first step that fails records its reason in the result and returns false,
 * which ends the pass. finish_recovery belongs after a complete pass, because the manifest it
 * writes needs the checksums that take_checksums copies over. RecoveryWorker runs the same pass on
 * a thread and gives out the result only after joining it.
 */
#include "pieces/recoveryencode.h"

#include <algorithm>

#include "pieces/erasurecode.h"
#include "pieces/recoverylayout.h"
#include "pieces/recoverypiece.h"
#include "pieces/worker.h"

namespace tandrel::pieces {

using platform::Fault;
using platform::Operation;

namespace {

/// A pass under way: its buffers, one window of every piece, and its result.
struct Pass {
    std::span<const DataStretch> data;
    std::span<const RecoveryFile> recovery;
    const EncodeOptions& options;
    EncodeResult result;
    std::int64_t stripes = 0;
    std::vector<std::vector<std::uint8_t>> data_windows, recovery_windows;

    // The checksums lie in one flat array, a row of `stripes` entries a piece, data pieces first.
    // With 3 data pieces and 5 stripes, the first recovery piece is row 3, entries 15 to 19.
    std::span<std::uint32_t> row(std::size_t piece) {
        return std::span(result.checksums)
            .subspan(piece * static_cast<std::size_t>(stripes), static_cast<std::size_t>(stripes));
    }
    // Returns false so that a step can record the fault and end the pass in one statement.
    bool failed(int error, Operation operation, const std::string& name) {
        result.end = EncodeEnd::Failed;
        result.fault = {error, operation, name};
        return false;
    }
    bool write_headers();
    bool read_window(std::int64_t at, std::int64_t bytes,
                     std::vector<std::span<const std::uint8_t>>& blocks);
    bool code_window(ErasureCode& code, std::int64_t at, std::int64_t bytes);
};

bool Pass::write_headers() {
    const int count = static_cast<int>(recovery.size());
    for (int r = 0; r < count; ++r) {
        const auto header = recovery_header_bytes({r + 1, count});
        const RecoveryFile& f = recovery[static_cast<std::size_t>(r)];
        // A piece without a file still uses up its number: if only the second of three has a file,
        // that file is headed 2 of 3.
        if (f.file == nullptr) {
            continue;
        }
        if (const int err = platform::write_at(*f.file, 0, header.data(), header.size())) {
            return failed(err, Operation::Write, f.name);
        }
    }
    return true;
}

// Reads `bytes` from `at` of every data piece (less where a piece ends) and
// takes the checksums of what it read.
bool Pass::read_window(std::int64_t at, std::int64_t bytes,
                       std::vector<std::span<const std::uint8_t>>& blocks) {
    for (std::size_t j = 0; j < data.size(); ++j) {
        const DataStretch& piece = data[j];
        // A piece that ends before `at` gives a negative difference, clamped to 0, so nothing is
        // read and its block stays empty. A piece of 5000 bytes gives 4096 bytes at 0, 904 at 4096
        // and none at 8192.
        const std::int64_t want = std::clamp<std::int64_t>(piece.length - at, 0, bytes);
        std::int64_t got = 0;
        if (want > 0) {
            if (const int err = platform::read_at(*piece.file, piece.offset + at,
                                                  data_windows[j].data(), want, got)) {
                return failed(err, Operation::Read, piece.name);
            }
        }
        // A short read without an error means that the file is now shorter than its stretch;
        // coding on would use stale bytes left in the buffer by the window before.
        if (got < want) {
            result.end = EncodeEnd::SourceEnded;
            result.ended = piece.name;
            return false;
        }
        blocks[j] =
            std::span<const std::uint8_t>(data_windows[j].data(), static_cast<std::size_t>(want));
        // Only the bytes read are summed, never the padding, so a short piece's last checksum
        // covers its real length.
        continue_checksums(row(j), result.block_size, at, blocks[j]);
    }
    return true;
}

bool Pass::code_window(ErasureCode& code, std::int64_t at, std::int64_t bytes) {
    std::vector<std::span<const std::uint8_t>> blocks(data.size());
    if (!read_window(at, bytes, blocks)) {
        return false;
    }
    std::vector<std::uint8_t*> outputs;
    for (auto& window : recovery_windows) {
        outputs.push_back(window.data());
    }
    // Blocks may be shorter than `bytes`, but each output is `bytes` long, since recovery data
    // runs to the end of the longest piece.
    code.encode(blocks, outputs, static_cast<std::size_t>(bytes));
    for (std::size_t r = 0; r < recovery.size(); ++r) {
        const std::span<const std::uint8_t> out(outputs[r], static_cast<std::size_t>(bytes));
        // Taken before the test for a file, because the manifest needs the checksums of unwritten
        // recovery pieces too.
        continue_checksums(row(data.size() + r), result.block_size, at, out);
        const RecoveryFile& f = recovery[r];
        if (f.file == nullptr) {
            continue;
        }
        if (const int err = platform::write_at(
                *f.file, static_cast<std::int64_t>(RecoveryHeaderBytes) + at, out.data(), bytes)) {
            return failed(err, Operation::Write, f.name);
        }
    }
    if (options.progress != nullptr) {
        // Progress counts data bytes read, not padding or recovery bytes: blocks of 4096 and 904
        // bytes advance it by 5000.
        std::int64_t coded = 0;
        for (const auto& block : blocks) {
            coded += static_cast<std::int64_t>(block.size());
        }
        options.progress->advance(coded);
    }
    return true;
}

}  // namespace

EncodeResult encode_recovery(std::span<const DataStretch> data,
                             std::span<const RecoveryFile> recovery, const EncodeOptions& options) {
    Pass pass{data, recovery, options, {}, 0, {}, {}};
    // Made before anything is written, so that counts the code refuses end in EINVAL with the
    // recovery files untouched.
    auto code = ErasureCode::make(static_cast<int>(data.size()), static_cast<int>(recovery.size()));
    if (!code) {
        pass.failed(EINVAL, Operation::Write, recovery.empty() ? "" : recovery[0].name);
        return pass.result;
    }
    std::int64_t longest = 0;
    for (const DataStretch& piece : data) {
        longest = std::max(longest, piece.length);
    }
    pass.result.block_size = block_size_for(longest);
    pass.stripes = stripe_count(longest, pass.result.block_size);
    // Every checksum starts at 0, and each window carries on from the value the last one left.
    pass.result.checksums.assign(
        (data.size() + recovery.size()) * static_cast<std::size_t>(pass.stripes), 0);
    const Window window = window_for(
        pass.result.block_size, static_cast<int>(data.size() + recovery.size()), options.memory);
    // A series shorter than the window gets buffers of its own length, and an empty one still gets
    // a byte.
    const auto window_bytes =
        static_cast<std::size_t>(std::min(window.bytes, std::max<std::int64_t>(longest, 1)));
    pass.data_windows.assign(data.size(), std::vector<std::uint8_t>(window_bytes));
    pass.recovery_windows.assign(recovery.size(), std::vector<std::uint8_t>(window_bytes));
    if (!pass.write_headers()) {
        return pass.result;
    }
    // When every data piece is empty the loop does not run, and the pass ends as Encoded with
    // headers alone. Otherwise the last window takes what is left: 10000 bytes in windows of 4096
    // go as 4096, 4096 and 1808.
    for (std::int64_t at = 0; at < longest; at += window.bytes) {
        // A stop leaves the files with the windows written so far and the checksums incomplete, so
        // the result is no use for a manifest.
        if (options.stop != nullptr && options.stop->load()) {
            pass.result.end = EncodeEnd::Stopped;
            return pass.result;
        }
        if (!pass.code_window(*code, at, std::min(window.bytes, longest - at))) {
            return pass.result;
        }
    }
    return pass.result;
}

void take_checksums(const EncodeResult& result, Manifest& manifest) {
    manifest.block_size = result.block_size;
    manifest.checksums = result.checksums;
}

Fault finish_recovery(std::span<const RecoveryFile> recovery, const Manifest& manifest) {
    const std::vector<std::uint8_t> trailer = recovery_trailer_bytes(manifest);
    // The manifest's longest piece must be the one the pass coded, or the trailer would overlap
    // the data or leave a gap. With 10000 bytes it starts at 10032.
    const std::int64_t at = static_cast<std::int64_t>(RecoveryHeaderBytes) + manifest.longest();
    for (const RecoveryFile& f : recovery) {
        if (f.file == nullptr) {
            continue;
        }
        if (const int err = platform::write_at(*f.file, at, trailer.data(),
                                               static_cast<std::int64_t>(trailer.size()))) {
            return {err, Operation::Write, f.name};
        }
        // Done after the write, at the trailer's end; a fault here or above leaves the files after
        // this one without a trailer.
        if (const int err =
                platform::set_size(*f.file, at + static_cast<std::int64_t>(trailer.size()))) {
            return {err, Operation::Size, f.name};
        }
    }
    return {};
}

RecoveryWorker::RecoveryWorker(std::vector<DataStretch> data, std::vector<RecoveryFile> recovery,
                               ProgressSink* progress)
    : data_(std::move(data)),
      recovery_(std::move(recovery)),
      progress_(progress),
      thread_(start_worker([this] {
          // The thread uses the other members through `this`, so `thread_` has to stay the last
          // one declared: members are built in that order, and the stop flag and the result must
          // exist before it starts.
          EncodeOptions options;
          options.progress = progress_;
          options.stop = &stopping_;
          result_ = encode_recovery(data_, recovery_, options);
      })) {}

RecoveryWorker::~RecoveryWorker() {
    // Joins before the members go, as the thread still uses them and destroying a joinable
    // std::thread ends the program.
    stop();
}

const EncodeResult& RecoveryWorker::wait() {
    // A second call finds the thread already joined and gives the same result. The join also makes
    // the thread's writes to `result_` visible here.
    if (thread_.joinable()) {
        thread_.join();
    }
    return result_;
}

void RecoveryWorker::stop() {
    // Set before waiting, or the wait would last for the whole pass. A pass already beyond its
    // last look at the flag still ends as Encoded.
    stopping_ = true;
    wait();
}

}  // namespace tandrel::pieces

#include "cli/copydata.h"

#include <algorithm>

#include "cli/report.h"

namespace tandrel::cli {

using namespace tandrel::pieces;
using namespace tandrel::platform;

namespace {

/// Bytes of a read, and the buffer's size.
constexpr std::int64_t BufferBytes = 1 << 20;
/// The most bytes one copy inside the host moves between two looks at the
/// progress line.
constexpr std::int64_t HostChunk = 64 << 20;

bool endedearly(const CopyJob& job, ProgressLine& line) {
    endline(line);
    report(job.srcname, "ended before its last byte: it changed while it was read");
    return false;
}

/// Copies inside the host while it can; `done` counts what it moved. Where
/// it cannot, or fails, or stops early, the rest goes through the buffer:
/// that tells a true end of the source, and a failure by the file it concerns.
void hostcopy(const CopyJob& job, std::int64_t& done, ProgressLine& line) {
    while (done < job.length) {
        std::int64_t moved = 0;
        const int err = copy_range(*job.src, job.offset + done, *job.dst,
                                   std::min(HostChunk, job.length - done), moved);
        if (err != 0 || moved == 0) {
            return;
        }
        done += moved;
        advanceline(line, moved);
    }
}

}  // namespace

std::vector<char> copybuffer() {
    return std::vector<char>(BufferBytes);
}

bool copydata(const CopyJob& job, std::vector<char>& buffer, ProgressLine& line) {
    std::int64_t done = 0;
    if (job.hash == nullptr && job.whole == nullptr) {
        hostcopy(job, done, line);
    }
    while (done < job.length) {
        const std::int64_t want =
            std::min(static_cast<std::int64_t>(buffer.size()), job.length - done);
        std::int64_t got = 0;
        if (const int err = read_at(*job.src, job.offset + done, buffer.data(), want, got)) {
            endline(line);
            reporterror(job.srcname, err);
            return false;
        }
        if (got == 0) {
            return endedearly(job, line);
        }
        for (Sha256* hash : {job.hash, job.whole}) {
            if (hash != nullptr) {
                hash->update(buffer.data(), static_cast<std::size_t>(got));
            }
        }
        if (const int err = append(*job.dst, buffer.data(), got)) {
            endline(line);
            reporterror(job.dstname, err);
            return false;
        }
        done += got;
        advanceline(line, got);
    }
    return true;
}

}  // namespace tandrel::cli

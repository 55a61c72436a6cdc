#include "pieces/copier.h"

#include <algorithm>

namespace tandrel::pieces {

using platform::Fault;
using platform::Operation;

namespace {

/// Bytes of the buffer: large enough that few system calls are made, small
/// enough to stay in the processor's cache.
constexpr std::int64_t BufferBytes = 1 << 20;
/// The most bytes one copy inside the host moves between two reports of
/// progress.
constexpr std::int64_t HostChunk = 16 << 20;
/// A hole shorter than this is written as zeros: a file system makes holes
/// only of whole blocks, and a short one is not worth a look-up.
constexpr std::int64_t LeastHole = 64 << 10;

/// A copy under way: how far it got, and how it ended if it did.
struct Run {
    const CopyJob& job;
    CopyBuffer& buffer;
    std::int64_t done = 0;
    CopyResult result;

    bool failed(Operation operation, std::string_view file, int error) {
        result.end = CopyEnd::Failed;
        result.fault = Fault{error, operation, std::string(file)};
        return false;
    }
    void moved(std::int64_t bytes) {
        done += bytes;
        if (job.progress != nullptr && bytes > 0) {
            job.progress->advance(bytes);
        }
    }
};

/// Copies inside the host while it can, up to `end` of the stretch. Where it
/// cannot or should not (another file system, a drive whose writes the
/// program must see, offsets that do not line up within a page),
/// fails or stops early, the buffer takes over: that tells a true end of the
/// source, and a failure by the file it concerns.
void host_copy(Run& run, std::int64_t end) {
    const CopyJob& job = run.job;
    while (run.done < end) {
        std::int64_t moved = 0;
        const std::int64_t count = std::min(HostChunk, end - run.done);
        const int err =
            job.at == AtAppend
                ? platform::copy_range(*job.source, job.offset + run.done, *job.destination, count,
                                       moved)
                : platform::copy_range_at(*job.source, job.offset + run.done, *job.destination,
                                          job.at + run.done, count, moved);
        if (err != 0 || moved == 0) {
            return;
        }
        run.moved(moved);
    }
}

/// Copies through the buffer up to `end` of the stretch; false when the
/// copy cannot go on.
bool buffer_copy(Run& run, std::int64_t end) {
    const CopyJob& job = run.job;
    while (run.done < end) {
        const std::int64_t want = std::min(run.buffer.size(), end - run.done);
        std::int64_t got = 0;
        if (const int err = platform::read_at(*job.source, job.offset + run.done, run.buffer.data(),
                                              want, got)) {
            return run.failed(Operation::Read, job.source_name, err);
        }
        if (got == 0) {
            run.result.end = CopyEnd::SourceEnded;
            return false;
        }
        const int err =
            job.at == AtAppend
                ? platform::append(*job.destination, run.buffer.data(), got)
                : platform::write_at(*job.destination, job.at + run.done, run.buffer.data(), got);
        if (err != 0) {
            return run.failed(Operation::Write, job.destination_name, err);
        }
        run.moved(got);
    }
    return true;
}

/// Copies bytes up to `end` of the stretch, inside the host first.
bool copy_data(Run& run, std::int64_t end) {
    host_copy(run, end);
    return buffer_copy(run, end);
}

/// Where the next data of the stretch begins and where it ends (relative
/// to the stretch): a hole of at least `LeastHole` bytes before it is
/// skipped. Holes filled, a file system that cannot tell, and a source that
/// ends inside the stretch give the whole rest as data, so that reading it
/// finds the true end.
void next_stretch(Run& run, std::int64_t& data, std::int64_t& hole) {
    const CopyJob& job = run.job;
    data = run.done;
    hole = job.length;
    std::int64_t found = 0;
    std::int64_t ends = 0;
    platform::FileInfo info;
    if (job.holes == Holes::Fill || job.at == AtAppend ||
        platform::next_data(*job.source, job.offset + run.done, found, ends) != 0 ||
        platform::file_info(*job.source, info) != 0) {
        return;
    }
    if (found >= info.size) {
        // Only a hole is left: the stretch ends inside it, or the source
        // ended early, which the read then tells.
        if (info.size >= job.offset + job.length) {
            data = job.length;
        }
        return;
    }
    const std::int64_t begins = std::clamp(found - job.offset, run.done, job.length);
    if (begins - run.done >= LeastHole) {
        data = begins;
    }
    hole = std::clamp(ends - job.offset, data, job.length);
    if (hole == data) {
        // A file system that reports no data where it said data begins:
        // read on to the end.
        hole = job.length;
    }
}

}  // namespace

CopyBuffer::CopyBuffer() : bytes_(new char[BufferBytes]) {}

std::int64_t CopyBuffer::size() const {
    return BufferBytes;
}

CopyResult copy_range(const CopyJob& job, CopyBuffer& buffer) {
    Run run{job, buffer, 0, {}};
    while (run.done < job.length) {
        std::int64_t data = 0;
        std::int64_t hole = 0;
        next_stretch(run, data, hole);
        if (data > run.done) {
            // A hole: nothing is written, the destination's size covers it.
            run.moved(data - run.done);
        }
        if (data >= job.length) {
            break;
        }
        if (!copy_data(run, hole)) {
            run.result.copied = run.done;
            return run.result;
        }
    }
    run.result.copied = run.done;
    if (job.at == AtAppend) {
        return run.result;
    }
    platform::FileInfo info;
    if (const int err = platform::file_info(*job.destination, info)) {
        run.failed(Operation::Size, job.destination_name, err);
        return run.result;
    }
    if (info.size < job.at + job.length) {
        if (const int err = platform::set_size(*job.destination, job.at + job.length)) {
            run.failed(Operation::Write, job.destination_name, err);
        }
    }
    return run.result;
}

}  // namespace tandrel::pieces

#include "pieces/pieceapp.h"

#include <optional>

#include "pieces/copier.h"
#include "pieces/piecewrite.h"
#include "platform/dos/dos.h"

namespace tandrel::pieces {

using platform::Fault;
using platform::FileHandle;
using platform::Operation;

namespace {

/// The DOS error of a record that is shorter than asked for.
constexpr int ShortRead = 100;

PieceAppResult failed(const Fault& fault) {
    return {AppendEnd::Failed, fault};
}

/// What a file at a DOS path is opened for.
enum class Opening { Read, Append };

/// Opens the file at the DOS path: for reading, or for appending to it.
Fault open_dos(std::string_view path, FileHandle& f, Opening opening) {
    const platform::HostPath host = platform::dos_to_host(path);
    if (host.error != 0) {
        return {0, Operation::Open, std::string(path), host.error};
    }
    const int err = opening == Opening::Append ? platform::open_readwrite(host.path, f)
                                               : platform::open_read(host.path, f);
    platform::FileInfo info;
    if (err == 0 && opening == Opening::Read &&
        (platform::file_info(*f, info) != 0 || !info.regular)) {
        // Only a regular file is ever read: the dialogue's files are files.
        return {EACCES, Operation::Open, std::string(path)};
    }
    return {err, Operation::Open, std::string(path)};
}

/// Creates the file at the DOS path as DOS rewrites a file: an existing one
/// is emptied, a read-only one refused.
Fault create_dos(std::string_view path, FileHandle& f, platform::Replace replace) {
    const platform::HostPath host = platform::dos_to_host(path);
    if (host.error != 0) {
        return {0, Operation::Create, std::string(path), host.error};
    }
    return {platform::create_file(host.path, replace, f), Operation::Create, std::string(path)};
}

/// The size of an open file.
Fault size_of(platform::File& f, std::string_view name, std::int64_t& size) {
    platform::FileInfo info;
    const int err = platform::file_info(f, info);
    size = info.size;
    return {err, Operation::Size, std::string(name)};
}

Fault close_dos(FileHandle& f, std::string_view name) {
    return {platform::close_file(f), Operation::Close, std::string(name)};
}

/// Copies the range into `dst` at `at` and says how it went.
PieceAppResult copy(platform::File& src, std::string_view source, std::int64_t first,
                    std::int64_t length, platform::File& dst, std::string_view destination,
                    std::int64_t at, ProgressDraw draw) {
    CopyBuffer buffer;
    std::optional<ProgressLine> line;
    if (draw != nullptr) {
        line.emplace(length, draw);
    }
    CopyJob job;
    job.source = &src;
    job.source_name = source;
    job.offset = first - 1;
    job.length = length > 0 ? length : 0;
    job.destination = &dst;
    job.destination_name = destination;
    job.at = at;
    // Every byte of a piece is written: the media of the dialogue's cuts
    // (FAT sticks) keep no holes, and its free-space checks count them all.
    job.holes = Holes::Fill;
    job.progress = line ? &*line : nullptr;
    const CopyResult result = copy_range(job, buffer);
    if (result.end == CopyEnd::Failed) {
        return failed(result.fault);
    }
    return {result.end == CopyEnd::SourceEnded ? AppendEnd::BeyondSource : AppendEnd::Appended, {}};
}

/// Copies `length` bytes from `first` of `src` to the end of `dst`.
PieceAppResult copy_to_end(platform::File& src, std::string_view source, std::int64_t first,
                           std::int64_t length, platform::File& dst, std::string_view destination,
                           ProgressDraw draw) {
    std::int64_t at = 0;
    if (const Fault fault = size_of(dst, destination, at)) {
        return failed(fault);
    }
    return copy(src, source, first, length, dst, destination, at, draw);
}

/// Appends the range of the open source to `destination`, which is opened
/// at its end or created.
PieceAppResult append_to(platform::File& src, std::string_view source, std::int64_t first,
                         std::int64_t length, std::string_view destination, ProgressDraw draw) {
    const platform::HostPath host = platform::dos_to_host(destination);
    if (host.error != 0) {
        return failed({0, Operation::Create, std::string(destination), host.error});
    }
    FileHandle dst;
    if (const Fault fault = open_append(host.path, destination, dst)) {
        return failed(fault);
    }
    PieceAppResult result = copy_to_end(src, source, first, length, *dst, destination, draw);
    if (const Fault fault = close_dos(dst, destination); fault && result.end != AppendEnd::Failed) {
        return failed(fault);
    }
    return result;
}

}  // namespace

PieceAppResult pieceapp_from(platform::File& source, std::string_view source_name,
                             std::int64_t first_byte, std::int64_t last_byte,
                             std::string_view destination, ProgressDraw draw) {
    std::int64_t size = 0;
    if (const Fault fault = size_of(source, source_name, size)) {
        return failed(fault);
    }
    if (size < last_byte) {
        return {AppendEnd::BeyondSource, {}};
    }
    return append_to(source, source_name, first_byte, last_byte - first_byte + 1,
                     destination.substr(0, platform::PathLimit), draw);
}

PieceAppResult pieceapp_into(platform::File& source, std::string_view source_name,
                             std::int64_t first_byte, std::int64_t last_byte,
                             platform::File& destination, std::string_view destination_name,
                             ProgressDraw draw) {
    std::int64_t size = 0;
    if (const Fault fault = size_of(source, source_name, size)) {
        return failed(fault);
    }
    if (size < last_byte) {
        return {AppendEnd::BeyondSource, {}};
    }
    return copy_to_end(source, source_name, first_byte, last_byte - first_byte + 1, destination,
                       destination_name, draw);
}

Fault open_append(std::string_view path, std::string_view name, FileHandle& f) {
    if (platform::open_readwrite(path, f) == 0) {
        return {};
    }
    const int err = platform::create_file(path, platform::Replace::No, f);
    // A name that exists but cannot be opened cannot be made anew.
    return {err == EEXIST ? EACCES : err, Operation::Create, std::string(name)};
}

PieceAppResult pieceapp(std::string_view source, std::int64_t first_byte, std::int64_t last_byte,
                        std::string_view destination, ProgressDraw draw) {
    const std::string_view src = source.substr(0, platform::PathLimit);
    const std::string_view dst = destination.substr(0, platform::PathLimit);
    FileHandle f;
    const bool within = src == dst;
    if (const Fault fault = open_dos(src, f, within ? Opening::Append : Opening::Read)) {
        return failed(fault);
    }
    if (!within) {
        PieceAppResult result = pieceapp_from(*f, src, first_byte, last_byte, dst, draw);
        if (const Fault fault = close_dos(f, src); fault && result.end != AppendEnd::Failed) {
            return failed(fault);
        }
        return result;
    }
    // Appending to its own end: the range lies wholly before the end, so
    // the bytes this copy adds are never read as part of it.
    PieceAppResult result = pieceapp_into(*f, src, first_byte, last_byte, *f, src, draw);
    if (const Fault fault = close_dos(f, src); fault && result.end != AppendEnd::Failed) {
        return failed(fault);
    }
    return result;
}

Fault writeheader(std::string_view path, const PieceHeaderRecord& header) {
    FileHandle f;
    if (const Fault fault = create_dos(path, f, platform::Replace::Empty)) {
        return fault;
    }
    PieceHeaderRecord unflagged = header;
    unflagged.LastPiece = 0;
    if (const int err = platform::write_at(*f, 0, &unflagged, sizeof unflagged)) {
        return {err, Operation::Write, std::string(path)};
    }
    return close_dos(f, path);
}

Fault flag_last(std::string_view path) {
    FileHandle f;
    if (const Fault fault = open_dos(path, f, Opening::Append)) {
        return fault;
    }
    if (const Fault fault = flag_last(*f, path)) {
        return fault;
    }
    return close_dos(f, path);
}

Fault readheader(std::string_view path, PieceHeaderRecord& header) {
    FileHandle f;
    if (const Fault fault = open_dos(path, f, Opening::Read)) {
        return fault;
    }
    std::int64_t got = 0;
    if (const int err = platform::read_at(*f, 0, &header, sizeof header, got)) {
        return {err, Operation::Read, std::string(path)};
    }
    if (got < static_cast<std::int64_t>(sizeof header)) {
        return {0, Operation::Read, std::string(path), ShortRead};
    }
    return close_dos(f, path);
}

}  // namespace tandrel::pieces

#pragma once
// The one copier of the program: a stretch of one open file written into
// another at a given place, inside the host where it can (copy_file_range),
// else through one fixed buffer. The holes of a sparse source stay holes.
// Both the dialogue and the command line move every byte of file data with it.

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/files/files.h"

namespace tandrel::pieces {

/// Hears of the bytes a copy has moved, for a progress line.
class ProgressSink {
  public:
    virtual ~ProgressSink() = default;
    /// `bytes` more have reached the destination.
    virtual void advance(std::int64_t bytes) = 0;
};

/// The buffer of a copy that reads and writes: one fixed block, allocated
/// once and used for every copy of a command or a cut.
class CopyBuffer {
  public:
    CopyBuffer();
    char* data() { return bytes_.get(); }
    std::int64_t size() const;

  private:
    std::unique_ptr<char[]> bytes_;
};

/// Whether a hole in a sparse source becomes a hole in the destination or
/// is written as zeros.
enum class Holes { Keep, Fill };

/// The place of a copy that goes on where the destination's appends stand:
/// standard output, a pipe, or a file written front to back.
inline constexpr std::int64_t AtAppend = -1;

/// What one copy moves.
struct CopyJob {
    platform::File* source = nullptr;
    std::string_view source_name;  ///< names the source in a fault
    std::int64_t offset = 0;       ///< its first byte, counted from 0
    std::int64_t length = 0;
    platform::File* destination = nullptr;
    std::string_view destination_name;
    /// Where the first byte goes in the destination, or AtAppend (holes are
    /// then written as zeros).
    std::int64_t at = 0;
    Holes holes = Holes::Keep;
    ProgressSink* progress = nullptr;
};

enum class CopyEnd {
    Copied,       ///< every byte of the stretch is in the destination
    SourceEnded,  ///< the source ended before the stretch did (it shrank)
    Failed,       ///< a read or a write failed: see the fault
};

struct CopyResult {
    CopyEnd end = CopyEnd::Copied;
    std::int64_t copied = 0;  ///< bytes of the stretch that reached the destination
    platform::Fault fault;    ///< the failed operation when `end` is Failed
};

/// Copies the job's stretch. A destination written at a place ends at least
/// at `at + length` once the copy is done, a trailing hole of the source
/// included.
CopyResult copy_range(const CopyJob& job, CopyBuffer& buffer);

}  // namespace tandrel::pieces

#pragma once
// The copy loop of the command line: a stretch of one open file appended to
// another, inside the host where it can, else through one fixed buffer.

#include <cstdint>
#include <string>
#include <vector>

#include "cli/progressline.h"
#include "pieces/sha256.h"
#include "platform/files/files.h"

namespace tandrel::cli {

/// What one copy moves, and where its bytes are also counted.
struct CopyJob {
    platform::File* src = nullptr;
    std::string srcname;
    std::int64_t offset = 0;  ///< first byte of `src`, counted from 0
    std::int64_t length = 0;
    platform::File* dst = nullptr;
    std::string dstname;
    pieces::Sha256* hash = nullptr;   ///< hashes the bytes when set
    pieces::Sha256* whole = nullptr;  ///< a second hash of the same bytes when set
};

/// The bytes of a copy that reads and writes; allocated once per command.
std::vector<char> copybuffer();
/// Copies the job's stretch; false after reporting the file and the reason
/// (a source that ends early included).
bool copydata(const CopyJob& job, std::vector<char>& buffer, ProgressLine& line);

}  // namespace tandrel::cli

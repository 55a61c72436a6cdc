/*
 * Reads a file front to back through the caller's buffer, feeding the hash and the progress line
 * together.
 */
#include "cli/hashfile.h"

#include "cli/report.h"
#include "pieces/sha256.h"
#include "platform/files/files.h"

namespace tandrel::cli {

using namespace tandrel::pieces;
using namespace tandrel::platform;

bool hashfile(const std::string& path, std::vector<char>& buffer, ProgressLine& line,
              std::string& hash) {
    FileHandle f;
    int err = open_read(path, f);
    Sha256 sha;
    std::int64_t offset = 0;
    // Starts at 1 so that the first read happens; a read of 0 bytes then marks the end of the
    // file. The buffer must not be empty.
    std::int64_t got = 1;
    while (err == 0 && got > 0) {
        err = read_at(*f, offset, buffer.data(), static_cast<std::int64_t>(buffer.size()), got);
        sha.update(buffer.data(), static_cast<std::size_t>(err == 0 ? got : 0));
        offset += got;
        advanceline(line, got);
    }
    if (err != 0) {
        endline(line);
        reporterror(path, err);
        return false;
    }
    hash = sha.hex();
    return true;
}

}  // namespace tandrel::cli

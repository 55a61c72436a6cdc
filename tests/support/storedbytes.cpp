/*
 * Walks a directory tree and adds up file lengths, reporting trouble through error codes instead
 * of exceptions.
 */
#include "storedbytes.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::int64_t stored_bytes(const std::string& dir) {
    std::int64_t total = 0;
    std::error_code error;
    fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        // Kept apart from `error`, so that a file that vanishes during the walk counts 0 and does
        // not end it.
        std::error_code fault;
        if (fs::is_regular_file(it->symlink_status(fault)) && !fault) {
            const auto size = it->file_size(fault);
            total += fault ? 0 : static_cast<std::int64_t>(size);
        }
    }
    return total;
}

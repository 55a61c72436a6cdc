/*
 * Opens, measures, reads and parses a checksum file, carrying one error code through the steps so
 * that a failure other than a missing file ends as Unreadable. The path is recorded first, so it
 * is there even when no file is.
 */
#include "pieces/checksumload.h"

#include "util/typedpath.h"

namespace tandrel::pieces {

namespace {

/// A checksum file of 99 pieces is a few kilobytes; this caps what is read.
constexpr std::int64_t MostBytes = 1 << 20;

}  // namespace

LoadedSums load_checksums(const Series& series) {
    return load_checksum_file(util::join_path(series.dir, checksum_name(series.base)));
}

LoadedSums load_checksum_file(const std::string& path) {
    LoadedSums loaded;
    loaded.path = path;
    platform::FileHandle f;
    int err = platform::open_read(loaded.path, f);
    if (platform::is_missing(err)) {
        return loaded;
    }
    if (err == 0) {
        err = platform::file_info(*f, loaded.info);
    }
    // Decided before the buffer is made, so an oversized file never has memory set aside for it.
    if (err == 0 && (!loaded.info.regular || loaded.info.size > MostBytes)) {
        loaded.state = SumsState::NotSums;
        return loaded;
    }
    std::string text(static_cast<std::size_t>(err == 0 ? loaded.info.size : 0), '\0');
    std::int64_t got = 0;
    if (err == 0) {
        err = platform::read_at(*f, 0, text.data(), loaded.info.size, got);
    }
    if (err != 0) {
        loaded.state = SumsState::Unreadable;
        loaded.error = err;
        return loaded;
    }
    // The read may give fewer bytes than the size said; the zero bytes left over must not reach
    // the parser.
    text.resize(static_cast<std::size_t>(got));
    loaded.state = parse_checksum(text, loaded.sums, loaded.problem) ? SumsState::Loaded
                                                                     : SumsState::Malformed;
    return loaded;
}

}  // namespace tandrel::pieces

/*
 * Finds, reads and parses the checksum file of a series through one open handle, so the size
 * examined belongs to the very file that is read. A missing file gives None without a message,
 * while the other failures are reported before Bad is returned.
 */
#include "cli/loadchecksum.h"

#include "cli/report.h"
#include "util/typedpath.h"

namespace tandrel::cli {

using namespace tandrel::pieces;
using namespace tandrel::platform;

namespace {

/// A checksum file of 99 pieces is a few kilobytes; this caps what is read.
constexpr std::int64_t MostBytes = 1 << 20;

}  // namespace

SumsFound loadchecksum(const Series& series, ChecksumFile& sums, std::string& path,
                       FileInfo& info) {
    path = util::join_path(series.dir, checksumname(series.base));
    FileHandle f;
    int err = open_read(path, f);
    if (is_missing(err)) {
        return SumsFound::None;
    }
    if (err == 0) {
        err = file_info(*f, info);
    }
    if (err != 0) {
        reporterror(path, err);
        return SumsFound::Bad;
    }
    // The size is tested before the buffer is allocated, so it bounds the memory used; exactly
    // 1048576 bytes still passes.
    if (!info.regular || info.size > MostBytes) {
        report(path, "not a checksum file");
        return SumsFound::Bad;
    }
    std::string text(static_cast<std::size_t>(info.size), '\0');
    std::int64_t got = 0;
    if ((err = read_at(*f, 0, text.data(), info.size, got)) != 0) {
        reporterror(path, err);
        return SumsFound::Bad;
    }
    // Without this a short read would hand the parser trailing zero bytes.
    text.resize(static_cast<std::size_t>(got));
    std::string error;
    if (!parsechecksum(text, sums, error)) {
        report(path, error);
        return SumsFound::Bad;
    }
    return SumsFound::Loaded;
}

}  // namespace tandrel::cli

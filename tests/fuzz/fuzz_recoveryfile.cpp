// Any bytes as the file of a recovery piece: the reader of a piece's file
// (its header, its footer, the manifest the footer points to) finds what the
// reader of a whole piece in memory finds, and never reads past the file.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "pieces/recoverypiece.h"
#include "pieces/recoveryseries.h"
#include "platform/files/files.h"

using namespace tandrel;
using namespace tandrel::pieces;

namespace {

void expect(bool holds) {
    if (!holds) {
        std::abort();
    }
}

/// One file for every input, in a directory of the process's own.
const std::string& scratch() {
    static const std::string path = [] {
        char dir[] = "/tmp/fuzzrecXXXXXX";
        expect(mkdtemp(dir) != nullptr);
        return std::string(dir) + "/film.pa1";
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    platform::FileHandle f;
    expect(platform::create_file(scratch(), platform::Replace::Yes, f) == 0);
    expect(platform::write_at(*f, 0, data, static_cast<std::int64_t>(size)) == 0);
    const RecoveryFrame frame = read_recovery_frame(*f, static_cast<std::int64_t>(size));
    expect(frame.error == 0);

    RecoveryPiece piece;
    const bool whole = parse_recovery_piece(bytes, piece) == FormatFault::None;
    const bool framed = frame.header == FormatFault::None && frame.trailer == FormatFault::None;
    expect(whole == framed);
    if (whole) {
        expect(frame.header_record == piece.header);
        expect(frame.manifest == piece.manifest);
        expect(frame.data_length == static_cast<std::int64_t>(piece.data.size()));
    }
    platform::close_file(f);
    return 0;
}

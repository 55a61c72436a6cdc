// Any file of at least 15 bytes reads as a header, and its magic is valid
// exactly when its first nine bytes are the length 8 and "TANDRELX".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "pieces/pieceapp.h"
#include "pieces/pieceheader.h"
#include "pieces/series.h"
#include "testdrives.h"

using namespace tandrel::pieces;

namespace {

const std::string& piece_dir() {
    static const std::string dir = [] {
        char pattern[] = "/tmp/thXXXXXX";
        const std::string made = mkdtemp(pattern);
        set_test_drives({{'C', made, -1, false}});
        return made;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = piece_dir() + "/PIECE.PR1";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // The series reader of both front ends and the dialogue's header routine
    // read the same bytes alike.
    const PieceEntry entry = read_piece(path, "PIECE.PR1", 1);
    const tandrel::platform::Fault fault = readheader("C:\\PIECE.PR1", PieceHeader);
    const bool whole = size >= 15;
    const bool expected = whole && data[0] == 8 && std::memcmp(data + 1, "TANDRELX", 8) == 0;
    if (entry.sound() != expected || entry.file_size != static_cast<std::int64_t>(size)) {
        std::abort();
    }
    if (!whole) {
        // A short piece is a short read for the dialogue (error 100), and for
        // the series reader truncated or foreign, never sound.
        const bool begins =
            size == 0 ||
            (data[0] == 8 && std::memcmp(data + 1, "TANDRELX", size - 1 < 8 ? size - 1 : 8) == 0);
        if (fault.dos != 100 ||
            entry.state != (begins ? PieceState::Truncated : PieceState::Foreign)) {
            std::abort();
        }
        return 0;
    }
    if (fault || has_magic(PieceHeader) != expected || PieceHeader.LastPiece != data[14] ||
        entry.last != (expected && data[14] == 1)) {
        std::abort();
    }
    return 0;
}

// Any file of at least 15 bytes reads as a header, and its magic is valid
// exactly when its first nine bytes are the length 8 and "TANDRELX".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "pieces/pieceheader.h"
#include "pieces/readheader.h"
#include "testdrives.h"

using namespace tandrel::pieces;

namespace {

const std::string& piecepath() {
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
    if (size < 15) {
        return 0;  // a short piece ends the program with error 100, as a unit test shows
    }
    std::ofstream(piecepath() + "/PIECE.PR1", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    readheader("C:\\PIECE.PR1");
    const bool expected = data[0] == 8 && std::memcmp(data + 1, "TANDRELX", 8) == 0;
    if (validmagic() != expected || PieceHeader.LastPiece != data[14]) {
        std::abort();
    }
    return 0;
}

#pragma once
// The cut of a stream that can be read only once (standard input, a pipe):
// its bytes pass through a few fixed chunks into the pieces, front to back;
// a piece is made only once its first byte has come, so that the stream's
// end is known when a piece is full, and the last piece is flagged as the
// last once the stream has ended and its data is durable. The SHA-256 of
// every piece file and of the whole stream are worked out on threads of
// their own from the same chunks. Where each piece goes is the front end's:
// a directory, the next directory of a list, or the medium it waits for.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pieces/copier.h"
#include "pieces/piecesuffix.h"
#include "platform/files/files.h"

namespace tandrel::pieces {

/// Where one piece of a stream goes.
struct PiecePlace {
    std::string path;       ///< where its file is made
    std::string name;       ///< names it in a fault
    std::int64_t room = 0;  ///< the most data bytes it takes, at least 1
    platform::Replace replace = platform::Replace::No;
};

/// A piece of a stream that is complete.
struct StreamPiece {
    int number = 0;
    std::string path;
    std::string name;
    std::int64_t length = 0;  ///< its data bytes
    bool last = false;
};

/// The front end's side of the cut.
class StreamPlaces {
  public:
    virtual ~StreamPlaces() = default;
    /// The place of piece `number`, whose first byte has come; false stops
    /// the cut before anything of that piece is made.
    virtual bool place(int number, PiecePlace& place) = 0;
    /// Piece `number` is complete: its file closed (its data and its entry
    /// durable as the job's PieceSync says), the last one flagged.
    virtual void done(const StreamPiece& piece) = 0;
};

enum class StreamEnd {
    Cut,      ///< the stream has ended and every piece is complete
    Empty,    ///< the stream ended before its first byte: nothing was made
    TooLong,  ///< a byte came for a piece past the most: the pieces are complete, none is last
    Stopped,  ///< the front end stopped it before the next piece
    Failed,   ///< a read or a write failed: see the fault
};

/// Whether the digests are worked out.
enum class StreamDigests { No, Yes };
/// When a piece that is not the last is made durable: as its file is closed
/// (on a removable medium, as every file there), or before the front end
/// hears of it whatever its medium (a disk about to be taken out).
enum class PieceSync { AtClose, Each };

struct StreamCutJob {
    platform::File* input = nullptr;
    std::string_view input_name;  ///< names the stream in a fault
    StreamPlaces* places = nullptr;
    StreamDigests digests = StreamDigests::No;
    PieceSync sync = PieceSync::AtClose;
    ProgressSink* progress = nullptr;
    int most_pieces = MaxPieces;
};

struct StreamCutResult {
    StreamEnd end = StreamEnd::Cut;
    platform::Fault fault;
    std::int64_t size = 0;            ///< bytes of the stream that reached the pieces
    std::vector<StreamPiece> pieces;  ///< the complete pieces
    std::vector<std::string> made;    ///< every piece file made, an incomplete one included
    /// With the digests: the stream's, and each complete piece file's (its
    /// header included), in the order of the pieces.
    std::string sha256;
    std::vector<std::string> piece_sha256;
};

StreamCutResult cut_stream(const StreamCutJob& job);

}  // namespace tandrel::pieces

#include "pieces/streamcut.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "pieces/chunkpool.h"
#include "pieces/cutplan.h"
#include "pieces/fedhash.h"
#include "pieces/piecewrite.h"

namespace tandrel::pieces {

using platform::Fault;
using platform::Operation;

namespace {

/// Chunks of the pool, and their size: a few reads of a pipe each, and
/// enough of them for the hashes to keep pace with the writes.
constexpr std::size_t ChunkCount = 8;
constexpr std::size_t ChunkBytes = std::size_t{256} << 10;

/// The digests of a cut: the whole stream, and each piece file twice, with
/// its header as a piece that is not the last and as the last one: which
/// of the two it is shows only when the stream goes on past it or not.
struct Digests {
    FedHash whole, not_last, last;

    void begin_piece() {
        not_last.begin(header_bytes(piece_header(Last::No)));
        last.begin(header_bytes(piece_header(Last::Yes)));
    }
    void feed(const SharedChunk& chunk, std::size_t offset, std::size_t length) {
        whole.feed(chunk, offset, length);
        not_last.feed(chunk, offset, length);
        last.feed(chunk, offset, length);
    }
    void end_piece() {
        not_last.end();
        last.end();
    }
};

/// A cut under way.
class StreamCut {
  public:
    explicit StreamCut(const StreamCutJob& job) : job_(job) {
        if (job.digests == StreamDigests::Yes) {
            digests_.emplace();
            digests_->whole.begin("");
        }
    }

    StreamCutResult run();

  private:
    bool fill();
    bool start_piece();
    bool write_bytes();
    bool finish_piece(Last last);
    void take_digests();
    bool failed(int error, Operation operation, const std::string& name) {
        result_.end = StreamEnd::Failed;
        result_.fault = {error, operation, name};
        return false;
    }

    const StreamCutJob& job_;
    StreamCutResult result_;
    ChunkPool pool_{ChunkCount, ChunkBytes};
    std::optional<Digests> digests_;  // after the pool: gone before it
    std::shared_ptr<Chunk> chunk_;
    std::size_t at_ = 0;  // the chunk's next byte
    PiecePlace place_;
    platform::FileHandle piece_;
    int number_ = 0;
    std::int64_t written_ = 0;  // data bytes of the piece under way
};

/// The next chunk of the stream, as full as it gets before the stream ends.
bool StreamCut::fill() {
    chunk_.reset();
    chunk_ = pool_.take();
    at_ = 0;
    while (chunk_->length < chunk_->capacity) {
        std::int64_t got = 0;
        if (const int err = platform::read_next(
                *job_.input, chunk_->bytes.get() + chunk_->length,
                static_cast<std::int64_t>(chunk_->capacity - chunk_->length), got)) {
            return failed(err, Operation::Read, std::string(job_.input_name));
        }
        if (got == 0) {
            break;
        }
        chunk_->length += static_cast<std::size_t>(got);
    }
    return true;
}

bool StreamCut::start_piece() {
    ++number_;
    if (number_ > job_.most_pieces) {
        result_.end = StreamEnd::TooLong;
        return false;
    }
    place_ = PiecePlace{};
    if (!job_.places->place(number_, place_)) {
        result_.end = StreamEnd::Stopped;
        return false;
    }
    if (place_.room < 1) {
        return failed(ENOSPC, Operation::Write, place_.name);
    }
    const Fault fault = create_piece(place_.path, place_.name, place_.replace, piece_);
    // A piece whose header could not be written is there all the same.
    if (!fault || fault.operation != Operation::Create) {
        result_.made.push_back(place_.path);
    }
    if (fault) {
        result_.end = StreamEnd::Failed;
        result_.fault = fault;
        return false;
    }
    if (digests_) {
        digests_->begin_piece();
    }
    written_ = 0;
    return true;
}

bool StreamCut::write_bytes() {
    const auto take = static_cast<std::size_t>(std::min<std::int64_t>(
        place_.room - written_, static_cast<std::int64_t>(chunk_->length - at_)));
    if (const int err =
            platform::write_at(*piece_, HeaderBytes + written_, chunk_->bytes.get() + at_,
                               static_cast<std::int64_t>(take))) {
        return failed(err, Operation::Write, place_.name);
    }
    if (digests_) {
        digests_->feed(chunk_, at_, take);
    }
    if (job_.progress != nullptr) {
        job_.progress->advance(static_cast<std::int64_t>(take));
    }
    at_ += take;
    written_ += static_cast<std::int64_t>(take);
    result_.size += static_cast<std::int64_t>(take);
    return true;
}

bool StreamCut::finish_piece(Last last) {
    if (last == Last::Yes) {
        if (const Fault fault = flag_last(*piece_, place_.name)) {
            result_.end = StreamEnd::Failed;
            result_.fault = fault;
            return false;
        }
    } else if (job_.sync == PieceSync::Each) {
        if (const int err = platform::sync_file(*piece_)) {
            return failed(err, Operation::Sync, place_.name);
        }
    }
    if (const int err = platform::close_file(piece_)) {
        return failed(err, Operation::Close, place_.name);
    }
    if (digests_) {
        digests_->end_piece();
    }
    const StreamPiece piece{number_, place_.path, place_.name, written_, last == Last::Yes};
    result_.pieces.push_back(piece);
    job_.places->done(piece);
    return true;
}

void StreamCut::take_digests() {
    digests_->whole.end();
    result_.sha256 = digests_->whole.wait(0);
    for (std::size_t i = 0; i < result_.pieces.size(); ++i) {
        FedHash& lane = result_.pieces[i].last ? digests_->last : digests_->not_last;
        result_.piece_sha256.push_back(lane.wait(i));
    }
}

StreamCutResult StreamCut::run() {
    if (!fill()) {
        return result_;
    }
    if (chunk_->length == 0) {
        result_.end = StreamEnd::Empty;
        return result_;
    }
    for (;;) {
        if (!piece_ && !start_piece()) {
            return result_;
        }
        if (!write_bytes()) {
            return result_;
        }
        if (at_ == chunk_->length) {
            if (!fill()) {
                return result_;
            }
            if (chunk_->length == 0) {
                if (finish_piece(Last::Yes) && digests_) {
                    take_digests();
                }
                return result_;
            }
        }
        if (written_ == place_.room && !finish_piece(Last::No)) {
            return result_;
        }
    }
}

}  // namespace

StreamCutResult cut_stream(const StreamCutJob& job) {
    // The digests let their chunks go before the cut's pool goes.
    StreamCut cut(job);
    return cut.run();
}

}  // namespace tandrel::pieces

#pragma once
// The dialogue's copier on DOS names: `pieceapp` appends a range of one file
// to another through the one copier, and the piece header's file routines.
// Each gives what happened as a value; the dialogue ends the program on a
// failure, as its messages say.

#include <cstdint>
#include <string_view>

#include "pieces/copyprogress.h"
#include "pieces/pieceheader.h"
#include "platform/files/files.h"

namespace tandrel::pieces {

/// How a `pieceapp` ended.
enum class AppendEnd {
    Appended,      ///< the range is at the end of the destination
    BeyondSource,  ///< the source holds fewer bytes than the range asks for
    Failed,        ///< an operation failed: see the fault
};

struct PieceAppResult {
    AppendEnd end = AppendEnd::Appended;
    platform::Fault fault;
};

/// Appends bytes `first_byte` to `last_byte` (1-based, inclusive) of `source`
/// to the end of `destination`, creating it when it cannot be opened (a
/// destination that exists but cannot be opened cannot be created either).
/// Only the first 79 characters of each path are used. The same text for
/// both appends the range to the end of that file. A range beyond the end of
/// the source, found before the copy or during it (a source that shrank),
/// is BeyondSource; the destination may then hold part of the range. A
/// long copy shows its progress line through `draw` when one is given.
PieceAppResult pieceapp(std::string_view source, std::int64_t first_byte, std::int64_t last_byte,
                        std::string_view destination, ProgressDraw draw = nullptr);
/// The same copy from a source the caller holds open; `source_name` names it.
PieceAppResult pieceapp_from(platform::File& source, std::string_view source_name,
                             std::int64_t first_byte, std::int64_t last_byte,
                             std::string_view destination, ProgressDraw draw = nullptr);
/// The same copy from a source the caller holds open to the end of a
/// destination it holds open too (from `open_append`); the names name them.
PieceAppResult pieceapp_into(platform::File& source, std::string_view source_name,
                             std::int64_t first_byte, std::int64_t last_byte,
                             platform::File& destination, std::string_view destination_name,
                             ProgressDraw draw = nullptr);
/// Opens the host file `path` to append to as `pieceapp` opens its
/// destination: an existing file that opens for reading and writing, else a
/// new one, created (a name that exists but cannot be opened cannot be made
/// anew: access denied). `name` names it in a fault.
platform::Fault open_append(std::string_view path, std::string_view name, platform::FileHandle& f);

/// Creates the file at the DOS path (an existing one of that name is
/// emptied; a read-only one refused), writes `header` into it as its 15
/// bytes with LastPiece 0, and closes it: `flag_last` sets the flag once the
/// piece's data is in.
platform::Fault writeheader(std::string_view path, const PieceHeaderRecord& header);
/// Sets LastPiece := 1 in the piece at the DOS path, once its data is made
/// durable, and makes that durable too.
platform::Fault flag_last(std::string_view path);
/// Reads the first 15 bytes of the file at the DOS path into `header`. A
/// file shorter than that is a short read (DOS error 100).
platform::Fault readheader(std::string_view path, PieceHeaderRecord& header);

}  // namespace tandrel::pieces

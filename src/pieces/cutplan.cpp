/*
 * Does the arithmetic that lays a source out in pieces and the tests a layout must pass. A cut by
 * number is first turned into a piece size, so both kinds of cut share one path and the count
 * always follows from the size. Single pieces are worked out from the layout on demand, not
 * stored. Only the name check asks the host anything.
 */
#include "pieces/cutplan.h"

#include <algorithm>

#include "pieces/piecesuffix.h"

namespace tandrel::pieces {

// Testing the remainder avoids adding to the size, which could overflow. 10 bytes in pieces of 4
// give 2 + 1 = 3; an empty source gives 0.
std::int64_t piece_count(std::int64_t source_size, std::int64_t piece_size) {
    return source_size / piece_size + (source_size % piece_size > 0 ? 1 : 0);
}

// The 1 is added even when the division is exact: 9 bytes in 3 pieces give a size of 4, so 4, 4
// and 1. For 4 bytes in 3 the size is 2, and only two pieces result.
std::int64_t size_for_count(std::int64_t source_size, std::int64_t count) {
    return source_size / count + 1;
}

CutLayout layout_by_size(std::int64_t size, std::int64_t piece_size) {
    return {size, piece_size, piece_count(size, piece_size)};
}

CutLayout layout_by_count(std::int64_t size, std::int64_t count) {
    return layout_by_size(size, size_for_count(size, count));
}

PlannedPiece planned_piece(const CutLayout& layout, int number) {
    PlannedPiece piece;
    piece.number = number;
    piece.offset = (number - 1) * layout.piece_size;
    piece.length = std::min(layout.piece_size, layout.size - piece.offset);
    piece.last = number == layout.count;
    return piece;
}

CountCheck check_count(const CutLayout& layout, SinglePiece single) {
    if (layout.count > MaxPieces) {
        return CountCheck::TooMany;
    }
    if (layout.count == 1 && single == SinglePiece::Refused) {
        return CountCheck::OnlyOne;
    }
    return CountCheck::Fine;
}

std::int64_t largest_piece_file(const CutLayout& layout) {
    // A source smaller than one piece fills only its own size.
    return HeaderBytes + std::min(layout.piece_size, layout.size);
}

bool file_fits_file_system(std::int64_t bytes, std::int64_t largest_file) {
    return largest_file < 0 || bytes <= largest_file;
}

bool pieces_fit_file_system(const CutLayout& layout, std::int64_t largest_file) {
    return file_fits_file_system(largest_piece_file(layout), largest_file);
}

std::int64_t space_needed(const CutLayout& layout, std::int64_t replaced) {
    return layout.size + HeaderBytes * layout.count - replaced;
}

std::int64_t disk_usable(std::int64_t free, std::int64_t fit, std::int64_t largest_file) {
    const std::int64_t largest_piece = largest_file >= 0 ? std::min(fit, largest_file) : fit;
    // Adding the reserve here cancels its removal in disk_piece_room, so there the data plus its
    // header stays within `largest_piece`.
    return std::min(free, largest_piece - HeaderBytes + DiskReserve);
}

std::int64_t disk_piece_room(std::int64_t free, std::int64_t fit, std::int64_t largest_file) {
    return disk_usable(free, fit, largest_file) - DiskReserve;
}

NameCheck check_name(std::string_view path, const platform::FileInfo& source) {
    NameCheck check;
    platform::FileInfo info;
    const int err = platform::path_info(path, info);
    if (platform::is_missing(err)) {
        return check;
    }
    if (err != 0) {
        check.state = NameState::Unknown;
        // Tested before the kind of file, so that a path leading to the source is never reported
        // as a file to replace.
        check.error = err;
    } else if (platform::same_file(info, source)) {
        check.state = NameState::TheSource;
    } else if (!info.regular) {
        check.state = NameState::NotRegular;
    } else {
        check.state = NameState::Taken;
        check.size = info.size;
    }
    return check;
}

}  // namespace tandrel::pieces

#pragma once

#include <cstdint>
#include <string_view>

/// The part shared by both cuts to a directory: the destination question,
/// the free-space check, then pieces of `piecesize` data bytes (the last one
/// holding the rest) written as SourceName.pr1, .pr2 ... in the destination.
/// Returns without writing anything when the destination choice is cancelled.
void cuttodir(std::string_view sourcepath, std::int64_t sourcesize, std::int64_t piecesize);

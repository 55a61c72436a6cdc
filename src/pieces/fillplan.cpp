#include "pieces/fillplan.h"

#include <algorithm>

#include "pieces/cutplan.h"
#include "pieces/piecesuffix.h"
#include "pieces/recoverycut.h"

namespace tandrel::pieces {

namespace {

/// The longest data piece whose recovery piece fits in `room` bytes; -1
/// when not even the recovery piece of an empty one does.
std::int64_t longest_recovered(std::int64_t room, std::int64_t k, int m, std::size_t name_bytes) {
    std::int64_t low = -1, high = room;  // fits at low, not beyond high
    while (low < high) {
        const std::int64_t mid = low + (high - low + 1) / 2;
        const std::vector<std::int64_t> lengths(static_cast<std::size_t>(k), mid);
        if (recovery_piece_file(lengths, m, name_bytes) <= room) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    return low;
}

/// The data bytes one piece may take in a directory.
std::int64_t data_room(const FillDirectory& dir) {
    return std::max<std::int64_t>(piece_file_room(dir.space) - HeaderBytes, 0);
}

/// The refusals that do not depend on sizes: a directory on the source's
/// medium, two on one medium, too few directories for the recovery pieces.
template <typename Plan>
bool media_refused(const FillJob& job, Plan& plan) {
    const auto& dirs = job.directories;
    for (std::size_t i = 0; i < dirs.size(); ++i) {
        if (job.source_device != 0 && dirs[i].device == job.source_device) {
            plan.refusal = FillRefusal::SourceMedium;
            plan.directory = i;
            return true;
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (dirs[j].device == dirs[i].device) {
                plan.refusal = FillRefusal::SharedMedium;
                plan.directory = i;
                plan.other = j;
                return true;
            }
        }
    }
    if (dirs.size() < static_cast<std::size_t>(job.recovery_pieces) + 1) {
        plan.refusal = FillRefusal::TooFewDirectories;
        return true;
    }
    return false;
}

/// What the recovery pieces after `plan`'s data pieces lack, in bytes, on
/// the directories from `first` on.
std::int64_t recovery_shortfall(const FillJob& job, const FillPlan& plan, std::size_t first) {
    std::vector<std::int64_t> lengths;
    for (const FilledPiece& p : plan.data) {
        lengths.push_back(p.length);
    }
    const std::int64_t file = recovery_piece_file(lengths, job.recovery_pieces, job.name_bytes);
    std::int64_t missing = 0;
    for (int r = 0; r < job.recovery_pieces; ++r) {
        const auto at = first + static_cast<std::size_t>(r);
        const std::int64_t room =
            at < job.directories.size() ? piece_file_room(job.directories[at].space) : 0;
        missing += std::max<std::int64_t>(file - room, 0);
    }
    return missing;
}

}  // namespace

std::int64_t piece_file_room(const platform::Space& space) {
    if (space.free < 0) {
        return 0;
    }
    const std::int64_t fit = platform::mappedfit(space.free, space.map_block);
    const std::int64_t room = disk_piece_room(space.free, fit, space.largest_file);
    return room >= 1 ? room + HeaderBytes : 0;
}

FillPlan plan_fill(std::int64_t size, const FillJob& job) {
    FillPlan plan;
    if (media_refused(job, plan)) {
        return plan;
    }
    const std::size_t data_directories =
        job.directories.size() - static_cast<std::size_t>(job.recovery_pieces);
    std::int64_t offset = 0;
    for (std::size_t i = 0; i < data_directories && offset < size; ++i) {
        const std::int64_t length = std::min(data_room(job.directories[i]), size - offset);
        if (length < 1) {
            plan.refusal = FillRefusal::NoRoom;
            plan.directory = i;
            return plan;
        }
        plan.data.push_back({static_cast<int>(i) + 1, i, offset, length, false});
        offset += length;
    }
    if (plan.data.empty()) {
        return plan;
    }
    if (offset < size) {
        plan.refusal = FillRefusal::TooLittleRoom;
        plan.missing = size - offset + recovery_shortfall(job, plan, data_directories);
        return plan;
    }
    plan.data.back().last = true;
    if (plan.data.size() > static_cast<std::size_t>(MaxPieces)) {
        plan.refusal = FillRefusal::TooManyPieces;
        return plan;
    }
    if (const std::int64_t missing = recovery_shortfall(job, plan, plan.data.size())) {
        plan.refusal = FillRefusal::TooLittleRoom;
        plan.missing = missing;
        return plan;
    }
    std::int64_t longest = 0;
    for (const FilledPiece& p : plan.data) {
        longest = std::max(longest, p.length);
    }
    for (int r = 1; r <= job.recovery_pieces; ++r) {
        plan.recovery.push_back(
            {r, plan.data.size() + static_cast<std::size_t>(r) - 1, 0, longest, false});
    }
    return plan;
}

StreamFill plan_stream_fill(const FillJob& job) {
    StreamFill plan;
    if (media_refused(job, plan)) {
        return plan;
    }
    const std::size_t m = static_cast<std::size_t>(job.recovery_pieces);
    const std::size_t data_directories = job.directories.size() - m;
    if (data_directories > static_cast<std::size_t>(MaxPieces)) {
        plan.refusal = FillRefusal::TooManyPieces;
        return plan;
    }
    // However long the stream turns out, each recovery piece must take the
    // longest data piece: the data pieces are cut no longer than that.
    std::int64_t cap = -1;
    for (std::size_t r = data_directories; r < job.directories.size(); ++r) {
        const std::int64_t longest = longest_recovered(piece_file_room(job.directories[r].space),
                                                       static_cast<std::int64_t>(data_directories),
                                                       job.recovery_pieces, job.name_bytes);
        if (longest < 1) {
            plan.refusal = FillRefusal::NoRoom;
            plan.directory = r;
            return plan;
        }
        cap = cap < 0 ? longest : std::min(cap, longest);
        plan.recovery_directories.push_back(r);
    }
    for (std::size_t i = 0; i < data_directories; ++i) {
        std::int64_t room = data_room(job.directories[i]);
        if (cap >= 0) {
            room = std::min(room, cap);
        }
        if (room < 1) {
            plan.refusal = FillRefusal::NoRoom;
            plan.directory = i;
            return plan;
        }
        plan.rooms.push_back(room);
    }
    return plan;
}

}  // namespace tandrel::pieces

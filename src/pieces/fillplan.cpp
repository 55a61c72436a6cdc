#include "pieces/fillplan.h"

#include <algorithm>

#include "pieces/cutplan.h"
#include "pieces/piecesuffix.h"
#include "pieces/recoverycut.h"

namespace tandrel::pieces {

namespace {

/// The space less `reserve` bytes kept free, rounded up to whole blocks.
platform::Space less_reserve(platform::Space space, std::int64_t reserve) {
    if (reserve > 0 && space.free >= 0) {
        const std::int64_t block = std::max<std::int64_t>(space.block, 1);
        space.free = std::max<std::int64_t>(space.free - (reserve + block - 1) / block * block, 0);
    }
    return space;
}

/// What directory `i` grants a piece: its space less the job's reserve there.
platform::Space piece_space(const FillJob& job, std::size_t i) {
    const platform::Space& space = job.directories[i].space;
    return i == job.reserve_in ? less_reserve(space, job.reserve) : space;
}

/// The data bytes one piece may take in directory `i`.
std::int64_t data_room(const FillJob& job, std::size_t i) {
    return std::max<std::int64_t>(piece_file_room(piece_space(job, i)) - HeaderBytes, 0);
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

/// Each directory in turn takes as much as its medium holds, until the
/// file is in.
void fill_greedily(std::int64_t size, const FillJob& job, FillPlan& plan) {
    std::int64_t offset = 0;
    for (std::size_t i = 0; i < job.directories.size() && offset < size; ++i) {
        const std::int64_t length = std::min(data_room(job, i), size - offset);
        if (length < 1) {
            plan.refusal = FillRefusal::NoRoom;
            plan.directory = i;
            return;
        }
        plan.data.push_back({static_cast<int>(i) + 1, i, offset, length, false});
        offset += length;
    }
    if (offset < size) {
        plan.refusal = FillRefusal::TooLittleRoom;
        plan.missing = size - offset;
        return;
    }
    plan.data.back().last = true;
}

/// The longest data piece whose recovery piece each of the M directories
/// after the first `k` takes, with `k` data pieces; below 1 when one of them
/// takes none (`short_at` is then that one), -1 when M is 0.
std::int64_t recovery_cap(const FillJob& job, std::size_t k, std::size_t& short_at) {
    std::int64_t cap = -1;
    for (std::size_t r = k; r < k + static_cast<std::size_t>(job.recovery_pieces); ++r) {
        const std::int64_t longest =
            longest_recovered(piece_file_room(piece_space(job, r)), static_cast<std::int64_t>(k),
                              job.recovery_pieces, job.name_bytes);
        if (longest < 1) {
            short_at = r;
            return longest;
        }
        cap = cap < 0 ? longest : std::min(cap, longest);
    }
    return cap;
}

/// The room of data directory `i` when no data piece may pass `cap`.
std::int64_t capped_room(const FillJob& job, std::size_t i, std::int64_t cap) {
    return std::min(data_room(job, i), cap);
}

/// The file in the first `k` directories, none of its pieces longer than
/// `cap`, each of them at least one byte; false when they do not hold it.
bool lay_data(std::int64_t size, const FillJob& job, std::size_t k, std::int64_t cap,
              FillPlan& plan) {
    std::int64_t held = 0;
    for (std::size_t i = 0; i < k; ++i) {
        held += capped_room(job, i, cap);
    }
    if (held < size || size < static_cast<std::int64_t>(k)) {
        return false;
    }
    std::int64_t offset = 0;
    for (std::size_t i = 0; i < k; ++i) {
        // Bytes are left for every directory after this one.
        const std::int64_t later = static_cast<std::int64_t>(k - 1 - i);
        const std::int64_t length = std::min(capped_room(job, i, cap), size - offset - later);
        if (length < 1) {
            plan.data.clear();
            return false;
        }
        plan.data.push_back({static_cast<int>(i) + 1, i, offset, length, i + 1 == k});
        offset += length;
    }
    return true;
}

/// The fewest data directories whose pieces the M directories after them
/// take as recovery pieces: the data pieces no longer than those can take.
void fill_with_recovery(std::int64_t size, const FillJob& job, FillPlan& plan) {
    const std::size_t data_directories =
        job.directories.size() - static_cast<std::size_t>(job.recovery_pieces);
    std::size_t short_at = 0;
    std::int64_t cap = -1;
    for (std::size_t k = 1; k <= data_directories; ++k) {
        cap = recovery_cap(job, k, short_at);
        if (cap >= 1 && lay_data(size, job, k, cap, plan)) {
            std::int64_t longest = 0;
            for (const FilledPiece& p : plan.data) {
                longest = std::max(longest, p.length);
            }
            for (int r = 1; r <= job.recovery_pieces; ++r) {
                plan.recovery.push_back(
                    {r, k + static_cast<std::size_t>(r) - 1, 0, longest, false});
            }
            return;
        }
    }
    // Nothing held it: what the most directories for data lack.
    if (cap < 1) {
        plan.refusal = FillRefusal::NoRoom;
        plan.directory = short_at;
        return;
    }
    std::int64_t held = 0;
    for (std::size_t i = 0; i < data_directories; ++i) {
        if (capped_room(job, i, cap) < 1) {
            plan.refusal = FillRefusal::NoRoom;
            plan.directory = i;
            return;
        }
        held += capped_room(job, i, cap);
    }
    plan.refusal = FillRefusal::TooLittleRoom;
    plan.missing = std::max<std::int64_t>(size - held, 1);
}

}  // namespace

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

std::int64_t piece_file_room(const platform::Space& space) {
    if (space.free < 0) {
        return 0;
    }
    const std::int64_t fit = platform::mapped_fit(space.free, space.map_block);
    const std::int64_t room = disk_piece_room(space.free, fit, space.largest_file);
    return room >= 1 ? room + HeaderBytes : 0;
}

std::int64_t piece_file_room(const platform::Space& space, std::int64_t reserve) {
    return piece_file_room(less_reserve(space, reserve));
}

FillPlan plan_fill(std::int64_t size, const FillJob& job) {
    FillPlan plan;
    if (media_refused(job, plan) || size <= 0) {
        return plan;
    }
    if (job.recovery_pieces == 0) {
        fill_greedily(size, job, plan);
    } else {
        fill_with_recovery(size, job, plan);
    }
    if (plan.refusal == FillRefusal::None &&
        plan.data.size() > static_cast<std::size_t>(MaxPieces)) {
        plan.refusal = FillRefusal::TooManyPieces;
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
    std::size_t short_at = 0;
    const std::int64_t cap = recovery_cap(job, data_directories, short_at);
    if (m > 0 && cap < 1) {
        plan.refusal = FillRefusal::NoRoom;
        plan.directory = short_at;
        return plan;
    }
    for (std::size_t r = data_directories; r < job.directories.size(); ++r) {
        plan.recovery_directories.push_back(r);
    }
    for (std::size_t i = 0; i < data_directories; ++i) {
        std::int64_t room = data_room(job, i);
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

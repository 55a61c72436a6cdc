/*
 * Decides which inserted medium a cut may write its next piece to, and remembers the disks already
 * written. next() passes refusal() to wait_for_medium as the test for each medium, where an empty
 * text means the medium is accepted. done() adds to the list that refusal() compares later media
 * with, so a finished disk has to be noted before the next one is asked for.
 */
#include "cli/diskcutmedia.h"

#include <algorithm>

#include "cli/report.h"
#include "pieces/checksumfile.h"
#include "pieces/erasurecode.h"
#include "pieces/fillplan.h"
#include "pieces/piecesuffix.h"
#include "pieces/recoveryseries.h"
#include "util/typedpath.h"

namespace tandrel::cli {

using namespace tandrel::pieces;
using namespace tandrel::platform;

DiskCutMedia::DiskCutMedia(std::string base, std::uint64_t source_device, OtherFiles others,
                           std::int64_t reserve)
    : base_(std::move(base)), source_device_(source_device), others_(others), reserve_(reserve) {}

std::vector<std::string> DiskCutMedia::series_files(const std::string& root) const {
    std::vector<std::string> names;
    for (int n = 1; n <= MaxPieces; ++n) {
        names.push_back(base_ + piecesuffix(n));
    }
    for (int r = 1; r <= MaxRecoveryPieces; ++r) {
        names.push_back(base_ + recovery_suffix(r));
    }
    names.push_back(checksum_name(base_));
    std::vector<std::string> there;
    for (const std::string& name : names) {
        FileInfo info;
        // Any result but "missing" counts as there, so a name that exists but cannot be examined
        // is not taken for a free one.
        if (!is_missing(path_info(util::join_path(root, name), info))) {
            there.push_back(name);
        }
    }
    return there;
}

std::int64_t DiskCutMedia::room(const std::string& root, Kept kept) const {
    Space space;
    if (space_of(root, space) != 0) {
        return -1;
    }
    return piece_file_room(space, kept == Kept::Yes ? reserve_ : 0);
}

std::string DiskCutMedia::refusal(const Medium& medium, std::int64_t least) const {
    if (source_device_ != 0 && medium.device == source_device_) {
        return "holds the source: insert another";
    }
    if (medium.read_only) {
        return "is read-only: insert another";
    }
    // This comes before the look for other cuts' files: with OtherFiles::Replace that later check
    // lets a disk through, and a piece just written would be replaced. The name is joined to the
    // present root, so a disk mounted elsewhere is still recognised by inode, size and
    // modification time.
    for (const Done& d : done_) {
        FileInfo info;
        if (path_info(util::join_path(medium.root, d.name), info) == 0 &&
            info.inode == d.info.inode && info.size == d.info.size &&
            info.modified_ns == d.info.modified_ns) {
            return "holds disk " + std::to_string(d.number) + " of this cut: insert another";
        }
    }
    const std::vector<std::string> others = series_files(medium.root);
    if (!others.empty() && others_ == OtherFiles::Refuse) {
        return "holds " + others.front() +
               " from another cut: insert another, or give -f to replace what it holds";
    }
    const std::int64_t room = this->room(medium.root, Kept::Yes);
    if (room < least) {
        // A room of -1, for a medium that could not be measured, is shown as 0 bytes.
        return "has room for a file of " + std::to_string(std::max<std::int64_t>(room, 0)) +
               " bytes, the piece needs " + std::to_string(least) + ": insert another";
    }
    return {};
}

NextMedium DiskCutMedia::next(const std::string& prompt, std::int64_t least) const {
    return wait_for_medium(prompt, [&](const Medium& medium) { return refusal(medium, least); });
}

// Stops at the first file that cannot be removed; those before it are already gone. others_ is not
// consulted here, so the caller must have settled that replacing is wanted.
bool DiskCutMedia::clear(const std::string& root) const {
    for (const std::string& name : series_files(root)) {
        const std::string path = util::join_path(root, name);
        if (const int err = remove_file(path)) {
            report_error(path, err);
            return false;
        }
    }
    return true;
}

void DiskCutMedia::done(int number, const std::string& path) {
    Done d;
    d.number = number;
    d.name = util::last_component(path);
    path_info(path, d.info);
    done_.push_back(d);
}

std::vector<int> DiskCutMedia::numbers() const {
    std::vector<int> numbers;
    for (const Done& d : done_) {
        numbers.push_back(d.number);
    }
    return numbers;
}

}  // namespace tandrel::cli

#pragma once
// The disks of a cut to one disk after another: which medium may take the
// next piece (not the source's medium, not a read-only one, not one that
// holds a piece this cut wrote, nor, without -f, one that holds files of
// the series from another cut), where its piece goes, and what each disk
// done holds.

#include <cstdint>
#include <string>
#include <vector>

#include "cli/nextmedium.h"
#include "platform/files/files.h"

namespace tandrel::cli {

/// Whether files of the series from another cut on a disk are replaced.
enum class OtherFiles { Refuse, Replace };
/// Whether a disk's room is measured with the checksum file's kept free.
enum class Kept { Yes, No };

class DiskCutMedia {
  public:
    /// The disks of the pieces `base`.pr1 ... of a source on the medium
    /// `source_device` (0 for none); each keeps `reserve` bytes free beside
    /// its piece, for the checksum file.
    DiskCutMedia(std::string base, std::uint64_t source_device, OtherFiles others,
                 std::int64_t reserve);

    /// Says "PROMPT; waiting ..." and waits for a medium that takes a piece
    /// file of at least `least` bytes.
    NextMedium next(const std::string& prompt, std::int64_t least) const;
    /// The largest piece file the medium at `root` takes, with or without
    /// the reserve kept beside it; -1 when it cannot be measured.
    std::int64_t room(const std::string& root, Kept kept) const;
    /// Removes the files of the series from another cut on the medium at
    /// `root` (with -f); false after reporting one that stays.
    bool clear(const std::string& root) const;
    /// Notes the file at `path` that disk `number` now holds.
    void done(int number, const std::string& path);
    /// The disks done, in order.
    std::vector<int> numbers() const;

  private:
    std::string refusal(const platform::Medium& medium, std::int64_t least) const;
    std::vector<std::string> series_files(const std::string& root) const;

    struct Done {
        int number = 0;
        std::string name;
        platform::FileInfo info;
    };
    std::string base_;
    std::uint64_t source_device_;
    OtherFiles others_;
    std::int64_t reserve_;
    std::vector<Done> done_;
};

}  // namespace tandrel::cli

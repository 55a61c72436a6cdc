// The drive table file of the test executable.
#include "drivetable.h"

#include <fstream>
#include <system_error>

#include <gtest/gtest.h>

// Writes one tab-separated line per drive, then one per mounted medium with '*' in place of the
// letter. The text goes to a second file beside the target and is renamed over it only when
// complete, so a reader finds the old table or the new one, never half of one. Failures are
// reported as test failures.
void writedrivetable(const std::filesystem::path& file, const DriveTable& table,
                     const MountedMedia& media) {
    const std::filesystem::path aside = file.string() + ".new";
    {
        std::ofstream out(aside, std::ios::trunc);
        const auto line = [&out](char letter, const DriveEntry& entry) {
            out << letter << '\t' << entry.dir.string() << '\t' << entry.capacity << '\t'
                << (entry.read_only ? 1 : 0) << '\t' << entry.largest_file << '\t'
                << entry.map_block << '\n';
        };
        for (const auto& [letter, entry] : table) {
            line(letter, entry);
        }
        for (const DriveEntry& entry : media) {
            line('*', entry);
        }
        // Closed before the check, because buffered text may fail to reach the disk only now.
        out.close();
        if (!out) {
            ADD_FAILURE() << "cannot write the drive table " << aside;
            return;
        }
    }
    std::error_code err;
    std::filesystem::rename(aside, file, err);
    if (err) {
        ADD_FAILURE() << "cannot replace the drive table " << file << ": " << err.message();
    }
}

/*
 * Turns raw file system figures into the caps on one file without any system call, starting from
 * no caps and letting each check that applies fill in its own fields.
 */
#include "platform/drives/filecap.h"

namespace tandrel::platform {

namespace {

/// The magic numbers of statfs's f_type.
constexpr std::int64_t MsdosSuperMagic = 0x4d44;
constexpr std::int64_t ExtSuperMagic = 0xEF53;

/// FAT keeps a file's size in 32 bits.
constexpr std::int64_t FatLargestFile = (1LL << 32) - 1;

}  // namespace

FileSystemCaps file_system_caps(const FileSystemFigures& figures) {
    FileSystemCaps caps;
    if (figures.type == MsdosSuperMagic) {
        caps.largest_file = FatLargestFile;
        caps.largest_by = FileCap::FileSystem;
    }
    // With 4294967295 already set for FAT, a process limit of 1000000 replaces it, while an equal
    // limit leaves FileCap::FileSystem standing.
    if (figures.process_limit >= 0 &&
        (caps.largest_file < 0 || figures.process_limit < caps.largest_file)) {
        caps.largest_file = figures.process_limit;
        caps.largest_by = FileCap::Process;
    }
    if (figures.type == ExtSuperMagic && figures.block_size > 0) {
        caps.map_block = figures.block_size;
    }
    return caps;
}

}  // namespace tandrel::platform

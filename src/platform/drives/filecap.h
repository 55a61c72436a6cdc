#pragma once
// The caps a file system sets on one file: its largest size (FAT's 32-bit
// sizes, and the process's own file-size limit), and the block size of the
// file systems that keep a file's block map in data blocks of its own.

#include <cstdint>
#include <string>

#include "platform/drives/drives.h"

namespace tandrel::platform {

/// What statfs and the process's limit tell of the file system of a path.
struct FileSystemFigures {
    std::int64_t type = 0;            ///< statfs's f_type
    std::int64_t block_size = 0;      ///< statfs's f_bsize
    std::int64_t process_limit = -1;  ///< the process's soft file-size limit, -1 for none
};

/// What those figures allow one file.
struct FileSystemCaps {
    std::int64_t largest_file = -1;  ///< -1 for no cap
    FileCap largest_by = FileCap::None;
    std::int64_t map_block = -1;  ///< the block size of ext2, ext3, ext4; -1 for another one
};

/// The caps of a file system with these figures: FAT holds files of at most
/// 4 GiB less one byte, the process's limit caps every file system when it is
/// lower, and ext2, ext3 and ext4 map a file in blocks of their block size.
FileSystemCaps file_system_caps(const FileSystemFigures& figures);

/// The figures of the file system holding `path` (statfs, getrlimit); false
/// when statfs fails.
bool host_figures(const std::string& path, FileSystemFigures& figures);

/// The caps of the file system holding `root` alone, the process's limit
/// left out (statfs once); no caps when statfs fails.
FileSystemCaps file_system_only(const std::string& root);

/// The largest file a process may write where its file system holds files
/// of at most `cap` bytes (-1 for no cap): the smaller of that and the
/// process's file-size limit (its soft limit), -1 when neither caps it.
std::int64_t capped_by_process(std::int64_t cap);

}  // namespace tandrel::platform

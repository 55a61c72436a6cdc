#pragma once

#include <string>
#include <string_view>

namespace tandrel::util {

/// The full DOS path a typed path means, so that every later step (probes,
/// free space, messages) works on the same text:
/// - a host path (/home/ann/film.mkv) is the DOS path of the drive whose root
///   holds it;
/// - a path from the current drive's root (\tmp\x) is put on that drive;
/// - a drive's path (C:\tmp\x, C:/tmp/x) is kept, a drive-relative one (C:x)
///   joined to that drive's current directory, a drive alone (C:) is its root;
/// - any other name is joined to the current directory.
/// '/' separates like '\', doubled separators count as one, "." and ".." are
/// taken away, and no backslash ends the path except a drive's root (C:\).
/// A host path that no drive holds, and the empty text, come back unchanged.
std::string complete_path(std::string_view typed);

}  // namespace tandrel::util

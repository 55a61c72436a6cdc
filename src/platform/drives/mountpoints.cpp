/*
 * Picks the removable media out of a mount table's text and, for the live table, adds the device
 * number of each. Every line is split at blanks, its mount point decoded and then judged by its
 * place in the tree alone; the device and type fields are read only to reach the options. The
 * media come out in the table's order, which giving letters relies on.
 */
#include <sys/stat.h>

#include <sstream>

#include "platform/drives/drives.h"
#include "platform/drives/drivetable.h"

namespace tandrel::platform {

namespace {

bool octal_digit(char c) {
    return c >= '0' && c <= '7';
}

/// A mount point as the mount table spells it, with its octal escapes
/// (\040 for a blank and so on) decoded.
std::string unescaped(const std::string& field) {
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // `i + 3 < field.size()` keeps the three digits inside the field; a backslash without them
        // is copied as it stands.
        if (field[i] == '\\' && i + 3 < field.size() && octal_digit(field[i + 1]) &&
            octal_digit(field[i + 2]) && octal_digit(field[i + 3])) {
            // For \040 this is 0 * 64 + 4 * 8 + 0 = 32, a blank; the loop's own step then passes
            // the fourth character.
            text += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                      (field[i + 3] - '0'));
            i += 3;
        } else {
            text += field[i];
        }
    }
    return text;
}

std::vector<std::string> components(const std::string& path) {
    std::vector<std::string> parts;
    std::istringstream in(path);
    for (std::string part; std::getline(in, part, '/');) {
        // The leading '/' yields an empty first part, which would shift every count: /media/usb
        // must give 2 parts, not 3.
        if (!part.empty()) {
            parts.push_back(part);
        }
    }
    return parts;
}

/// True for the mount points where removable and external media appear.
bool removable_mount_point(const std::string& path) {
    const auto parts = components(path);
    const auto n = parts.size();
    // /mnt/usb, /media/usb, /media/ann/usb and /run/media/ann/usb match; /mnt itself and
    // /mnt/usb/sub do not.
    return (n == 2 && parts[0] == "mnt") || ((n == 2 || n == 3) && parts[0] == "media") ||
           (n == 4 && parts[0] == "run" && parts[1] == "media");
}

bool readonly_options(const std::string& options) {
    std::istringstream in(options);
    for (std::string option; std::getline(in, option, ',');) {
        // Whole options are compared, so errors=remount-ro does not count as read-only.
        if (option == "ro") {
            return true;
        }
    }
    return false;
}

bool listed(const std::vector<RemovableMount>& mounts, const std::string& root) {
    for (const RemovableMount& mount : mounts) {
        if (mount.root == root) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<RemovableMount> removable_mounts(std::string_view mounts) {
    std::vector<RemovableMount> media;
    std::istringstream in{std::string(mounts)};
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string device, point, type, options;
        fields >> device >> point >> type >> options;
        const std::string root = unescaped(point);
        // A root mounted twice keeps its first line, options included. A line too short to hold a
        // mount point leaves `root` empty, which has no components and is passed over.
        if (removable_mount_point(root) && !listed(media, root)) {
            media.push_back(RemovableMount{root, readonly_options(options)});
        }
    }
    return media;
}

std::vector<Medium> removable_media() {
    std::vector<Medium> media;
    for (const RemovableMount& mount : removable_mounts(mount_table())) {
        struct stat status {};
        // A medium whose root stat fails on is left out, as there is no device number to give for
        // it.
        if (stat(mount.root.c_str(), &status) == 0) {
            media.push_back(
                Medium{mount.root, static_cast<std::uint64_t>(status.st_dev), mount.read_only});
        }
    }
    return media;
}

}  // namespace tandrel::platform

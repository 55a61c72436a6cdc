#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/dosdirectory.h"
#include "platform/dos/dosname.h"
#include "platform/dos/filebuffer.h"
#include "platform/dos/namematch.h"
#include "platform/drives/absolutepath.h"

namespace tandrel::platform {

namespace {

/// The device and inode of what a host path leads to (links followed).
struct Identity {
    dev_t dev{};
    ino_t ino{};
    bool operator==(const Identity&) const = default;
};

bool identity_of(const std::string& host_path, Identity& id) {
    struct stat st {};
    if (host_path.empty() || stat(host_path.c_str(), &st) != 0) {
        return false;
    }
    id = {st.st_dev, st.st_ino};
    return true;
}

bool open_identity(const DosFile& f, Identity& id) {
    struct stat st {};
    if (!f.host || fstat(f.host->fd, &st) != 0) {
        return false;
    }
    id = {st.st_dev, st.st_ino};
    return true;
}

}  // namespace

bool dos_still_named(const DosFile& f) {
    // The host name, not the DOS one: an 8.3 alias may come to mean another
    // entry while the file it meant is still there.
    Identity open;
    Identity named;
    return open_identity(f, open) && identity_of(f.host->host_path, named) && open == named;
}

bool dos_is_open_file(const DosFile& f, std::string_view path) {
    Identity open;
    Identity named;
    return open_identity(f, open) && identity_of(resolve_dos(cut_path(path)).path, named) &&
           open == named;
}

bool dos_same_file(std::string_view a, std::string_view b) {
    const HostName first = resolve_stored(cut_path(a));
    const HostName second = resolve_stored(cut_path(b));
    if (first.error != 0 || second.error != 0) {
        return false;
    }
    Identity one;
    Identity two;
    if (identity_of(first.path, one) && identity_of(second.path, two)) {
        return one == two;
    }
    // Not there yet: the same when one is created, since a name is found
    // again regardless of letter case.
    return host_parent(first.path) == host_parent(second.path) &&
           ascii_equal(host_last_name(first.path), host_last_name(second.path));
}

bool dos_named_as(std::string_view path, std::string_view dir,
                  const std::vector<std::string>& names) {
    const std::string_view given = cut_path(path);
    const HostName file = resolve_stored(given);
    const HostName place = resolve_stored(cut_path(dir));
    if (file.error != 0 || place.error != 0 || file.root) {
        return false;
    }
    const std::string parent = host_parent(file.path);
    Identity one;
    Identity two;
    const bool samedir = identity_of(parent, one) && identity_of(place.path, two)
                             ? one == two
                             : parent == place.path;
    if (!samedir) {
        return false;
    }
    // The name as typed, the entry it finds and, for an entry there, its
    // alias: a name that equals one of them finds this file.
    const std::size_t cut = given.find_last_of("\\/:");
    std::vector<std::string> own{
        std::string(cut == std::string_view::npos ? given : given.substr(cut + 1)),
        std::string(host_last_name(file.path))};
    struct stat st {};
    if (lstat(file.path.c_str(), &st) == 0) {
        own.push_back(dos_name_of(parent, own.back()));
    }
    for (const std::string& name : names) {
        for (const std::string& mine : own) {
            if (ascii_equal(name, mine)) {
                return true;
            }
        }
    }
    return false;
}

std::string dos_host_name(const DosFile& f) {
    return f.host ? std::string(host_last_name(f.host->host_path)) : std::string();
}

}  // namespace tandrel::platform

/*
 * Builds and takes apart host paths as text; only host_cwd and host_is_dir ask the system.
 * host_absolute puts a relative path behind host_cwd and rebuilds it from the components it keeps.
 * host_below relies on that form, as it compares bytes and does not resolve ".." itself.
 */
#include "platform/drives/absolutepath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace tandrel::platform {

std::string host_join(std::string_view dir, std::string_view name) {
    std::string path(dir);
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    return path.append(name);
}

std::string host_parent(std::string_view path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string_view::npos || slash == 0) {
        return "/";
    }
    return std::string(path.substr(0, slash));
}

std::string_view host_last_name(std::string_view path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string host_absolute(std::string_view path) {
    const std::string full =
        (!path.empty() && path.front() == '/') ? std::string(path) : host_join(host_cwd(), path);
    // The parts are views into `full`, which must stay unchanged until `clean` is built.
    std::vector<std::string_view> parts;
    std::string_view rest = full;
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (part == "..") {
            // A ".." at the root is dropped, so "/../a" gives "/a". Links are not looked at:
            // "/a/link/.." gives "/a" wherever the link leads.
            if (!parts.empty()) {
                parts.pop_back();
            }
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
    }
    std::string clean;
    for (const auto part : parts) {
        clean.append("/").append(part);
    }
    return clean.empty() ? "/" : clean;
}

std::string host_cwd() {
    std::vector<char> buffer(4096);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        // Any failure of getcwd grows the buffer, doubling from 4096 bytes; the last try has 2
        // MiB.
        if (buffer.size() > (1u << 20)) {
            return "/";
        }
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

bool host_below(std::string_view path, std::string_view root) {
    if (root == "/") {
        return !path.empty() && path.front() == '/';
    }
    // The byte after the root must be '/', or "/mnt/ab" would count as below "/mnt/a".
    return path.substr(0, root.size()) == root &&
           (path.size() == root.size() || path[root.size()] == '/');
}

bool host_is_dir(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace tandrel::platform

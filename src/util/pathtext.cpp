/*
 * Cuts, joins and reverses path text and writes numbers as decimal text. The functions work on the
 * characters alone, without asking the disk, and share no state. Only the backslash separates
 * directories here; a / is an ordinary character.
 */
#include "util/pathtext.h"

namespace tandrel::util {

void splitpath(std::string_view path, std::string& dir, std::string& name, std::string& ext) {
    const std::size_t backslash = path.rfind('\\');
    const std::size_t dot = path.rfind('.');
    const bool has_dir = backslash != std::string_view::npos;
    // A dot counts only after the last backslash: in C:\a.b\film it belongs to the directory, so
    // ext is empty and name is film.
    const bool has_ext = dot != std::string_view::npos && (!has_dir || dot > backslash);
    dir = has_dir ? std::string(path.substr(0, backslash + 1)) : std::string();
    ext = has_ext ? std::string(path.substr(dot)) : std::string();
    if (!has_dir) {
        name.clear();
        return;
    }
    const std::size_t end = has_ext ? dot : path.size();
    name = std::string(path.substr(backslash + 1, end - backslash - 1));
}

std::string parentpath(std::string_view path) {
    const std::size_t backslash = path.rfind('\\');
    if (backslash == std::string_view::npos) {
        return std::string(path);
    }
    return std::string(path.substr(0, backslash));
}

std::string reversestr(std::string_view text) {
    return std::string(text.rbegin(), text.rend());
}

std::string join_dir(std::string_view dir, std::string_view name) {
    std::string path(dir);
    // The empty test must come first, because back() on an empty string is undefined.
    if (path.empty() || path.back() != '\\') {
        path += '\\';
    }
    return path.append(name);
}

std::string numstr(std::int64_t number) {
    return std::to_string(number);
}

}  // namespace tandrel::util

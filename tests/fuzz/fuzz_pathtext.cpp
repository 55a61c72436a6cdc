// Splitting a path that has a backslash gives parts that join back into it;
// the parent of a path is a prefix of it; reversing twice changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "util/pathtext.h"

using namespace tandrel::util;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view path(reinterpret_cast<const char*>(data), size < 255 ? size : 255);
    std::string dir, name, ext;
    splitpath(path, dir, name, ext);
    const bool hasbackslash = path.find('\\') != std::string_view::npos;
    if (hasbackslash && dir + name + ext != path) {
        std::abort();
    }
    if (!hasbackslash && (!dir.empty() || !name.empty())) {
        std::abort();
    }
    const std::string parent = parentpath(path);
    if (path.substr(0, parent.size()) != parent) {
        std::abort();
    }
    if (reversestr(reversestr(path)) != path) {
        std::abort();
    }
    return 0;
}

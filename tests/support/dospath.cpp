// Host paths in the form the program shows and takes on the real drive table.
#include <algorithm>

#include "dospath.h"

std::string dospath(const std::filesystem::path& host) {
    std::string text = std::filesystem::absolute(host).lexically_normal().generic_string();
    if (text.size() > 1 && text.back() == '/') {
        text.pop_back();  // "/tmp/dir/" names the directory "C:\tmp\dir"
    }
    std::replace(text.begin(), text.end(), '/', '\\');
    return "C:" + text;
}

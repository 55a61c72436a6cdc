// Any DOS path resolves inside its drive: '..' and odd separators never lead
// above the drive's root, whatever the path.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/dos/dosname.h"
#include "testdrives.h"

using namespace tandrel::platform;

namespace {

// The lambda runs once, on the first input; later inputs reuse the same directory and the same
// drive C.
const std::string& driveroot() {
    static const std::string root = [] {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/tfXXXXXX";
        const std::string dir = mkdtemp(pattern);
        std::filesystem::create_directories(dir + "/Long Directory Name/sub");
        std::ofstream(dir + "/My Holiday Video.mp4") << "x";
        std::ofstream(dir + "/FILE.TXT") << "y";
        set_test_drives({{'C', dir, -1, false}});
        return dir;
    }();
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& root = driveroot();
    std::string path(reinterpret_cast<const char*>(data), size < 255 ? size : 255);
    const HostName host = resolve_dos(path);
    // Only a path that resolved is compared; its first root.size() characters must equal the root.
    if (host.error == 0 && host.path.compare(0, root.size(), root) != 0) {
        std::abort();
    }
    return 0;
}

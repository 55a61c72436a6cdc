// Appends the whole of one file to another with pieceapp and reports the
// time taken and the peak resident memory. Usage:
//   pieceapp_bench DIR SOURCE DESTINATION
// SOURCE and DESTINATION are names inside the host directory DIR.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "pieces/pieceapp.h"
#include "platform/dos/dos.h"

using namespace tandrel::platform;
using namespace tandrel::pieces;

namespace {

/// The peak resident memory of this process in KiB.
long peakkib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s DIR SOURCE DESTINATION\n", argv[0]);
        return 2;
    }
    const std::string dir = std::filesystem::absolute(argv[1]).string();
    const std::string source = dir + "/" + argv[2];
    const auto size = static_cast<std::int64_t>(std::filesystem::file_size(source));
    // The destination does not exist yet: its directory in DOS form, then its name.
    const std::string destination = host_to_dos(dir) + "\\" + argv[3];

    const auto start = std::chrono::steady_clock::now();
    pieceapp(host_to_dos(source), 1, size, destination);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;

    std::printf("bytes %lld seconds %.6f peak_kib %ld\n", static_cast<long long>(size),
                took.count(), peakkib());
    return 0;
}

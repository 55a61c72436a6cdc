#pragma once
// The words of a command line, parsed into what the command is to do.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tandrel::cli {

enum class Command { Help, Version, Cut, Paste, List, Verify, Repair };

struct CliArgs {
    Command command = Command::Help;
    std::string file;               ///< FILE of a cut, PIECE of the others
    std::int64_t piece_size = 0;    ///< --size in bytes, 0 when not given
    int count = 0;                  ///< --pieces, 0 when not given
    int parity = 0;                 ///< --parity: recovery pieces, 0 when not given
    std::string output;             ///< -o: DIR of a cut, OUTPUT of a paste
    std::vector<std::string> fill;  ///< cut --fill DIR...: one piece in each, in order
    std::vector<std::string> from;  ///< paste --from DIR...: where the pieces are
    bool disks = false;             ///< --disks: one disk after another, each newly mounted
    std::string name;               ///< cut - --name NAME: the name of standard input's pieces
    bool output_given = false;      ///< -o was given
    bool checksum = true;           ///< the cut writes NAME.sha256; false with --no-checksum
    bool force = false;             ///< -f
    bool verbose = false;           ///< -v
};

/// The arguments, or the reason they are wrong (a usage error) in `error`.
struct ParsedArgs {
    CliArgs args;
    std::string error;
};

/// Parses the words after the program's name.
ParsedArgs parse_args(const std::vector<std::string_view>& words);

}  // namespace tandrel::cli

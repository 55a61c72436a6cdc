// The file and directory prompts: browse (the default), type or cancel.
#include "browser/choose.h"

#include <array>

#include "browser/browse.h"
#include "dialogue/dialogue.h"
#include "platform/console/console.h"

namespace tandrel::browser {

using namespace tandrel::dialogue;
using namespace tandrel::platform;

namespace {

/// The texts of one of the two prompts.
struct ChoicePrompt {
    std::string_view browse_line;
    std::string_view type_line;
    /// The title lines before a typed path; an empty one is not written.
    std::array<std::string_view, 2> titles;
    /// Written after the titles, on the line of the typed path.
    std::string_view typed_prompt;
};

constexpr ChoicePrompt FilePrompt = {
    "1. Browse for file (DEFAULT)",
    "2. Direct (manual) input of file",
    {"Give FULL path and name of the file and <<ENTER>>", ""},
    "Source (<<ENTER>> to escape): ",
};

constexpr ChoicePrompt DirPrompt = {
    "1. Browse for directory (DEFAULT)",
    "2. Direct (manual) input of directory",
    {"Give FULL path and name of the directory (without last \"\\\" )",
     "and <<ENTER>> or just <<ENTER>> to escape): "},
    "",
};

/// The menu ("ESC to cancel" and "Make your choice: " below the prompt's two
/// lines), its key echoed and followed by two line ends, then what the key
/// chose: the empty text for ESC, the line typed for "2", the browser's
/// answer for any other key.
std::string choose(const ChoicePrompt& prompt, std::string_view start_path) {
    con_writeln(prompt.browse_line);
    con_writeln(prompt.type_line);
    con_writeln("ESC to cancel");
    con_writeln();
    con_write("Make your choice: ");
    const int key = con_readkey();
    echo_key(key);
    con_writeln();
    con_writeln();
    if (key == KeyEsc) {
        return "";
    }
    if (key != '2') {
        return browse(start_path);
    }
    for (const std::string_view line : prompt.titles) {
        if (!line.empty()) {
            title(line);
        }
    }
    if (!prompt.typed_prompt.empty()) {
        con_write(prompt.typed_prompt);
    }
    return con_readline();
}

}  // namespace

std::string choosefile(std::string_view start_path) {
    return choose(FilePrompt, start_path);
}

std::string choosedir(std::string_view start_path) {
    return choose(DirPrompt, start_path);
}

}  // namespace tandrel::browser

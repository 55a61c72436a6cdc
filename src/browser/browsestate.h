#pragma once
// What the browser keeps between its passes: the path shown and the pending
// message. The listing itself is `DirList` (browser/dirlist.h).

#include <string>
#include <string_view>

namespace tandrel::browser {

/// The browser's page holds 20 rows.
inline constexpr int PageRows = 20;

struct BrowseState {
    /// A drive ("a:"), a directory without trailing backslash, or "My Computer".
    std::string BrowsePath;
    /// The pending message; empty when there is none.
    std::string message;
    /// The pending message was drawn in this pass.
    bool message_drawn = false;
    /// The directory shown holds more entries than are listed.
    bool more = false;
};

/// How a key arrived: as a plain code, or as the second code of an extended key.
enum class KeyKind { Plain, Extended };

// The paths the browser builds (browsepaths.cpp).

/// A directory path the browser can show: any trailing backslash dropped
/// ("C:\" becomes "C:"), a drive name kept whole.
std::string shown_path(std::string_view path);
/// The browser goes into a directory only when its search pattern and the
/// path of any entry in it (a 12-character name) fit the 79 characters that
/// reach a file operation.
bool browsable(std::string_view path);
/// `BrowsePath` becomes the path (as `shown_path` gives it) and is listed.
void browse_to(BrowseState& state, std::string_view path);
/// The path of the highlighted entry, blanks removed (the result on ENTER).
std::string browse_result(const BrowseState& state);

// The screen (drawbrowser.cpp, drawpanel.cpp).

/// Draws the browser screen over what is on it.
void draw_browser(BrowseState& state);
/// Draws the panel below the key help: what the 8.3 list cannot show of the
/// highlighted entry (its real name, size and date; a drive's mount point,
/// free space and size) and the note that a directory holds more entries
/// than are listed.
void draw_panel(const BrowseState& state);

// The keys (browsekey.cpp).

/// Acts on a key other than ENTER and ESC as the browser's key table says.
void browse_key(BrowseState& state, int key, KeyKind kind);

}  // namespace tandrel::browser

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

// The paths the browser builds (browsepaths.cpp). Only the first 79
// characters of a path reach a file operation, so the browser builds no
// longer one: it lists a directory only when its search pattern fits, and
// tests or hands back an entry only when the entry's path fits.

/// A directory path the browser can show: any trailing backslash dropped
/// ("C:\" becomes "C:"), a drive name kept whole.
std::string shown_path(std::string_view path);
/// The path reaches a file operation whole: at most 79 characters.
bool within_limit(std::string_view path);
/// The directory's search pattern (the path, "\" and "*.*") is within the limit.
bool listable(std::string_view dir);
/// The path of an entry of a directory: the directory, "\" and the entry's
/// name, blanks removed.
std::string entry_path(std::string_view dir, std::string_view name);
/// `BrowsePath` becomes the path (as `shown_path` gives it) and is listed.
void browse_to(BrowseState& state, std::string_view path);
/// The path of the highlighted entry, blanks removed (the result on ENTER).
std::string browse_result(const BrowseState& state);

/// What the browser refused, or changed, because a path would pass the limit.
enum class TooLong {
    GoIn,    ///< "+" on a directory that cannot be listed
    Choose,  ///< ENTER on an entry whose path is too long
    Start,   ///< the start directory cannot be listed: a directory above it is shown
};
/// The pending message that says so.
std::string too_long_message(TooLong what);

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

#pragma once
// The record of one paste dialogue, from the paste menu's key to the return
// of its paste mode, with the rebuilt file it holds.

#include <string>
#include <string_view>

#include "platform/dos/dos.h"
#include "platform/files/files.h"

namespace tandrel::paste {

/// A path text of at most 79 characters: a longer text is cut when assigned.
class CutPath {
  public:
    CutPath& operator=(std::string_view text) {
        text_ = text.substr(0, platform::PathLimit);
        return *this;
    }
    const std::string& str() const { return text_; }
    operator std::string_view() const { return text_; }

  private:
    std::string text_;
};

/// The rebuilt file, held by its open file from the moment the paste made it
/// to the end of the paste: every piece goes into that one file, whatever
/// its name comes to lead to meanwhile (another disk, another file).
struct RebuiltFile {
    platform::FileHandle file;  ///< open while pieces are appended to it
    platform::FileInfo info;    ///< what it was when it was made: its device and inode
    bool made = false;          ///< the paste has made it (it may be closed again)
};

struct PasteState {
    std::string bigname;  ///< the name of the file to rebuild, as typed (MOVIE.MPG)
    std::string destdir;  ///< the directory that receives the rebuilt file
    CutPath rebuiltpath;  ///< destination directory, a backslash and the big-file name
    CutPath piecepath;    ///< the path of the piece being read
    bool stop = false;    ///< no name or no directory given: the paste mode returns
    RebuiltFile rebuilt;  ///< the file this paste made, once it has made it
};

}  // namespace tandrel::paste

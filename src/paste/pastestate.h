#pragma once
// The record of one paste dialogue, from the paste menu's key to the return
// of its paste mode.

#include <string>
#include <string_view>

#include "platform/dos/dos.h"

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

struct PasteState {
    std::string bigname;  ///< the name of the file to rebuild, as typed (MOVIE.MPG)
    std::string destdir;  ///< the directory that receives the rebuilt file
    CutPath rebuiltpath;  ///< destination directory, a backslash and the big-file name
    CutPath piecepath;    ///< the path of the piece being read
    bool stop = false;    ///< no name or no directory given: the paste mode returns
};

}  // namespace tandrel::paste

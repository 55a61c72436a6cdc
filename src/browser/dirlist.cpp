#include "browser/dirlist.h"

namespace tandrel::browser {

DirTable DirList;
std::int16_t DirCount = 0;
std::int16_t DirTop = 1;
std::int16_t DirCursor = 1;

}  // namespace tandrel::browser

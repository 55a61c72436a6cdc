#include "browser/dirlist.h"

DirTable DirList;
std::int16_t DirCount = 0;
std::int16_t DirTop = 1;
std::int16_t DirCursor = 1;

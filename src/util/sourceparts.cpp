#include "util/sourceparts.h"

std::string SourceDir;
std::string SourceName;
std::string SourceExt;

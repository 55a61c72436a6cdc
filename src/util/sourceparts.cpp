/*
 * Defines the shared parts of the source path, which start empty.
 */
#include "util/sourceparts.h"

namespace tandrel::util {

std::string SourceDir;
std::string SourceName;
std::string SourceExt;

}  // namespace tandrel::util

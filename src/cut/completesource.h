#pragma once

#include <string>
#include <string_view>

/// A source typed without any backslash made a full DOS path: a host path
/// beginning with '/' becomes its DOS form, a drive-relative "X:NAME" is
/// joined to that drive's current directory, any other name to the current
/// directory. Paths with a backslash and the empty text come back unchanged.
std::string completesource(std::string_view path);

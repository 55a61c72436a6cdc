#pragma once

#include <string>

/// ".pr1" .. ".pr9" for 1 to 9, ".p10" .. ".p99" for 10 to 99.
std::string piecesuffix(int n);

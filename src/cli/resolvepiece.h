#pragma once

#include <string>
#include <string_view>

namespace tandrel::cli {

/// The directory and the name part of a series named on the command line.
struct SeriesName {
    std::string dir;
    std::string base;
};

/// The series a PIECE argument names: a piece file ("film.pr3": the series
/// "film"), else the name part itself when pieces of it are there ("film"),
/// else the name without its last extension when pieces of that are there
/// (the original "film.mkv", or "film.sha256"), else the name as given.
SeriesName resolvepiece(std::string_view piece);

}  // namespace tandrel::cli

#pragma once

#include <cstdint>
#include <string_view>

/// The read-only question for `path`. On "2" the attributes are read into
/// `savedattr` and set to archive only, and the answer is true; any other key
/// leaves the file untouched and answers false.
bool askreadonly(std::string_view path, std::uint8_t& savedattr);

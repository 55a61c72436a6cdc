#pragma once

#include <cstdint>

namespace tandrel::cut {

/// Asks for the capacity of the disks in Mb (ENTER or 0: 1.39) and gives it
/// in bytes, rounded half away from zero. A negative answer ends the program
/// ("This is no playing tool! Exit...", exit code 0); a capacity of less than
/// 1 byte is refused (after ENTER) with the result 0.
std::int64_t diskcapacity();

}  // namespace tandrel::cut

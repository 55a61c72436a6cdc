#include "util/pathtext.h"

std::string numstr(std::int64_t number) {
    return std::to_string(number);
}

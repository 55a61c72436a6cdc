/*
 * Gives the decimal text of a number, with a minus sign below zero.
 */
#include "util/pathtext.h"

namespace tandrel::util {

std::string numstr(std::int64_t number) {
    return std::to_string(number);
}

}  // namespace tandrel::util

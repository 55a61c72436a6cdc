#include "paste/piecepresent.h"

#include "util/probes.h"

bool piecepresent(std::string_view path, int n) {
    return n <= 99 && canopen(path);
}

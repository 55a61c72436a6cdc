#include "pieces/piecesuffix.h"

#include "util/pathtext.h"

namespace tandrel::pieces {

using namespace tandrel::util;

std::string piecesuffix(int n) {
    return (n < 10 ? ".pr" : ".p") + numstr(n);
}

}  // namespace tandrel::pieces

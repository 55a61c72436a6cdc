#include "pieces/piecesuffix.h"

#include "util/pathtext.h"

std::string piecesuffix(int n) {
    return (n < 10 ? ".pr" : ".p") + numstr(n);
}

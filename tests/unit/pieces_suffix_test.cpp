#include <gtest/gtest.h>

#include "pieces/piecesuffix.h"

using namespace tandrel::pieces;

TEST(PieceSuffix, OneDigitGetsPrTwoDigitsGetP) {
    const struct {
        int n;
        const char* suffix;
    } cases[] = {{1, ".pr1"}, {9, ".pr9"}, {10, ".p10"}, {99, ".p99"}};
    for (const auto& c : cases) {
        EXPECT_EQ(piecesuffix(c.n), c.suffix) << "piece " << c.n;
    }
}

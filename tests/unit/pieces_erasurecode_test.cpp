// ISA-L's coding checked against a coder written here from the field and the
// matrix alone: GF(2^8) modulo 0x11D, recovery block r the sum over data
// blocks j of block j times 1 / ((k + r) xor j).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "pieces/erasurecode.h"

using namespace tandrel::pieces;

namespace tandrel::pieces {
// The result's name in test messages.
void PrintTo(CodeResult result, std::ostream* out) {
    // Indexed by the enumerator's value, so the names must keep the order of CodeResult and grow
    // with it.
    static const char* const names[] = {"Done", "WrongShape", "TooManyMissing"};
    *out << names[static_cast<int>(result)];
}
}  // namespace tandrel::pieces

namespace {

using Bytes = std::vector<std::uint8_t>;

// Log and antilog tables of the field, from its polynomial and generator 2.
struct Field {
    // Holds the powers of 2 twice over, because the sum of two logs reaches 254 + 254 = 508; a
    // product can then be looked up without reducing the sum modulo 255.
    std::array<std::uint8_t, 512> exp{};
    // Zero has no logarithm, so entry 0 means nothing and mul has to test for zero first.
    std::array<int, 256> log{};

    // Doubles x for each next power and folds it back into a byte when bit 8 is set: 128 becomes
    // 256, and 256 xor 0x11D is 29, so exp[8] is 29.
    Field() {
        int x = 1;
        for (int i = 0; i < 255; ++i) {
            exp[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(x);
            log[static_cast<std::size_t>(x)] = i;
            x <<= 1;
            if (x & 0x100) {
                x ^= 0x11D;
            }
        }
        // The powers repeat after 255 steps, so exp[255] is exp[0], which is 1.
        for (std::size_t i = 255; i < exp.size(); ++i) {
            exp[i] = exp[i - 255];
        }
    }
    // Multiplies by adding logs: 2 times 128 has logs 1 + 7 = 8, and exp[8] is 29.
    std::uint8_t mul(std::uint8_t a, std::uint8_t b) const {
        return a == 0 || b == 0 ? 0 : exp[static_cast<std::size_t>(log[a] + log[b])];
    }
    // Requires a nonzero argument. The logs of a value and its inverse add up to 255, the power
    // that is 1: the inverse of 2 is exp[254] = 142.
    std::uint8_t inv(std::uint8_t a) const { return exp[static_cast<std::size_t>(255 - log[a])]; }
};

const Field field;

// The index j is below k and k + r is not, so their xor is never zero and the inverse exists. For
// k = 3, r = 0, j = 1 the xor is 2 and the coefficient 142.
std::uint8_t cauchy(int k, int r, int j) {
    return field.inv(static_cast<std::uint8_t>((k + r) ^ j));
}

// The recovery blocks of `length` bytes of data blocks padded with zeros.
std::vector<Bytes> reference_parity(const std::vector<Bytes>& data, int m, std::size_t length) {
    const int k = static_cast<int>(data.size());
    std::vector<Bytes> parity(static_cast<std::size_t>(m), Bytes(length));
    for (int r = 0; r < m; ++r) {
        for (int j = 0; j < k; ++j) {
            const std::uint8_t c = cauchy(k, r, j);
            const Bytes& block = data[static_cast<std::size_t>(j)];
            // Stopping at the block's own end equals padding it with zeros, since a zero byte adds
            // nothing to the sum. A block must not be longer than `length`, the size of the parity
            // blocks.
            for (std::size_t t = 0; t < block.size(); ++t) {
                // Addition in this field is xor, which is why the parity blocks have to start as
                // zeros.
                parity[static_cast<std::size_t>(r)][t] ^= field.mul(c, block[t]);
            }
        }
    }
    return parity;
}

Bytes random_bytes(std::mt19937& random, std::size_t size) {
    Bytes bytes(size);
    for (auto& b : bytes) {
        b = static_cast<std::uint8_t>(random());
    }
    return bytes;
}

// The spans point into `blocks`, which must outlive them and keep its buffers where they are.
std::vector<std::span<const std::uint8_t>> views(const std::vector<Bytes>& blocks) {
    return {blocks.begin(), blocks.end()};
}

// The pointers carry no size, so each block must already have room for the length the coder is
// told, and must not be resized while they are in use.
std::vector<std::uint8_t*> outputs(std::vector<Bytes>& blocks) {
    std::vector<std::uint8_t*> pointers;
    for (auto& b : blocks) {
        pointers.push_back(b.data());
    }
    return pointers;
}

std::vector<Bytes> encoded(ErasureCode& code, const std::vector<Bytes>& data, std::size_t length) {
    std::vector<Bytes> parity(static_cast<std::size_t>(code.recovery_blocks()), Bytes(length));
    const auto out = outputs(parity);
    // An EXPECT and not an ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_EQ(code.encode(views(data), out, length), CodeResult::Done);
    return parity;
}

// Data blocks of a stripe: full ones, and with `ragged` some shorter and some
// empty, as at the ends of pieces of unequal length.
std::vector<Bytes> stripe(std::mt19937& random, int k, std::size_t length, bool ragged) {
    std::vector<Bytes> data;
    for (int j = 0; j < k; ++j) {
        std::size_t size = length;
        // With `ragged`, blocks go full, partial, empty in turn. At length 100, block 1 has 51
        // bytes, block 2 none, block 3 all 100 and block 4 has 54.
        if (ragged && j % 3 == 1) {
            size = length / 2 + static_cast<std::size_t>(j) % 7;
        } else if (ragged && j % 3 == 2) {
            size = 0;
        }
        // The cap matters for tiny lengths: at length 1, block 4 would otherwise get 0 + 4 bytes.
        data.push_back(random_bytes(random, std::min(size, length)));
    }
    return data;
}

// Every set of at most `most` indices below `total`, smallest first.
std::vector<std::vector<int>> patterns(int total, int most) {
    std::vector<std::vector<int>> all;
    // Each bit of the mask stands for one index, and starting at 1 leaves out the empty set.
    // `total` must stay below 32, and the work doubles with every index; 4 + 9 blocks mean 8191
    // masks, of which 7813 have at most 9 bits.
    for (std::uint32_t mask = 1; mask < (1u << total); ++mask) {
        std::vector<int> set;
        // Going up through the bits makes each set ascending, the order rebuild demands. The sets
        // themselves come in mask order: {0}, {1}, {0, 1}, {2}.
        for (int i = 0; i < total; ++i) {
            if (mask & (1u << i)) {
                set.push_back(i);
            }
        }
        if (static_cast<int>(set.size()) <= most) {
            all.push_back(set);
        }
    }
    return all;
}

// Rebuilds the blocks of `missing` from the others (the missing ones given
// as garbage, which must not be read) and checks them against the originals.
void expect_rebuilt(ErasureCode& code, const std::vector<Bytes>& data,
                    const std::vector<Bytes>& parity, const std::vector<int>& missing,
                    std::size_t length) {
    // Data blocks come first and recovery blocks after them, so index k is the first recovery
    // block. This is the numbering `missing` uses.
    std::vector<Bytes> blocks(data);
    blocks.insert(blocks.end(), parity.begin(), parity.end());
    std::vector<Bytes> given(blocks);
    for (const int e : missing) {
        given[static_cast<std::size_t>(e)].assign(length, 0xEE);
    }
    // Filled with a value other than zero, so that a byte the rebuild leaves unwritten shows even
    // where the right answer is padding.
    std::vector<Bytes> rebuilt(missing.size(), Bytes(length, 0x55));
    const auto out = outputs(rebuilt);
    // A failure here ends only this helper; a test that should stop as well has to ask
    // HasFatalFailure afterwards.
    ASSERT_EQ(code.rebuild(views(given), missing, out, length), CodeResult::Done);
    for (std::size_t e = 0; e < missing.size(); ++e) {
        Bytes expected = blocks[static_cast<std::size_t>(missing[e])];
        // A rebuilt block has the full slice length, so a short or empty original is compared with
        // zeros after its end.
        expected.resize(length, 0);
        std::string pattern;
        for (const int i : missing) {
            pattern += std::to_string(i) + " ";
        }
        ASSERT_EQ(rebuilt[e], expected)
            << "block " << missing[e] << " of missing { " << pattern << "}, k "
            << code.data_blocks() << " M " << code.recovery_blocks() << " length " << length;
    }
}

}  // namespace

TEST(ErasureCode, MadeForOneTo99DataAndOneTo9RecoveryBlocks) {
    const struct {
        int k, m;
        bool made;
    } cases[] = {{1, 1, true},    {99, 9, true}, {99, 1, true},  {1, 9, true},  {0, 1, false},
                 {100, 1, false}, {1, 0, false}, {1, 10, false}, {-1, 1, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(ErasureCode::make(c.k, c.m).has_value(), c.made) << c.k << "+" << c.m;
    }
}

TEST(ErasureCode, CoefficientsAreTheCauchyRows) {
    for (int k = 1; k <= 99; ++k) {
        // The reference coefficient does not depend on the number of recovery blocks, so the
        // largest code covers the rows of the smaller ones for each k.
        auto code = ErasureCode::make(k, MaxRecoveryPieces);
        for (int r = 0; r < MaxRecoveryPieces; ++r) {
            for (int j = 0; j < k; ++j) {
                ASSERT_EQ(code->coefficient(r, j), cauchy(k, r, j))
                    << k << " r " << r << " j " << j;
            }
        }
    }
}

// Lengths below and around each width ISA-L's routines take at once (16,
// 32, 64 bytes) and unaligned tails, for the smallest and largest codes.
TEST(ErasureCode, EncodesAsTheReferenceCoder) {
    const struct {
        int k, m;
        std::size_t length;
    } cases[] = {{1, 1, 1},   {1, 9, 4096}, {99, 1, 4096}, {99, 9, 4097}, {10, 2, 32768},
                 {3, 4, 15},  {7, 5, 33},   {16, 6, 63},   {17, 7, 65},   {50, 9, 1000},
                 {2, 8, 128}, {99, 9, 1},   {12, 3, 31},   {5, 9, 200001}};
    // A fixed seed gives the same blocks on every run. The cases share one generator, so adding or
    // moving a case changes the data of those after it.
    std::mt19937 random(7);
    for (const auto& c : cases) {
        for (const bool ragged : {false, true}) {
            auto code = ErasureCode::make(c.k, c.m);
            const auto data = stripe(random, c.k, c.length, ragged);
            EXPECT_EQ(encoded(*code, data, c.length), reference_parity(data, c.m, c.length))
                << c.k << "+" << c.m << " length " << c.length << (ragged ? " ragged" : "");
        }
    }
}

TEST(ErasureCode, EveryLengthUpTo130Bytes) {
    std::mt19937 random(8);
    auto code = ErasureCode::make(11, 7);
    // Length 0 is included: encoding empty blocks must succeed and give empty parity.
    for (std::size_t length = 0; length <= 130; ++length) {
        const auto data = stripe(random, 11, length, false);
        ASSERT_EQ(encoded(*code, data, length), reference_parity(data, 7, length)) << length;
    }
}

// A stream adds each piece's blocks as they pass, in piece order or not.
TEST(ErasureCode, AccumulatingBlocksOneByOneGivesTheEncoding) {
    std::mt19937 random(9);
    const struct {
        int k, m;
        std::size_t length;
    } cases[] = {{1, 1, 100}, {10, 2, 4096}, {99, 9, 777}, {6, 8, 20}};
    for (const auto& c : cases) {
        auto code = ErasureCode::make(c.k, c.m);
        const auto data = stripe(random, c.k, c.length, true);
        // Has to be zeroed, since accumulate adds each block to what the outputs already hold.
        std::vector<Bytes> parity(static_cast<std::size_t>(c.m), Bytes(c.length, 0));
        const auto out = outputs(parity);
        // Takes the blocks from last to first, the reverse of the reference; xor gives the same
        // sum in any order. The empty blocks of the ragged stripe are passed in as well.
        for (int j = c.k - 1; j >= 0; --j) {
            ASSERT_EQ(code->accumulate(j, data[static_cast<std::size_t>(j)], out, c.length),
                      CodeResult::Done);
        }
        EXPECT_EQ(parity, reference_parity(data, c.m, c.length)) << c.k << "+" << c.m;
    }
}

TEST(ErasureCode, RebuildsEveryPatternOfUpToMMissingBlocks) {
    const struct {
        int k, m;
        std::size_t length;
    } cases[] = {{1, 1, 64}, {1, 9, 40}, {2, 2, 100},   {3, 3, 33},
                 {5, 4, 70}, {4, 9, 17}, {10, 2, 4096}, {8, 3, 65}};
    std::mt19937 random(10);
    for (const auto& c : cases) {
        auto code = ErasureCode::make(c.k, c.m);
        const auto data = stripe(random, c.k, c.length, true);
        const auto parity = encoded(*code, data, c.length);
        // Runs over data and recovery indices together, so sets with only data, only recovery and
        // both kinds of blocks are rebuilt.
        for (const auto& missing : patterns(c.k + c.m, c.m)) {
            expect_rebuilt(*code, data, parity, missing, c.length);
            // Without this check, one broken table would be reported again for thousands of
            // patterns.
            if (HasFatalFailure()) {
                return;
            }
        }
    }
}

TEST(ErasureCode, RebuildsSampledPatternsOfLargeCodes) {
    const struct {
        int k, m;
        std::size_t length;
    } cases[] = {{99, 9, 4096}, {99, 1, 1000}, {50, 5, 333}, {64, 9, 64}};
    std::mt19937 random(11);
    for (const auto& c : cases) {
        auto code = ErasureCode::make(c.k, c.m);
        const auto data = stripe(random, c.k, c.length, true);
        const auto parity = encoded(*code, data, c.length);
        std::vector<int> all(static_cast<std::size_t>(c.k + c.m));
        for (std::size_t i = 0; i < all.size(); ++i) {
            all[i] = static_cast<int>(i);
        }
        for (int round = 0; round < 40; ++round) {
            // The codes go up to 108 blocks, far too many to try every set, so the front of a
            // shuffled index list supplies a random set without repeats.
            std::shuffle(all.begin(), all.end(), random);
            // Every count up to M, and the data blocks alone at the end.
            const auto count = static_cast<std::size_t>(1 + round % c.m);
            std::vector<int> missing(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(count));
            // Spreads the last round's set evenly over the data blocks: for 99 + 9, count is 1 +
            // 39 % 9 = 4 and the step 11, giving 0, 11, 22 and 33.
            if (round == 39) {
                for (std::size_t e = 0; e < count; ++e) {
                    missing[e] = static_cast<int>(e) * (c.k / c.m);
                }
            }
            // The shuffle leaves the indices in random order, but rebuild accepts only strictly
            // ascending ones.
            std::sort(missing.begin(), missing.end());
            missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
            expect_rebuilt(*code, data, parity, missing, c.length);
            if (HasFatalFailure()) {
                return;
            }
        }
    }
}

// Stripes of one series lose different blocks; a rebuild must use the
// tables of its own missing set, whether they are new or kept from before.
TEST(ErasureCode, RebuildsWithTheTablesOfEachStripesOwnMissingSet) {
    std::mt19937 random(12);
    auto code = ErasureCode::make(6, 3);
    const std::vector<std::vector<int>> sets = {{0}, {1, 7}, {0}, {2, 3, 4}, {1, 7}, {8}, {0, 1, 2},
                                                {3}, {4},    {5}, {6},       {7},    {0}, {1, 7}};
    for (const auto& missing : sets) {
        // Fresh data for every stripe, so output left over from an earlier one with the same
        // missing set cannot pass. Indices 6 to 8 are the recovery blocks.
        const auto data = stripe(random, 6, 256, false);
        expect_rebuilt(*code, data, encoded(*code, data, 256), missing, 256);
    }
}

TEST(ErasureCode, RefusesBlocksThatDoNotFit) {
    auto code = ErasureCode::make(3, 2);
    std::vector<Bytes> blocks(5, Bytes(8));
    // One more output than the code has recovery blocks, for the calls that name three missing
    // blocks or pass too many outputs.
    std::vector<Bytes> out(3, Bytes(8));
    const auto into = outputs(out);
    const auto rebuild = [&](std::vector<int> missing, std::size_t length = 8) {
        // Hands over as many outputs as there are missing indices, so that a refusal comes from
        // the indices or the length and not from the output count.
        return code->rebuild(views(blocks), missing,
                             std::span(into).first(std::min(missing.size(), into.size())), length);
    };
    // Three distinct, ascending indices are well formed but exceed the two recovery blocks, so
    // this gets its own result and not WrongShape.
    EXPECT_EQ(rebuild({0, 1, 2}), CodeResult::TooManyMissing);
    EXPECT_EQ(rebuild({1, 1}), CodeResult::WrongShape);
    EXPECT_EQ(rebuild({2, 1}), CodeResult::WrongShape);
    EXPECT_EQ(rebuild({5}), CodeResult::WrongShape);
    EXPECT_EQ(rebuild({-1}), CodeResult::WrongShape);
    EXPECT_EQ(rebuild({0}, 7), CodeResult::WrongShape);  // blocks longer than the slice
    // Nothing missing counts as success, not as a wrong shape.
    EXPECT_EQ(rebuild({}), CodeResult::Done);

    const std::vector<Bytes> two(2, Bytes(8));
    // Encoding needs exactly 3 data blocks, none longer than the slice, and exactly 2 outputs;
    // each of these calls breaks one of those rules.
    EXPECT_EQ(code->encode(views(two), std::span(into).first(2), 8), CodeResult::WrongShape);
    EXPECT_EQ(code->encode(views(std::vector<Bytes>(3, Bytes(9))), std::span(into).first(2), 8),
              CodeResult::WrongShape);
    EXPECT_EQ(code->encode(views(std::vector<Bytes>(3, Bytes(8))), std::span(into).first(3), 8),
              CodeResult::WrongShape);
    // Data blocks are numbered 0 to 2, so 3 would already be a recovery block and cannot be
    // accumulated.
    EXPECT_EQ(code->accumulate(3, blocks[0], std::span(into).first(2), 8), CodeResult::WrongShape);
    EXPECT_EQ(code->accumulate(0, blocks[0], std::span(into).first(2), 7), CodeResult::WrongShape);
}

#include <gtest/gtest.h>

#include "pattern.h"
#include "pieces/hashlanes.h"
#include "pieces/hashpool.h"
#include "pieces/hashworker.h"
#include "pieces/sha256.h"
#include "readbytes.h"
#include "tempdir.h"

namespace {

using namespace tandrel;

std::string sha(std::string_view bytes) {
    pieces::Sha256 hash;
    hash.update(bytes.data(), bytes.size());
    return hash.hex();
}

/// The file "src" in `dir` holding `data`, open for reading.
platform::FileHandle source(const TempDir& dir, const std::string& data) {
    writebytes(dir / "src", data);
    platform::FileHandle f;
    EXPECT_EQ(platform::open_read((dir / "src").string(), f), 0);
    return f;
}

TEST(HashWorker, DigestsOfHeadersAndStretchesInTheirOrder) {
    TempDir dir;
    const std::string data = seededbytes(3'000'000);
    const platform::FileHandle f = source(dir, data);
    std::vector<pieces::HashList> digests;
    digests.push_back({{"", f.get(), "src", 0, 3'000'000}});
    digests.push_back({{"header", f.get(), "src", 1000, 1'000'000}});
    digests.push_back({{"only bytes", nullptr, "", 0, 0}});
    pieces::HashWorker worker(digests);
    EXPECT_EQ(worker.wait(2).hex, sha("only bytes"));
    EXPECT_EQ(worker.wait(0).hex, sha(data));
    EXPECT_EQ(worker.wait(1).hex, sha("header" + data.substr(1000, 1'000'000)));
}

TEST(HashWorker, AFileThatEndsEarlyFailsItsDigestAndTheRest) {
    TempDir dir;
    const platform::FileHandle f = source(dir, seededbytes(1000));
    pieces::HashWorker worker({{{"", f.get(), "src", 500, 600}}, {{"x", nullptr, "", 0, 0}}});
    EXPECT_TRUE(worker.wait(0).ended_early);
    EXPECT_FALSE(worker.wait(0).ok());
    EXPECT_FALSE(worker.wait(1).ok());
}

/// Seven overlapping stretches of the file, each behind its number.
std::vector<pieces::HashList> seven_digests(const platform::FileHandle& f) {
    std::vector<pieces::HashList> digests;
    for (int i = 0; i < 7; ++i) {
        digests.push_back({{std::to_string(i), f.get(), "src", i * 100'000, 300'000}});
    }
    return digests;
}

/// Waits for the seven digests out of their order, one of them twice.
template <typename Hashes>
void expect_seven(Hashes& hashes, const std::string& data) {
    EXPECT_EQ(hashes.size(), 7u);
    for (std::size_t i : {0u, 1u, 5u, 2u, 6u, 3u, 4u, 5u}) {
        EXPECT_EQ(hashes.wait(i).hex, sha(std::to_string(i) + data.substr(i * 100'000, 300'000)))
            << i;
    }
}

TEST(HashPool, GivesEveryDigestWhateverTheOrderAndTheWindow) {
    TempDir dir;
    const std::string data = seededbytes(2'000'000);
    const platform::FileHandle f = source(dir, data);
    for (std::size_t ahead : {0u, 1u, 3u, 20u}) {
        SCOPED_TRACE(ahead);
        pieces::HashPool pool(seven_digests(f), ahead);
        expect_seven(pool, data);
    }
}

TEST(HashLanes, GivesEveryDigestWhateverTheNumberOfLanes) {
    TempDir dir;
    const std::string data = seededbytes(2'000'000);
    const platform::FileHandle f = source(dir, data);
    for (std::size_t lanes : {0u, 1u, 3u, 7u, 20u}) {
        SCOPED_TRACE(lanes);
        pieces::HashLanes hashes(seven_digests(f), lanes);
        expect_seven(hashes, data);
    }
}

TEST(HashPool, AFileThatEndsEarlyFailsItsOwnDigestOnly) {
    TempDir dir;
    const platform::FileHandle f = source(dir, seededbytes(1000));
    pieces::HashPool pool({{{"", f.get(), "src", 0, 100}},
                           {{"", f.get(), "src", 500, 600}},
                           {{"x", f.get(), "src", 0, 0}}},
                          1);
    EXPECT_TRUE(pool.wait(0).ok());
    EXPECT_TRUE(pool.wait(1).ended_early);
    EXPECT_FALSE(pool.wait(1).ok());
    EXPECT_EQ(pool.wait(2).hex, sha("x"));
}

}  // namespace

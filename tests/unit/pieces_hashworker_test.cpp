/*
 * Checks that digests made in the background equal a SHA-256 taken directly over the same bytes.
 * Each digest is a HashList whose entries join literal header bytes to a stretch of an open file,
 * given by offset and length, and wait(i) returns the result for index i. In a HashWorker a failed
 * digest also fails what follows it; a HashPool keeps failures apart and adds a worker count and a
 * window for starting ahead. Entries hold raw file pointers, so handles must outlive the worker or
 * pool.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "pattern.h"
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
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has to
    // return a handle.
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
    // The last digest is asked for first, so finished results have to stay available by index.
    EXPECT_EQ(worker.wait(2).hex, sha("only bytes"));
    EXPECT_EQ(worker.wait(0).hex, sha(data));
    EXPECT_EQ(worker.wait(1).hex, sha("header" + data.substr(1000, 1'000'000)));
}

TEST(HashWorker, AFileThatEndsEarlyFailsItsDigestAndTheRest) {
    TempDir dir;
    const platform::FileHandle f = source(dir, seededbytes(1000));
    // 500 + 600 = 1100 runs past the 1000 bytes of the file. The second digest needs no file at
    // all and still has to fail.
    pieces::HashWorker worker({{{"", f.get(), "src", 500, 600}}, {{"x", nullptr, "", 0, 0}}});
    EXPECT_TRUE(worker.wait(0).ended_early);
    EXPECT_FALSE(worker.wait(0).ok());
    EXPECT_FALSE(worker.wait(1).ok());
}

/// Seven overlapping stretches of the file, each behind its number.
std::vector<pieces::HashList> seven_digests(const platform::FileHandle& f) {
    std::vector<pieces::HashList> digests;
    for (int i = 0; i < 7; ++i) {
        // Stretch i covers offsets i * 100000 up to i * 100000 + 300000, so neighbours share
        // 200000 bytes; the last one ends at 900000.
        digests.push_back({{std::to_string(i), f.get(), "src", i * 100'000, 300'000}});
    }
    return digests;
}

/// Waits for the seven digests out of their order, one of them twice.
template <typename Hashes>
void expect_seven(Hashes& hashes, const std::string& data) {
    EXPECT_EQ(hashes.size(), 7u);
    // Index 5 comes back at the end, so waiting must not use up a result.
    for (std::size_t i : {0u, 1u, 5u, 2u, 6u, 3u, 4u, 5u}) {
        EXPECT_EQ(hashes.wait(i).hex, sha(std::to_string(i) + data.substr(i * 100'000, 300'000)))
            << i;
    }
}

TEST(HashPool, GivesEveryDigestWhateverTheWorkersTheWindowAndTheOrder) {
    TempDir dir;
    const std::string data = seededbytes(2'000'000);
    const platform::FileHandle f = source(dir, data);
    // 0 workers must still deliver, and 20 are more than the seven digests can occupy.
    for (std::size_t threads : {0u, 1u, 3u, 20u}) {
        for (std::size_t ahead :
             {std::size_t{0}, std::size_t{1}, std::size_t{2}, pieces::HashPool::AllAhead}) {
            SCOPED_TRACE(std::to_string(threads) + " workers, " + std::to_string(ahead) + " ahead");
            pieces::HashPool pool(seven_digests(f), threads, ahead);
            expect_seven(pool, data);
        }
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

TEST(HashPool, StartsNoDigestBeyondItsWindow) {
    TempDir dir;
    const platform::FileHandle f = source(dir, "first");
    writebytes(dir / "later", "before");
    platform::FileHandle later;
    ASSERT_EQ(platform::open_read((dir / "later").string(), later), 0);
    // With two workers one is free for digest 1, so the window of 1 is what holds it back.
    pieces::HashPool pool({{{"", f.get(), "src", 0, 5}}, {{"", later.get(), "later", 0, 6}}}, 2, 1);
    EXPECT_EQ(pool.wait(0).hex, sha("first"));
    // Digest 1 starts only once it is waited for: what it reads is what the
    // file holds then.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Both texts have six bytes, so the stretch fits either way and the digest alone tells which
    // was read.
    writebytes(dir / "later", "after!");
    EXPECT_EQ(pool.wait(1).hex, sha("after!"));
}

TEST(HashPool, ADigestNotDoneWhenStoppedFails) {
    TempDir dir;
    const platform::FileHandle f = source(dir, "bytes");
    pieces::HashPool pool(seven_digests(f), 1, 1);
    pool.stop();
    EXPECT_FALSE(pool.wait(6).ok());
}

}  // namespace

#include <gtest/gtest.h>

#include "pattern.h"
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

TEST(HashWorker, DigestsOfHeadersAndStretchesInTheirOrder) {
    TempDir dir;
    const std::string data = seededbytes(3'000'000);
    writebytes(dir / "src", data);
    platform::FileHandle f;
    ASSERT_EQ(platform::open_read((dir / "src").string(), f), 0);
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
    writebytes(dir / "src", seededbytes(1000));
    platform::FileHandle f;
    ASSERT_EQ(platform::open_read((dir / "src").string(), f), 0);
    pieces::HashWorker worker({{{"", f.get(), "src", 500, 600}}, {{"x", nullptr, "", 0, 0}}});
    EXPECT_TRUE(worker.wait(0).ended_early);
    EXPECT_FALSE(worker.wait(0).ok());
    EXPECT_FALSE(worker.wait(1).ok());
}

}  // namespace

#include "recoveryseriesfixture.h"

#include <gtest/gtest.h>

#include "pattern.h"
#include "pieces/digesthex.h"
#include "pieces/piecesuffix.h"
#include "pieces/piecewrite.h"
#include "pieces/recoveryencode.h"
#include "pieces/recoveryseries.h"
#include "pieces/sha256.h"
#include "readbytes.h"

namespace recoveryfixture {

using namespace tandrel;

std::filesystem::path SeriesOnDisk::data_path(int number) const {
    return dir / (base + pieces::piecesuffix(number));
}

std::filesystem::path SeriesOnDisk::recovery_path(int number) const {
    return dir / (base + pieces::recovery_suffix(number));
}

std::string sha256_hex(const std::string& bytes) {
    pieces::Sha256 sha;
    sha.update(bytes.data(), bytes.size());
    return sha.hex();
}

void write_series(SeriesOnDisk& s, const std::vector<std::int64_t>& lengths, int recovery,
                  std::int64_t memory, unsigned seed) {
    s.lengths = lengths;
    s.recovery = recovery;
    std::int64_t total = 0;
    for (const std::int64_t length : lengths) {
        total += length;
    }
    s.original = seededbytes(total, seed);
    s.manifest = {};
    s.manifest.original_name = "film.mkv";
    s.manifest.original_size = total;
    s.manifest.recovery_pieces = recovery;
    ASSERT_TRUE(pieces::digest_from_hex(sha256_hex(s.original), s.manifest.original_sha256));
    std::vector<platform::FileHandle> handles;
    std::vector<pieces::DataStretch> data;
    std::int64_t at = 0;
    const int k = static_cast<int>(lengths.size());
    for (int j = 1; j <= k; ++j) {
        const std::string header = pieces::header_bytes(
            pieces::piece_header(j == k ? pieces::Last::Yes : pieces::Last::No));
        const std::string bytes =
            header +
            s.original.substr(static_cast<std::size_t>(at),
                              static_cast<std::size_t>(lengths[static_cast<std::size_t>(j - 1)]));
        writebytes(s.data_path(j), bytes);
        pieces::DataPieceEntry entry;
        entry.length = lengths[static_cast<std::size_t>(j - 1)];
        std::copy(header.begin(), header.end(), entry.header.begin());
        ASSERT_TRUE(pieces::digest_from_hex(sha256_hex(bytes), entry.sha256));
        s.manifest.pieces.push_back(entry);
        handles.emplace_back();
        ASSERT_EQ(platform::open_read(s.data_path(j).string(), handles.back()), 0);
        data.push_back({handles.back().get(), s.data_path(j).filename().string(),
                        static_cast<std::int64_t>(pieces::DataPieceHeaderBytes), entry.length});
        at += entry.length;
    }
    std::vector<platform::FileHandle> outputs(static_cast<std::size_t>(recovery));
    std::vector<pieces::RecoveryFile> files;
    for (int r = 1; r <= recovery; ++r) {
        auto& f = outputs[static_cast<std::size_t>(r - 1)];
        ASSERT_EQ(platform::create_file(s.recovery_path(r).string(), platform::Replace::Yes, f), 0);
        files.push_back({f.get(), s.recovery_path(r).filename().string()});
    }
    pieces::EncodeOptions options;
    options.memory = memory;
    const pieces::EncodeResult result = pieces::encode_recovery(data, files, options);
    ASSERT_EQ(result.end, pieces::EncodeEnd::Encoded);
    pieces::take_checksums(result, s.manifest);
    ASSERT_EQ(pieces::check_manifest(s.manifest), pieces::FormatFault::None);
    ASSERT_FALSE(pieces::finish_recovery(files, s.manifest));
    for (auto& f : outputs) {
        ASSERT_EQ(platform::close_file(f), 0);
    }
    s.files.clear();
    for (int j = 1; j <= k; ++j) {
        s.files.push_back(readbytes(s.data_path(j)));
    }
    for (int r = 1; r <= recovery; ++r) {
        s.files.push_back(readbytes(s.recovery_path(r)));
    }
}

void overwrite(const std::filesystem::path& file, std::int64_t at, std::int64_t count, char byte) {
    overwritebytes(file, at, std::string(static_cast<std::size_t>(count), byte));
}

}  // namespace recoveryfixture

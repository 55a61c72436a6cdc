#include "pieces/serieslock.h"

#include "pieces/sha256.h"
#include "util/typedpath.h"

namespace tandrel::pieces {

using platform::Fault;
using platform::FileHandle;
using platform::FileInfo;
using platform::Operation;

namespace {

/// How often a lock file that its holder removed meanwhile is taken anew.
constexpr int MostTries = 16;
/// Hex digits of the name's hash in the lock file's name.
constexpr std::size_t HashDigits = 16;

/// Opens the lock file, making it when it is not there.
int open_lock_file(const std::string& path, FileHandle& f) {
    for (int tries = 0; tries < MostTries; ++tries) {
        const int err = platform::open_readwrite(path, f);
        if (!platform::is_missing(err)) {
            return err;
        }
        const int made = platform::create_file(path, platform::Replace::No, f);
        if (made != EEXIST) {
            return made;
        }
    }
    return EEXIST;
}

/// True when `path` still names the open file `f`: a holder that let the
/// lock go removed the name first, and a lock on that file locks nothing.
bool still_named(const std::string& path, const platform::File& f) {
    FileInfo held;
    FileInfo named;
    return platform::file_info(f, held) == 0 && platform::path_info(path, named) == 0 &&
           platform::same_file(held, named);
}

}  // namespace

SeriesLock::~SeriesLock() {
    release();
}

void SeriesLock::release() {
    if (file_ == nullptr) {
        return;
    }
    platform::remove_file(path_);
    file_.reset();
}

std::string lock_name(std::string_view base) {
    std::string folded(base);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    Sha256 sha;
    sha.update(folded.data(), folded.size());
    return ".tandrel-" + sha.hex().substr(0, HashDigits) + ".lock";
}

LockState lock_series(std::string_view dir, std::string_view base, SeriesLock& lock, Fault& fault) {
    const std::string path = util::join_path(dir, lock_name(base));
    for (int tries = 0; tries < MostTries; ++tries) {
        FileHandle f;
        if (const int err = open_lock_file(path, f)) {
            fault = {err, Operation::Create, path};
            return LockState::Failed;
        }
        if (const int err = platform::lock_file(*f)) {
            if (err == EWOULDBLOCK || err == EAGAIN) {
                return LockState::Busy;
            }
            fault = {err, Operation::Lock, path};
            return LockState::Failed;
        }
        if (still_named(path, *f)) {
            lock.release();
            lock.path_ = path;
            lock.file_ = std::move(f);
            return LockState::Held;
        }
    }
    return LockState::Busy;
}

}  // namespace tandrel::pieces

#pragma once
// SHA-256 of a stream of bytes, by the host's cryptographic library.

#include <cstddef>
#include <string>

struct evp_md_ctx_st;

namespace tandrel::pieces {

class Sha256 {
  public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;
    /// Adds bytes to the hash.
    void update(const void* data, std::size_t size);
    /// The hash of everything added, as 64 lower-case hex digits; the hash
    /// starts again empty.
    std::string hex();

  private:
    evp_md_ctx_st* ctx_;
};

}  // namespace tandrel::pieces

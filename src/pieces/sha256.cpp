/*
 * Wraps one OpenSSL digest context, owned from constructor to destructor, which update feeds and
 * hex reads out.
 */
#include "pieces/sha256.h"

#include <openssl/evp.h>

namespace tandrel::pieces {

Sha256::Sha256() : ctx_(EVP_MD_CTX_new()) {
    EVP_DigestInit_ex(ctx_, EVP_sha256(), nullptr);
}

Sha256::~Sha256() {
    EVP_MD_CTX_free(ctx_);
}

void Sha256::update(const void* data, std::size_t size) {
    EVP_DigestUpdate(ctx_, data, size);
}

std::string Sha256::hex() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(ctx_, digest, &length);
    // A finished context takes no more data until it is set up anew.
    EVP_DigestInit_ex(ctx_, EVP_sha256(), nullptr);
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: 0xa3 gives "a3".
        text += Digits[digest[i] >> 4];
        text += Digits[digest[i] & 15];
    }
    return text;
}

}  // namespace tandrel::pieces

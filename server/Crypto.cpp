// SHA-256, Base64 and constant-time comparison through OpenSSL.
#include "Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

namespace hg::server {

namespace {

void Digest(std::string_view bytes, unsigned char (&out)[SHA256_DIGEST_LENGTH]) {
  SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out);
}

}  // namespace

std::string Sha256Base64(std::string_view text) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  Digest(text, digest);
  // 32 bytes give 44 characters of Base64 plus the terminator EVP_EncodeBlock writes.
  unsigned char encoded[4 * ((SHA256_DIGEST_LENGTH + 2) / 3) + 1];
  const int length = EVP_EncodeBlock(encoded, digest, SHA256_DIGEST_LENGTH);
  return std::string(reinterpret_cast<const char*>(encoded), static_cast<size_t>(length));
}

std::string Sha256Hex(std::string_view bytes, size_t hexDigits) {
  static constexpr char kHex[] = "0123456789abcdef";
  unsigned char digest[SHA256_DIGEST_LENGTH];
  Digest(bytes, digest);
  std::string hex;
  for (unsigned char byte : digest) {
    hex += kHex[byte >> 4];
    hex += kHex[byte & 15];
  }
  if (hexDigits < hex.size()) hex.resize(hexDigits);
  return hex;
}

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
  // The length is no secret (the access code's format is public); the bytes are.
  if (a.size() != b.size()) return false;
  return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace hg::server

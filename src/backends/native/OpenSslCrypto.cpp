// OpenSSL's one-shot digest.
#include "backends/native/OpenSslCrypto.h"

#include <openssl/sha.h>

namespace hg {

// Hashes the text in one call and, before returning, hands any callback the 32 raw digest bytes,
// not hex digits.
void OpenSslCrypto::Sha256(const std::string& data, std::function<void(const std::string&)> done) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest);
  if (done) done(std::string(reinterpret_cast<const char*>(digest), sizeof digest));
}

}  // namespace hg

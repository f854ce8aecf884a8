// Hashing. The browser's digest is asynchronous, so the result arrives through a callback (at once
// natively, on a later frame in the browser).
#pragma once

#include <functional>
#include <string>

namespace hg {

class Crypto {
 public:
  virtual ~Crypto() = default;
  // The 32 raw bytes of the SHA-256 digest of `data`.
  virtual void Sha256(const std::string& data, std::function<void(const std::string&)> done) = 0;
  // Delivers the digests that arrived since the last frame (once per frame, before the step).
  virtual void Poll() {}
};

// Standard Base64 with padding.
std::string Base64Encode(const std::string& bytes);

}  // namespace hg

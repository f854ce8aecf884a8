// SHA-256 through OpenSSL; the callback runs at once.
#pragma once

#include "platform/Crypto.h"

namespace hg {

class OpenSslCrypto : public Crypto {
 public:
  void Sha256(const std::string& data, std::function<void(const std::string&)> done) override;
};

}  // namespace hg

// SHA-256 in the browser: the page's digest is asynchronous, so a result is handed to its callback
// at the start of a later frame (Poll), never from inside the page's promise.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Crypto.h"

namespace hg {

class WebCrypto : public Crypto {
 public:
  void Sha256(const std::string& data, std::function<void(const std::string&)> done) override;
  void OnDigest(int id, std::string digest);  // from the page
  void Poll() override;

 private:
  std::map<int, std::function<void(const std::string&)>> pending_;
  std::vector<std::pair<int, std::string>> results_;
  int nextId_ = 1;
};

}  // namespace hg

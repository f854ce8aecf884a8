// The native HTTP backend: libcurl's multi interface, advanced without blocking by Poll() once a
// frame. Each request runs with its connect limit, total time limit and body-size limit; TLS
// certificates and host names are verified; only http and https are spoken; redirects are followed
// only within the request's own origin.
#pragma once

#include <map>
#include <memory>

#include "platform/Http.h"

namespace hg {

class CurlHttp : public Http {
 public:
  CurlHttp();
  ~CurlHttp() override;
  CurlHttp(const CurlHttp&) = delete;
  CurlHttp& operator=(const CurlHttp&) = delete;

  std::shared_ptr<HttpOperation> Send(const HttpRequest& request) override;
  void Poll() override;
  // Transfers not yet finished.
  size_t ActiveCount() const { return transfers_.size(); }

  struct Transfer;  // one easy handle and its operation (defined in the .cpp)

 private:
  void Finish(Transfer& t, int curlCode);
  // Restarts `t` at the Location of a 3xx reply within its origin (true), or ends it with an
  // error when the Location is elsewhere (true); false when there is no redirect to follow.
  bool FollowRedirect(Transfer& t, int curlCode);
  void* multi_ = nullptr;
  std::map<void*, std::unique_ptr<Transfer>> transfers_;  // by easy handle
};

}  // namespace hg

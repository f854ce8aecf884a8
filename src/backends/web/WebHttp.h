// HTTP through the page's fetch: the request's time limit becomes an abort timer, its body-size
// limit is checked while the body streams in. Replies reach the core through hg_http_done and are
// handed to their operations in Poll, once a frame, like the native client's.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/Http.h"

namespace hg {

class WebHttp : public Http {
 public:
  std::shared_ptr<HttpOperation> Send(const HttpRequest& request) override;
  void Poll() override;

  // From the page.
  void OnProgress(int id, float progress);
  void OnDone(int id, bool transportOk, long status, const std::string& error, std::string body);

 private:
  struct Reply {
    int id;
    bool transportOk;
    long status;
    std::string error;
    std::string body;
  };
  std::map<int, std::shared_ptr<HttpOperation>> pending_;
  std::vector<Reply> replies_;
  int nextId_ = 1;
};

}  // namespace hg

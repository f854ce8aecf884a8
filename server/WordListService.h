// GET /bridge.php: the community word-list service. spw is the access code, rm the request:
// "meta" (the filters' names), "search" (the catalogue of every list), "display" with id (one
// list in full). Wrong or missing code 403; unknown rm or display without id 400; unknown id 404.
#pragma once

#include <string>

#include "HttpMessage.h"
#include "ListStore.h"

namespace hg::server {

class WordListService {
 public:
  WordListService(ListStore* store, std::string accessCode)
      : store_(store), accessCode_(std::move(accessCode)) {}

  void Handle(const HttpRequest& request, HttpReply& reply);

 private:
  ListStore* store_;
  std::string accessCode_;
};

}  // namespace hg::server

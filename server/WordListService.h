// GET /bridge.php: the community word-list service. spw is the access code, rm the request:
// "meta" (the filters' names), "search" (the catalogue of every list), "display" with id (one
// list in full). Wrong or missing code 403 (any code of the config is accepted); unknown rm or
// display without id 400; unknown id 404.
#pragma once

#include <string>

#include "HttpMessage.h"
#include "ListStore.h"
#include "LiveConfig.h"

namespace hg::server {

class WordListService {
 public:
  // The access codes are those of `config` when the request arrives.
  WordListService(ListStore* store, const LiveConfig* config) : store_(store), config_(config) {}

  void Handle(const HttpRequest& request, HttpReply& reply);

 private:
  ListStore* store_;
  const LiveConfig* config_;
};

}  // namespace hg::server

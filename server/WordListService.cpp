// Request checks and replies of the community word-list service.
#include "WordListService.h"

#include <httplib.h>

#include <charconv>
#include <cstdio>

#include "Crypto.h"
#include "WireFormat.h"

namespace hg::server {

namespace {

// One list is a few kilobytes, compressed for each request: the fastest level does.
constexpr int kListGzipLevel = 1;

void Refuse(httplib::Response& response, int status) {
  response.status = status;
  response.set_header("Cache-Control", "no-store");
}

// Ids are the decimal row ids the service hands out; anything else names no list.
bool ParseId(const std::string& text, int64_t* id) {
  if (text.empty() || text.size() > 18 || text.front() == '0') return false;
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), *id);
  return failure == std::errc() && end == text.data() + text.size();
}

}  // namespace

void WordListService::Handle(const httplib::Request& request, httplib::Response& response) {
  if (!request.has_param("spw") ||
      !ConstantTimeEquals(request.get_param_value("spw"), accessCode_)) {
    Refuse(response, 403);
    return;
  }
  const std::string kind = request.get_param_value("rm");
  if (kind == "meta") {
    SendCached(request, response, store_->MetaReplyBody(), "no-cache");
  } else if (kind == "search") {
    SendCached(request, response, store_->CatalogueReplyBody(), "no-cache");
  } else if (kind == "display") {
    if (!request.has_param("id")) {
      Refuse(response, 400);
      return;
    }
    int64_t id = 0;
    if (!ParseId(request.get_param_value("id"), &id)) {
      Refuse(response, 404);
      return;
    }
    CommunityList list;
    bool found = false;
    std::string error;
    if (!store_->GetList(id, &list, &found, &error)) {
      fprintf(stderr, "hushgrove-server: %s\n", error.c_str());
      Refuse(response, 500);
      return;
    }
    if (!found) {
      Refuse(response, 404);
      return;
    }
    SendCached(request, response,
               MakeCachedBody(ListReply(list), "application/json", kListGzipLevel, 0), "no-cache");
  } else {
    Refuse(response, 400);
  }
}

}  // namespace hg::server

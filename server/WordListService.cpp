// Request checks and replies of the community word-list service.
#include "WordListService.h"

#include <charconv>
#include <cstdio>

#include "WireFormat.h"

namespace hg::server {

namespace {

// One list is a few kilobytes, compressed for each request: the fastest level does.
constexpr int kListGzipLevel = 1;

void Refuse(HttpReply& reply, int status) {
  reply.status = status;
  reply.SetHeader("Cache-Control", "no-store");
}

// Ids are the decimal row ids the service hands out; anything else names no list.
bool ParseId(const std::string& text, int64_t* id) {
  if (text.empty() || text.size() > 18 || text.front() == '0') return false;
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), *id);
  return failure == std::errc() && end == text.data() + text.size();
}

}  // namespace

void WordListService::Handle(const HttpRequest& request, HttpReply& reply) {
  bool hasCode = false;
  const std::string code = request.Param("spw", &hasCode);
  if (!hasCode || !config_->Current()->values.AcceptsAccessCode(code)) {
    Refuse(reply, 403);
    return;
  }
  const std::string kind = request.Param("rm");
  if (kind == "meta") {
    SendCached(request, reply, store_->MetaReplyBody(), "no-cache");
  } else if (kind == "search") {
    SendCached(request, reply, store_->CatalogueReplyBody(), "no-cache");
  } else if (kind == "display") {
    bool hasId = false;
    const std::string idText = request.Param("id", &hasId);
    if (!hasId) {
      Refuse(reply, 400);
      return;
    }
    int64_t id = 0;
    if (!ParseId(idText, &id)) {
      Refuse(reply, 404);
      return;
    }
    CommunityList list;
    bool found = false;
    std::string error;
    if (!store_->GetList(id, &list, &found, &error)) {
      fprintf(stderr, "hushgrove-server: %s\n", error.c_str());
      Refuse(reply, 500);
      return;
    }
    if (!found) {
      Refuse(reply, 404);
      return;
    }
    SendCached(request, reply,
               MakeCachedBody(ListReply(list), "application/json", kListGzipLevel, 0), "no-cache");
  } else {
    Refuse(reply, 400);
  }
}

}  // namespace hg::server

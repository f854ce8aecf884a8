// Request checks and replies of the community word-list service.
#include "WordListService.h"

#include <charconv>

#include "WireFormat.h"

namespace hg::server {

namespace {

// One list is a few kilobytes, compressed for each request: the fastest level does.
constexpr int kListGzipLevel = 1;

void Refuse(HttpReply& reply, int status) {
  reply.status = status;
  reply.SetHeader("Cache-Control", "no-store");
}

// The store cannot answer now: never an empty success, which a client would keep.
void Unavailable(HttpReply& reply) {
  Refuse(reply, 503);
  reply.SetHeader("Retry-After", "5");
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
  if (kind == "meta" || kind == "search") {
    reply.endpoint = kind == "meta" ? "bridge_meta" : "bridge_search";
    // The snapshot: no database and no lock on this path.
    const SnapshotPtr snapshot = store_->Snapshot();
    if (!snapshot) {
      Unavailable(reply);
      return;
    }
    SendCached(request, reply, kind == "meta" ? snapshot->meta : snapshot->catalogue, "no-cache");
  } else if (kind == "display") {
    reply.endpoint = "bridge_display";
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
    // The database is read on a work thread; the connection waits, its thread does not.
    reply.deferred = [store = store_, id, request](HttpReply& out) {
      CommunityList list;
      bool found = false;
      std::string error;
      if (!store->GetList(id, &list, &found, &error)) {
        store->ReportError("list", "cannot read a list: " + error);
        Unavailable(out);
        return;
      }
      store->NoteAnswer();
      if (!found) {
        Refuse(out, 404);
        return;
      }
      SendCached(request, out,
                 MakeCachedBody(ListReply(list), "application/json", kListGzipLevel, 0),
                 "no-cache");
    };
  } else {
    Refuse(reply, 400);
  }
}

}  // namespace hg::server

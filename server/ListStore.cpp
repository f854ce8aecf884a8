// Choosing a store, seeding, and the serialized replies every store shares.
#include "ListStore.h"

#include "PostgresListStore.h"
#include "SqliteListStore.h"
#include "TextFile.h"
#include "WireFormat.h"

namespace hg::server {

namespace {

// The catalogue is sent often and rebuilt rarely: a middle gzip level keeps rebuilds quick.
constexpr int kReplyGzipLevel = 6;

}  // namespace

// rfind with position 0 can match only at the start, so this is a prefix test. It is
// case-sensitive, and whatever fails it is opened as an SQLite file.
bool ListStore::IsPostgresUrl(const std::string& location) {
  return location.rfind("postgresql://", 0) == 0 || location.rfind("postgres://", 0) == 0;
}

std::unique_ptr<ListStore> ListStore::Open(const std::string& location, const std::string& seedPath,
                                           std::string* error) {
  std::unique_ptr<ListStore> store = IsPostgresUrl(location)
                                         ? PostgresListStore::Connect(location, error)
                                         : SqliteListStore::OpenFile(location, error);
  if (!store) return nullptr;
  // An empty language list marks a store that was never seeded. A store with languages is left as
  // it is, and without a seed path an empty store is returned unseeded.
  if (store->Meta().languages.empty() && !seedPath.empty() && !store->Seed(seedPath, error)) {
    return nullptr;
  }
  return store;
}

// Parses and checks the whole seed before the first write, so one bad list rejects the file with
// nothing stored.
bool ListStore::Seed(const std::string& seedPath, std::string* error) {
  std::string text;
  if (!ReadTextFile(seedPath, &text)) {
    *error = "cannot read the seed lists " + seedPath;
    return false;
  }
  // With exceptions turned off, a syntax error comes back as a discarded value, which the next
  // test catches.
  const nlohmann::json seed = nlohmann::json::parse(text, nullptr, false);
  if (seed.is_discarded() || !seed.is_object() || !seed.contains("meta") ||
      !seed.contains("lists") || !seed["lists"].is_array()) {
    *error = seedPath + ": expected {\"meta\":{...},\"lists\":[...]}";
    return false;
  }
  CommunityMeta meta;
  if (!ReadCommunityMeta(seed["meta"], &meta, error)) {
    *error = seedPath + ": " + *error;
    return false;
  }
  std::vector<CommunityList> lists;
  for (const nlohmann::json& item : seed["lists"]) {
    CommunityList list;
    // Lists are checked against the metadata read above, so that has to come first. Errors count
    // from 1: after two good lists, the message names list 3.
    if (!ReadSubmittedList(item, meta, &list, error)) {
      *error = seedPath + ": list " + std::to_string(lists.size() + 1) + ": " + *error;
      return false;
    }
    lists.push_back(std::move(list));
  }
  // Metadata and lists land together, so a failed seed leaves the database empty and the next
  // start tries again.
  if (!SeedIfEmpty(meta, &lists, error)) return false;
  ChangedHere();
  return true;
}

// The rows point at the strings inside `meta`, which must outlive them unchanged. Positions
// restart at 0 for each kind: two languages give language 0 and language 1.
std::vector<ListStore::MetaRow> ListStore::MetaRows(const CommunityMeta& meta) {
  std::vector<MetaRow> rows;
  const std::pair<const char*, const std::vector<std::string>*> kinds[] = {
      {"locale", &meta.locales}, {"language", &meta.languages}, {"category", &meta.categories}};
  for (const auto& [kind, names] : kinds) {
    for (size_t position = 0; position < names->size(); ++position) {
      rows.push_back({kind, position, &(*names)[position]});
    }
  }
  return rows;
}

// Appends in the order of the calls, so rows must arrive sorted by position to restore the
// original order. An unknown kind is ignored.
void ListStore::AddMetaRow(CommunityMeta* meta, std::string_view kind, std::string name) {
  if (kind == "locale") meta->locales.push_back(std::move(name));
  if (kind == "language") meta->languages.push_back(std::move(name));
  if (kind == "category") meta->categories.push_back(std::move(name));
}

// Makes the next RefreshLocked skip the poll interval, so a change made through this object shows
// in the next reply.
void ListStore::ChangedHere() {
  std::lock_guard lock(cacheMutex_);
  changedHere_ = true;
}

// The caller must hold `cacheMutex_`, as both reply methods do.
void ListStore::RefreshLocked() {
  const auto now = std::chrono::steady_clock::now();
  // With both bodies cached, the change counter is asked for at most once per `pollInterval_`. A
  // change made elsewhere can therefore stay unseen for that long.
  if (!changedHere_ && metaBody_ && catalogueBody_ && now - checkedAt_ < pollInterval_) return;
  checkedAt_ = now;
  const int64_t counter = ChangeCounter();
  // A negative counter never vouches for the cached bodies: they are dropped at each check.
  if (changedHere_ || counter != cachedCounter_ || counter < 0) {
    metaBody_.reset();
    catalogueBody_.reset();
    // The counter was read before the bodies are rebuilt, so a change landing in between shows as
    // a new counter at a later check and causes another rebuild.
    cachedCounter_ = counter;
    changedHere_ = false;
  }
}

CachedBodyPtr ListStore::MetaReplyBody() {
  std::lock_guard lock(cacheMutex_);
  RefreshLocked();
  if (!metaBody_) {
    // Built while the lock is held, so simultaneous requests wait for one build instead of each
    // making their own.
    metaBody_ = MakeCachedBody(MetaReply(Meta()), "application/json", kReplyGzipLevel, 0);
  }
  return metaBody_;
}

CachedBodyPtr ListStore::CatalogueReplyBody() {
  std::lock_guard lock(cacheMutex_);
  RefreshLocked();
  if (catalogueBody_) return catalogueBody_;
  std::vector<CommunityList> lists;
  const bool read = ReadCatalogue(&lists);
  CachedBodyPtr body =
      MakeCachedBody(CatalogueReply(lists), "application/json", kReplyGzipLevel, 0);
  // A failed read is not kept: the next request tries the database again.
  if (read) catalogueBody_ = body;
  return body;
}

}  // namespace hg::server

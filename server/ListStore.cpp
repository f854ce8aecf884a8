// Choosing a store, seeding, and the snapshot of serialized replies every store shares.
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

// The scheme must stand at position 0 and in lower case; `Open` takes every other location for a
// SQLite file.
bool ListStore::IsPostgresUrl(const std::string& location) {
  return location.rfind("postgresql://", 0) == 0 || location.rfind("postgres://", 0) == 0;
}

// Null means failure. The order matters: the metadata shows whether to seed, and the seed must be
// in before the closing `Refresh` decides whether the store is usable.
std::unique_ptr<ListStore> ListStore::Open(const std::string& location, const std::string& seedPath,
                                           std::string* error, const StoreTimeouts& timeouts) {
  std::unique_ptr<ListStore> store = IsPostgresUrl(location)
                                         ? PostgresListStore::Connect(location, timeouts, error)
                                         : SqliteListStore::OpenFile(location, timeouts, error);
  if (!store) return nullptr;
  CommunityMeta meta;
  if (!store->ReadMeta(&meta, error)) return nullptr;
  // Only an empty language list makes the store count as unseeded, so a restart with the same seed
  // path leaves a filled store alone.
  if (meta.languages.empty() && !seedPath.empty() && !store->Seed(seedPath, error)) {
    return nullptr;
  }
  // The first snapshot before the first request: a store that cannot be read whole is refused.
  std::string why;
  // After a seed this usually finds the counter unchanged and returns at once; if the rebuild
  // inside `Seed` failed, the flag is still set and the full read is tried again here.
  if (!store->Refresh(&why)) {
    *error = "cannot read the lists: " + why;
    return nullptr;
  }
  return store;
}

bool ListStore::Seed(const std::string& seedPath, std::string* error) {
  std::string text;
  if (!ReadTextFile(seedPath, &text)) {
    *error = "cannot read the seed lists " + seedPath;
    return false;
  }
  // With exceptions off, malformed JSON comes back as a discarded value, which the next test turns
  // into an error.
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
    // Each list is checked against the seed's own metadata, and one bad list rejects the whole
    // file. With two lists accepted, the next failure is reported as "list 3".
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

// The rows point into `meta`, which must outlive them unchanged. Positions restart at 0 for each
// kind.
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

// Appends, so the order of calls becomes the order of names; an unknown kind is dropped.
void ListStore::AddMetaRow(CommunityMeta* meta, std::string_view kind, std::string name) {
  if (kind == "locale") meta->locales.push_back(std::move(name));
  if (kind == "language") meta->languages.push_back(std::move(name));
  if (kind == "category") meta->categories.push_back(std::move(name));
}

// Cleared first, so that names already in `meta` don't mix with the rows read.
bool ListStore::ReadMeta(CommunityMeta* meta, std::string* error) {
  *meta = CommunityMeta{};
  return ReadMetaRows(meta, error);
}

// A failed read gives empty metadata, never a partly filled one; the caller can't tell it from an
// empty store.
CommunityMeta ListStore::Meta() {
  CommunityMeta meta;
  std::string ignored;
  if (!ReadMeta(&meta, &ignored)) return CommunityMeta{};
  return meta;
}

void ListStore::ChangedHere() {
  // Set before `Refresh`, which then rebuilds even if the change counter looks the same.
  changedHere_ = true;
  std::string error;
  // A failure leaves the flag set: the refresher tries again.
  if (!Refresh(&error)) ReportError("refresh", "cannot rebuild the catalogue: " + error);
}

void ListStore::NoteAnswer() {
  lastAnswer_ = std::chrono::steady_clock::now().time_since_epoch().count();
}

void ListStore::ReportError(const std::string& cause, const std::string& message) {
  ++errors_;
  errorLog_.Report(cause, message);
}

// Rebuilds run one at a time under the mutex, while readers just load the current snapshot and
// never wait for one.
bool ListStore::Refresh(std::string* error) {
  std::lock_guard lock(refreshMutex_);
  // Taken before the reads: a change made during them sets the flag again and gets its own
  // rebuild.
  const bool changedHere = changedHere_.exchange(false);
  const SnapshotPtr current = snapshot_.load();
  const auto failed = [&] {
    if (changedHere) changedHere_ = true;
    if (current) ++keptSnapshots_;
    return false;
  };
  int64_t counter = -1;
  // Read before the lists. If it reads 7 and a write makes it 8 during the rebuild, 7 is stored
  // and the next call rebuilds; read afterwards, 8 could hide that write.
  if (!ReadChangeCounter(&counter, error)) return failed();
  if (current && !changedHere && counter == counter_) {
    NoteAnswer();
    return true;
  }
  CommunityMeta meta;
  std::vector<CommunityList> lists;
  if (!ReadMeta(&meta, error) || !ReadCatalogue(&lists, error)) return failed();
  NoteAnswer();
  auto next = std::make_shared<CatalogueSnapshot>();
  next->meta = MakeCachedBody(MetaReply(meta), "application/json", kReplyGzipLevel, 0);
  next->catalogue = MakeCachedBody(CatalogueReply(lists), "application/json", kReplyGzipLevel, 0);
  next->lists = lists.size();
  next->builtAt = std::chrono::system_clock::now();
  // Both replies change in one swap, and only after every read succeeded; a failure keeps the old
  // snapshot in service.
  snapshot_.store(std::move(next));
  counter_ = counter;
  return true;
}

CachedBodyPtr ListStore::MetaReplyBody() const {
  // The local pointer keeps this snapshot alive if `Refresh` swaps it meanwhile. Null until a
  // first snapshot exists.
  const SnapshotPtr snapshot = snapshot_.load();
  return snapshot ? snapshot->meta : nullptr;
}

CachedBodyPtr ListStore::CatalogueReplyBody() const {
  const SnapshotPtr snapshot = snapshot_.load();
  return snapshot ? snapshot->catalogue : nullptr;
}

}  // namespace hg::server

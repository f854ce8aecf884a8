// Adding and removing community lists from the command line.
#include "ListsCommand.h"

#include <charconv>
#include <filesystem>
#include <set>
#include <sstream>

#include "ListStore.h"
#include "TextFile.h"
#include "model/Unicode.h"

namespace hg::server {

namespace {

// The words a family table should not meet in `language`, folded: "excluded/<code>.txt" beside
// the seed lists, or the source tree's content/wordlists/excluded/ when the seed is read from
// content/community/. One word a line; "#" starts a comment.
std::set<std::string> ExcludedWords(const std::string& seedPath, const std::string& language) {
  std::set<std::string> words;
  const std::filesystem::path seedDir = std::filesystem::path(seedPath).parent_path();
  const std::string file = language + ".txt";
  std::string text;
  if (!ReadTextFile((seedDir / "excluded" / file).string(), &text) &&
      !ReadTextFile((seedDir.parent_path() / "wordlists" / "excluded" / file).string(), &text))
    return words;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    line = TrimWhiteSpace(line);
    if (!line.empty() && line[0] != '#') words.insert(FoldCase(line));
  }
  return words;
}

// A warning per word of `list` on its language's excluded list; the list is added all the same
// (the operator decides), but is told.
void WarnAboutExcludedWords(const CommunityList& list, const std::string& seedPath,
                            std::string* err) {
  const std::set<std::string> excluded = ExcludedWords(seedPath, list.language);
  if (excluded.empty()) return;
  std::istringstream words(list.wordlist);
  std::string word;
  while (std::getline(words, word, ','))
    if (excluded.count(FoldCase(word)))
      *err += "warning: list " + std::to_string(list.id) + " (" + list.listname + "): \"" + word +
              "\" is on the excluded words of " + list.language + "\n";
}

int AddLists(ListStore* store, const std::string& path, const std::string& seedPath,
             std::string* out, std::string* err) {
  std::string text;
  if (!ReadTextFile(path, &text)) {
    *err += "cannot read " + path + "\n";
    return 1;
  }
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded()) {
    *err += path + ": not valid JSON\n";
    return 1;
  }
  const nlohmann::json items = json.is_array() ? json : nlohmann::json::array({json});
  const CommunityMeta meta = store->Meta();
  std::vector<CommunityList> lists;
  bool valid = true;
  for (size_t i = 0; i < items.size(); ++i) {
    CommunityList list;
    std::string error;
    if (ReadSubmittedList(items[i], meta, &list, &error)) {
      lists.push_back(std::move(list));
    } else {
      *err += path + ": list " + std::to_string(i + 1) + ": " + error + "\n";
      valid = false;
    }
  }
  if (!valid) return 1;
  if (lists.empty()) {
    *err += path + ": no lists\n";
    return 1;
  }
  std::string error;
  if (!store->AddLists(&lists, &error)) {
    *err += error + "\n";
    return 1;
  }
  for (const CommunityList& list : lists) {
    *out += "added list " + std::to_string(list.id) + ": " + list.listname + "\n";
    WarnAboutExcludedWords(list, seedPath, err);
  }
  return 0;
}

int RemoveList(ListStore* store, const std::string& idText, std::string* out, std::string* err) {
  int64_t id = 0;
  const auto [end, failure] = std::from_chars(idText.data(), idText.data() + idText.size(), id);
  // The whole text must be a positive number: "12x" stops at the x, "-3" parses but is not above
  // 0.
  if (failure != std::errc() || end != idText.data() + idText.size() || id <= 0) {
    *err += "not a list id: " + idText + "\n";
    return 1;
  }
  bool removed = false;
  std::string error;
  if (!store->RemoveList(id, &removed, &error)) {
    *err += error + "\n";
    return 1;
  }
  if (!removed) {
    *err += "no list has the id " + idText + "\n";
    return 1;
  }
  *out += "removed list " + idText + "\n";
  return 0;
}

}  // namespace

int RunListsCommand(const CommandLine& command, std::string* out, std::string* err) {
  std::string error;
  // Opening seeds a new database first, so that its locales and categories are known.
  std::unique_ptr<ListStore> store =
      ListStore::Open(command.databasePath, command.seedPath, &error);
  if (!store) {
    *err += error + "\n";
    return 1;
  }
  if (command.kind == CommandKind::ListsAdd)
    return AddLists(store.get(), command.argument, command.seedPath, out, err);
  if (command.kind == CommandKind::ListsRemove) {
    return RemoveList(store.get(), command.argument, out, err);
  }
  *err += "not a lists command\n";
  return 1;
}

}  // namespace hg::server

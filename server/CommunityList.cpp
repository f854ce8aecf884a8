// Checks of submitted lists and of the service's metadata.
#include "CommunityList.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "model/wordlists/CustomListsDatastore.h"
#include "model/wordlists/WordRule.h"

namespace hg::server {

namespace {

// Validates JSON from outside and turns it into the service's records, stopping at the first
// problem with a message for the sender. Small readers check the JSON type of each member, and the
// two public functions then apply the rules that tie members together. Metadata has to be read
// first, because a submitted list is checked against its locales and its number of categories.
// Both functions fill a local record and move it out only on success, so the caller's record is
// unchanged after a failure.
constexpr std::array<std::string_view, 4> kServiceDifficulties = {"3", "5", "7", "9"};

// Requires the member to be present, unlike ReadText. On failure `names` may hold the entries read
// so far, which is harmless because callers pass fields of a local record.
bool ReadNames(const nlohmann::json& json, const char* member, std::vector<std::string>* names,
               std::string* error) {
  const auto found = json.find(member);
  if (found == json.end() || !found->is_array()) {
    *error = std::string("\"") + member + "\" must be an array of texts";
    return false;
  }
  names->clear();
  for (const nlohmann::json& item : *found) {
    if (!item.is_string()) {
      *error = std::string("\"") + member + "\" must be an array of texts";
      return false;
    }
    const std::string& name = item.get_ref<const std::string&>();
    if (name.find_first_of("[]") != std::string::npos) {
      *error = std::string("\"") + member + "\" entry \"" + name + "\" may not contain brackets";
      return false;
    }
    names->push_back(name);
  }
  return true;
}

// A member that must be text when present; absent members read as empty text.
bool ReadText(const nlohmann::json& json, const char* member, std::string* value,
              std::string* error) {
  const auto found = json.find(member);
  // An explicit null is treated like an absent member.
  if (found == json.end() || found->is_null()) {
    value->clear();
    return true;
  }
  if (!found->is_string()) {
    *error = std::string("\"") + member + "\" must be a text";
    return false;
  }
  *value = found->get<std::string>();
  return true;
}

// Entry 0 is the no-filter name, so with 8 entries "1" to "7" pass while "0" and "8" fail. "07"
// parses as 7 but does not match its own decimal form and is refused.
bool IsCategoryNumber(const std::string& text, size_t categoryCount) {
  size_t number = 0;
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (failure != std::errc() || end != text.data() + text.size()) return false;
  // Only the plain decimal form, so that a filter on the number finds the list.
  return std::to_string(number) == text && number >= 1 && number < categoryCount;
}

}  // namespace

bool ReadCommunityMeta(const nlohmann::json& json, CommunityMeta* meta, std::string* error) {
  if (!json.is_object()) {
    *error = "the metadata must be an object";
    return false;
  }
  CommunityMeta read;
  // Evaluation stops at the first reader that fails, so `error` describes that member.
  if (!ReadNames(json, "locales", &read.locales, error) ||
      !ReadNames(json, "languages", &read.languages, error) ||
      !ReadNames(json, "categories", &read.categories, error)) {
    return false;
  }
  // Three locales need four language names; language k can then be paired with locale k - 1
  // without a bounds problem.
  if (read.languages.size() != read.locales.size() + 1) {
    *error = "\"languages\" needs the no-filter name and then one name per locale";
    return false;
  }
  if (read.categories.empty()) {
    *error = "\"categories\" needs at least the no-filter name";
    return false;
  }
  *meta = std::move(read);
  return true;
}

// `id` stays 0 in the result, as the submission has no say in it.
bool ReadSubmittedList(const nlohmann::json& json, const CommunityMeta& meta, CommunityList* list,
                       std::string* error) {
  if (!json.is_object()) {
    *error = "a list must be a JSON object";
    return false;
  }
  CommunityList read;
  std::string words;
  // Member names are case-sensitive, including the capital in "Language". Absent members pass this
  // step as empty text; the checks below refuse that for each of them except the author's name,
  // which may stay empty.
  if (!ReadText(json, "listname", &read.listname, error) ||
      !ReadText(json, "authname", &read.authname, error) ||
      !ReadText(json, "difficulty", &read.difficulty, error) ||
      !ReadText(json, "category", &read.category, error) ||
      !ReadText(json, "Language", &read.language, error) ||
      !ReadText(json, "wordlist", &words, error)) {
    return false;
  }
  // The app's own checks: a list that fails them could not be saved on a device.
  if (!CustomListsDatastore::IsListNameValid(read.listname)) {
    *error = "\"listname\" needs at least two characters";
    return false;
  }
  if (std::find(kServiceDifficulties.begin(), kServiceDifficulties.end(), read.difficulty) ==
      kServiceDifficulties.end()) {
    *error = "\"difficulty\" must be \"3\", \"5\", \"7\" or \"9\" (Easy to Ridiculous)";
    return false;
  }
  // ReadCommunityMeta guarantees at least one category entry, so the subtraction in the message
  // cannot wrap. With only the no-filter entry, no category is accepted.
  if (!IsCategoryNumber(read.category, meta.categories.size())) {
    *error = "\"category\" must be a category number from 1 to " +
             std::to_string(meta.categories.size() - 1);
    return false;
  }
  if (std::find(meta.locales.begin(), meta.locales.end(), read.language) == meta.locales.end()) {
    *error = "\"Language\" must be one of the service's locales";
    return false;
  }
  // The count is taken after cleaning, so words dropped there do not help a list reach the
  // minimum.
  const std::vector<std::string> cleaned = CleanWordList(words);
  // The constant is an exclusive bound: a list with exactly that many words is still refused.
  if (cleaned.size() <= kMinWordCountExclusive) {
    *error = "\"wordlist\" needs at least five distinct words of 1 to 20 characters";
    return false;
  }
  // The cleaned words are stored, not the submitted text, so readers get one uniform format.
  read.wordlist = JoinWords(cleaned);
  *list = std::move(read);
  return true;
}

}  // namespace hg::server

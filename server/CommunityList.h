// The records of the community word-list service: its metadata (locales, language names,
// category names) and its lists, with the checks a list passes before the service stores it.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace hg::server {

// On the wire entry 0 of `languages` and `categories` names the "no filter" choice; language k
// names locales[k - 1] and category k is the list category numbered k.
struct CommunityMeta {
  std::vector<std::string> locales;
  std::vector<std::string> languages;
  std::vector<std::string> categories;
};

// Field names follow the lists' wire form; `id` is sent as the text `dhuid`.
struct CommunityList {
  int64_t id = 0;
  std::string listname;
  std::string authname;
  std::string difficulty;  // the service's scale: "3", "5", "7" or "9" (Easy to Ridiculous)
  std::string category;    // a category number as decimal text, 1 or more
  std::string language;    // one of the metadata's locales
  std::string wordlist;    // cleaned words joined with ","
};

// Reads {"locales":[...],"languages":[...],"categories":[...]}. Names may not hold brackets:
// the app finds the three arrays of the metadata reply by their brackets.
bool ReadCommunityMeta(const nlohmann::json& json, CommunityMeta* meta, std::string* error);

// Reads one submitted list (the app's word list record; `dhuid` is ignored, the service gives
// ids) and checks it: the app's name and word rules (src/wordlists), a difficulty on the
// service's scale, a known category and locale. The stored word text is the cleaned words
// joined with ",".
bool ReadSubmittedList(const nlohmann::json& json, const CommunityMeta& meta, CommunityList* list,
                       std::string* error);

}  // namespace hg::server

// The store of custom word lists: an index of list keys and one preference value per list.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "wordlists/WordListData.h"

namespace hg {

class CustomListsDatastore {
 public:
  std::vector<std::string> listKeys;
  std::map<std::string, std::shared_ptr<WordListData>> customLists;

  // The record stored under the key, or null.
  WordListData* GetCustomList(const std::string& listKey) const {
    auto it = customLists.find(listKey);
    return it == customLists.end() ? nullptr : it->second.get();
  }
};

}  // namespace hg

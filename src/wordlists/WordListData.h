// One custom or community word list: seven text fields, which are also its JSON member names.
#pragma once

#include <string>

namespace hg {

struct WordListData {
  std::string dhuid;
  std::string listname;
  std::string authname;
  std::string difficulty;
  std::string category;
  std::string Language;
  std::string wordlist;

  // listname + "-" + difficulty: identifies a custom list everywhere.
  std::string ListKey() const { return listname + "-" + difficulty; }
};

}  // namespace hg

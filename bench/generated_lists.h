// The benchmarks' catalogue: generated lists of the size and spread the service sees.
#pragma once

#include <string>

#include "CommunityList.h"

namespace hg::bench {

inline server::CommunityList GeneratedList(int i) {
  server::CommunityList list;
  list.listname = "Generated list number " + std::to_string(i);
  list.authname = "Bench";
  static const std::string kDifficulties[] = {"3", "5", "7", "9"};
  list.difficulty = kDifficulties[i % 4];
  list.category = std::to_string(1 + i % 10);
  list.language = i % 2 ? "de" : "en";
  list.wordlist = "one,two,three,four,five,six,seven,eight,nine,ten";
  return list;
}

}  // namespace hg::bench

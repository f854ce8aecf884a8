// The reply texts of the community word-list service: compact JSON arrays with the members in
// the order the app's client reads them. The client finds the metadata's three arrays by their
// brackets, so nothing may stand between "]", "," and "[".
#pragma once

#include <string>
#include <vector>

#include "CommunityList.h"

namespace hg::server {

// [[locale,...],[language,...],[category,...]]
std::string MetaReply(const CommunityMeta& meta);

// Appends one catalogue record: {"dhuid","listname","difficulty","category","Language"}.
void AppendCatalogueRecord(std::string* out, const CommunityList& list);

// [record,...] of every list, catalogue records only.
std::string CatalogueReply(const std::vector<CommunityList>& lists);

// [{"dhuid","listname","authname","difficulty","category","Language","wordlist"}]
std::string ListReply(const CommunityList& list);

// Appends text as a JSON string (UTF-8 passes through; quotes, backslashes and control
// characters are escaped).
void AppendJsonString(std::string* out, std::string_view text);

}  // namespace hg::server

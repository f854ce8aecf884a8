// Reads the community catalogue's records straight from the reply text. Building and freeing a
// document tree of ten thousand lists took the browser longer than a frame.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/wordlists/WordListData.h"

namespace hg {

// The records of {"data":[object, ...]}, read like WordListData::FromJson reads each object: the
// seven text members, "" for a member that is missing or not a string, the last of repeated
// members; other members and values are skipped. None when the text is not JSON, is not an object,
// has no "data" array (the last "data" counts), or that array holds something other than objects.
std::optional<std::vector<WordListData>> ReadCatalogueRecords(const std::string& json);

}  // namespace hg

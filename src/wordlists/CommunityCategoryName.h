// A community list category's name in the interface's language. The service sends one text per
// category for every language; the string tables name the categories by the service's id.
#pragma once

#include <string>

#include "net/WordListsAPI.h"
#include "platform/Ui.h"

namespace hg {

// The name of category `id` (entry `id` of the metadata's categories) in the selected locale; the
// service's own text for a category the tables do not name, "" for an id the metadata lacks.
std::string CommunityCategoryName(const UiTree& ui, const WordListMeta& meta, int id);

}  // namespace hg

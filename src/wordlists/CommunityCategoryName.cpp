// A community category's localized name, with the service's text as the fallback.
#include "wordlists/CommunityCategoryName.h"

namespace hg {

std::string CommunityCategoryName(const UiTree& ui, const WordListMeta& meta, int id) {
  if (id < 0 || id >= static_cast<int>(meta.categories.size())) return "";
  // The message selects on the id and falls back to its second argument.
  return ui.Resolve("community_category", {std::to_string(id), meta.categories[id]});
}

}  // namespace hg

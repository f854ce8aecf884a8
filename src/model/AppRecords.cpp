// The app-wide records' content, loaded on first use.
#include "model/AppRecords.h"

namespace hg {

GameContent& AppRecords::content() {
  if (!content_) content_ = GameContent::Load(files);
  return *content_;
}

}  // namespace hg

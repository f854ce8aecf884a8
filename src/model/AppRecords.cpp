// The app-wide records' content, loaded on first use.
#include "model/AppRecords.h"

#include "model/Session.h"

namespace hg {

AppRecords::~AppRecords() {
  Session::ReleaseRecords(this);
}

GameContent& AppRecords::content() {
  if (!content_) content_ = GameContent::Load();
  return *content_;
}

}  // namespace hg

// A scene object's share of the UI tree: a layout loaded under the tree's root, removed again
// when the object is destroyed (so a scene's screens leave with the scene).
#pragma once

#include <string>

#include "frame/Object.h"
#include "platform/Files.h"
#include "platform/Ui.h"

namespace hg {

class UiDocument : public Component {
 public:
  // Loads content/layouts/<name>.json from `files`; null (and an error line) when it is missing or
  // invalid.
  Element* Load(const Files& files, const std::string& layoutName);
  Element* root() const { return root_; }
  // An element of this document by name (null when absent).
  Element* Find(const std::string& name) const { return root_ ? root_->Find(name) : nullptr; }
  ~UiDocument() override;

 private:
  Element* root_ = nullptr;
};

}  // namespace hg

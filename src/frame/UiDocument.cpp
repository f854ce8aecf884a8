// Layout loading for scene objects.
#include "frame/UiDocument.h"

#include "frame/Engine.h"
#include "platform/Log.h"

namespace hg {

Element* UiDocument::Load(const Files& files, const std::string& layoutName) {
  std::string text;
  const std::string path = "layouts/" + layoutName + ".json";
  if (!files.ReadContent(path, &text)) {
    log::Error("Layout not found: " + path);
    return nullptr;
  }
  // The layout hangs under the shared tree's root, and root_ remembers which part belongs to this
  // document.
  root_ = engine().ui().LoadLayout(text, engine().ui().root());
  return root_;
}

UiDocument::~UiDocument() {
  // Null when no layout was loaded, which leaves nothing to remove.
  if (root_) root_->Destroy();
}

}  // namespace hg

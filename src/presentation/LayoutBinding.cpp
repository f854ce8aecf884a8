// Layout lookups and the menu's shared looks.
#include "presentation/LayoutBinding.h"

#include "platform/Log.h"

namespace hg {

Element* Child(Element* root, const std::string& name) {
  if (!root) return nullptr;
  if (Element* e = root->Find(name)) return e;
  log::Error("Layout element missing: " + name);
  return root->tree()->CreateStandIn(name);
}

// `root` must not be null: Child would return null, and the result is dereferenced unchecked.
void BindClick(Element* root, const std::string& name, std::function<void()> handler) {
  Child(root, name)->onClick.Add(std::move(handler));
}

ToggleButton MenuToggle(Element* button) {
  ToggleButton t;
  t.button = button;
  t.enabledSprite = "images/ui/toggle_on.svg";
  t.disabledSprite = "images/ui/toggle_off.svg";
  return t;
}

CheckmarkButton MenuCheckmark(Element* choice) {
  CheckmarkButton c;
  c.checkmarkImage = Child(choice, "checkmark");
  c.labelText = Child(choice, "label");
  c.checkedColor = {1, 1, 1, 1};
  c.uncheckedColor = {1, 1, 1, 0.5f};
  return c;
}

}  // namespace hg

// Layout lookups and the menu's shared looks.
#include "presentation/LayoutBinding.h"

#include "platform/Log.h"

namespace hg {

Element* Child(Element* root, const std::string& name) {
  Element* e = root ? root->Find(name) : nullptr;
  if (!e) log::Error("Layout element missing: " + name);
  return e;
}

void BindClick(Element* root, const std::string& name, std::function<void()> handler) {
  if (Element* e = Child(root, name)) e->onClick.Add(std::move(handler));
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
  c.checkmarkImage = choice ? choice->Find("checkmark") : nullptr;
  c.labelText = choice ? choice->Find("label") : nullptr;
  c.checkedColor = {1, 1, 1, 1};
  c.uncheckedColor = {1, 1, 1, 0.5f};
  return c;
}

}  // namespace hg

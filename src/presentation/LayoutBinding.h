// What the menu layout leaves to code: finding a screen's elements by name, binding a button's
// click to its handler, and the looks shared by the menu's toggles and checkmarks. The screens'
// Create functions use these to build themselves from content/layouts/main.json.
#pragma once

#include <functional>
#include <string>

#include "frame/Engine.h"
#include "platform/Ui.h"
#include "presentation/CheckmarkButton.h"
#include "presentation/ToggleButton.h"

namespace hg {

// The element of that name under `root`, which the layout must have: this is where layout names
// are checked, once, when a screen is built. A missing name is an error line ("Layout element
// missing: name", which the tests look for) and a stand-in outside the tree, so the code holding
// it needs no null checks. Null only when `root` is.
Element* Child(Element* root, const std::string& name);
// Binds the click of the named button under `root` (which must have it, as for Child).
void BindClick(Element* root, const std::string& name, std::function<void()> handler);

// A settings toggle with the menu's on and off images.
ToggleButton MenuToggle(Element* button);
// A choice with the menu's checkmark: the element's "checkmark" image and "label" text.
CheckmarkButton MenuCheckmark(Element* choice);

// A new scene object named `name` carrying a T (a screen is named after its state).
template <class T>
T* CreateComponentObject(Engine& engine, const std::string& name) {
  return engine.CreateObject(name)->AddComponent<T>();
}

}  // namespace hg

// The retained UI tree. The core owns it; a backend draws it (the web renderer turns the dirty set
// into DOM changes) or just keeps it (headless tests assert on what a player would see).
//
// Every element has a stable name from the layout (`playButton`, `middleCenterText`, ...) and a
// unique id. Setters mark an element dirty; a backend takes the dirty set once a frame. Input from
// a backend goes through Click/Press/Release/Drag/Edit, which raise the element's events (a backend
// queues them on the frame loop so handlers run at the start of a frame).
//
// Layout data (content/layouts/*.json) is a tree of objects:
//   {"type": "panel"|"label"|"image"|"button"|"input"|"scroll"|"hgroup"|"vgroup"|"grid",
//    "name": "playButton", "class": "css classes", "active": true, "template": false,
//    "text": "literal", "key": "string_table_key", "args": ["..."], "fontSize": 40,
//    "color": [r,g,b,a], "sprite": "images/x.svg", "placeholder": "...", "interactable": true,
//    "children": [ ... ]}
// A template is an inactive subtree that code copies into a container with Instantiate.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Event.h"

namespace hg {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  bool operator!=(const Color& o) const { return !(*this == o); }
};

enum class ElementType { Panel, Label, Image, Button, Input, Scroll, HGroup, VGroup, Grid };
const char* ElementTypeName(ElementType type);

class UiTree;

class Element {
 public:
  Element(UiTree* tree, ElementType type, std::string name);
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;

  int id() const { return id_; }
  const std::string& name() const { return name_; }
  ElementType type() const { return type_; }
  Element* parent() const { return parent_; }
  const std::vector<std::unique_ptr<Element>>& children() const { return children_; }
  UiTree* tree() const { return tree_; }

  // State (read freely; change through the setters so the backend sees it).
  bool active() const { return active_; }
  bool ActiveInHierarchy() const;
  const std::string& text() const { return text_; }
  const std::string& textKey() const { return textKey_; }
  const std::vector<std::string>& textArgs() const { return textArgs_; }
  float fontSize() const { return fontSize_; }
  const Color& color() const { return color_; }
  float scale() const { return scale_; }
  float rotation() const { return rotation_; }
  const std::string& sprite() const { return sprite_; }
  bool interactable() const { return interactable_; }
  float alpha() const { return alpha_; }
  const std::string& value() const { return value_; }
  const std::string& placeholder() const { return placeholder_; }
  const std::string& cssClass() const { return cssClass_; }
  bool isTemplate() const { return isTemplate_; }
  float scrollPosition() const { return scrollPosition_; }
  // A two-state control's state for assistive technology: -1 when the element is not one, else
  // 0 off and 1 on. The widgets that draw the state (a chosen card, a toggle, a checkmark) set it
  // with the look, so a screen reader hears what a sighted player sees.
  int checked() const { return checked_; }

  void SetActive(bool active);
  void SetText(const std::string& text);  // a literal text; drops a binding
  // Localized text binding: the text is resolved from the string table now and on every refresh.
  void BindText(const std::string& key, std::vector<std::string> args = {});
  void RefreshText();
  void SetFontSize(float size);
  void SetColor(const Color& color);
  void SetScale(float scale);
  void SetRotation(float degrees);
  void SetSprite(const std::string& sprite);
  void SetInteractable(bool interactable);
  void SetAlpha(float alpha);
  void SetValue(const std::string& value);  // text input content; raises no event
  void SetPlaceholder(const std::string& text);
  void SetClass(const std::string& cssClass);
  void SetScrollPosition(float position);  // 1 = top, 0 = bottom
  void SetChecked(bool on);

  // Events.
  Event<> onClick;
  Event<> onPress;
  Event<> onRelease;
  Event<float, float> onDrag;
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;

  // Input (from a backend or a test). Ignored unless the element is active in the hierarchy
  // and, for buttons, interactable.
  bool AcceptsInput() const;
  void Click();
  void Press();
  void Release();
  // Pointer movement since the last drag, in screen pixels: x grows rightward, y downward.
  void Drag(float dx, float dy);
  void Edit(const std::string& value);  // user typed: value changes, onValueChanged raised
  void EndEdit();

  // Tree.
  Element* Find(const std::string& name);  // self or descendant, depth first
  Element* FindChild(const std::string& name) const;
  std::vector<Element*> FindAll(const std::string& name);
  Element* AddChild(ElementType type, const std::string& name);
  void DestroyChildren();
  // Removes this element from its parent and destroys it (not the root).
  void Destroy();
  int SiblingIndex() const;

 private:
  friend class UiTree;
  friend struct LayoutReader;
  void MarkDirty();
  UiTree* tree_;
  int id_;
  ElementType type_;
  std::string name_;
  Element* parent_ = nullptr;
  std::vector<std::unique_ptr<Element>> children_;
  bool active_ = true;
  std::string text_;
  std::string textKey_;
  std::vector<std::string> textArgs_;
  float fontSize_ = 0;
  Color color_;
  float scale_ = 1;
  float rotation_ = 0;
  std::string sprite_;
  bool interactable_ = true;
  float alpha_ = 1;
  std::string value_;
  std::string placeholder_;
  std::string cssClass_;
  bool isTemplate_ = false;
  float scrollPosition_ = 1;
  int checked_ = -1;
};

class UiTree {
 public:
  using Resolver = std::function<std::string(const std::string&, const std::vector<std::string>&)>;

  UiTree();
  ~UiTree();
  UiTree(const UiTree&) = delete;
  UiTree& operator=(const UiTree&) = delete;

  Element* root() { return root_.get(); }
  Element* Find(const std::string& name) { return root_->Find(name); }
  Element* FindById(int id) const;
  // An element outside the tree, standing in for a layout element that is missing: code that
  // holds it works as usual (FindById finds it) and no backend ever sees it or what is put under
  // it. Kept until the tree goes.
  Element* CreateStandIn(const std::string& name);

  // Builds a layout (JSON text, see the top of this file) under `parent`; returns its top element,
  // or null (and logs) when the text is not a valid layout.
  Element* LoadLayout(const std::string& jsonText, Element* parent);
  // Copies a template (or any subtree) into `container`; the copy is active.
  Element* Instantiate(const Element& source, Element* container);

  // The localized text resolver (the localization service) and a refresh of every binding.
  void SetResolver(Resolver resolver);
  std::string Resolve(const std::string& key, const std::vector<std::string>& args) const;
  void RefreshBindings();

  // What changed since the last call: ids of changed or new elements, and ids removed.
  struct Changes {
    std::vector<int> changed;
    std::vector<int> removed;
  };
  Changes TakeChanges();
  // Counts every change (an element set, added or removed), taken or not: the frame loop compares
  // it across a frame to see whether the frame changed what is shown.
  uint64_t revision() const { return revision_; }

 private:
  friend class Element;
  int NextId() { return nextId_++; }
  void Register(Element* e);
  void Unregister(Element* e);
  void MarkDirty(Element* e);
  std::unique_ptr<Element> root_;
  std::vector<std::unique_ptr<Element>> standIns_;
  std::unordered_map<int, Element*> byId_;
  std::vector<int> dirty_;
  std::vector<int> removed_;
  Resolver resolver_;
  int nextId_ = 0;
  uint64_t revision_ = 0;
};

}  // namespace hg

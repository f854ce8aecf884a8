// The retained UI tree: elements, dirty tracking, layouts and templates.
#include "platform/Ui.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/JsonText.h"
#include "platform/Log.h"

namespace hg {

using nlohmann::json;

// These words are also the "type" values of a layout, since TypeFromName compares against them;
// changing one changes which layouts load.
const char* ElementTypeName(ElementType type) {
  switch (type) {
    case ElementType::Panel:
      return "panel";
    case ElementType::Label:
      return "label";
    case ElementType::Image:
      return "image";
    case ElementType::Button:
      return "button";
    case ElementType::Input:
      return "input";
    case ElementType::Scroll:
      return "scroll";
    case ElementType::HGroup:
      return "hgroup";
    case ElementType::VGroup:
      return "vgroup";
    case ElementType::Grid:
      return "grid";
  }
  // Reached only by a value outside the enum.
  return "panel";
}

// Matches the exact, lower-case word. A new element type has to be added to this array as well, or
// layouts that name it are refused. `out` is untouched on failure.
static bool TypeFromName(const std::string& n, ElementType* out) {
  static const ElementType all[] = {ElementType::Panel,  ElementType::Label,  ElementType::Image,
                                    ElementType::Button, ElementType::Input,  ElementType::Scroll,
                                    ElementType::HGroup, ElementType::VGroup, ElementType::Grid};
  for (ElementType t : all)
    if (n == ElementTypeName(t)) {
      *out = t;
      return true;
    }
  return false;
}

// Takes a fresh id but does not enter the element in the tree's index; whoever creates it must
// call Register, as AddChild does.
Element::Element(UiTree* tree, ElementType type, std::string name)
    : tree_(tree), id_(tree->NextId()), type_(type), name_(std::move(name)) {}

// One inactive ancestor is enough to make the element inactive.
bool Element::ActiveInHierarchy() const {
  for (const Element* e = this; e; e = e->parent_)
    if (!e->active_) return false;
  return true;
}

void Element::MarkDirty() {
  tree_->MarkDirty(this);
}

void Element::SetActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  MarkDirty();
}

// The binding is dropped before the texts are compared. Otherwise setting a literal equal to the
// current text would keep the key, and the next RefreshBindings could overwrite it.
void Element::SetText(const std::string& text) {
  textKey_.clear();
  textArgs_.clear();
  if (text_ == text) return;
  text_ = text;
  MarkDirty();
}

void Element::BindText(const std::string& key, std::vector<std::string> args) {
  textKey_ = key;
  textArgs_ = std::move(args);
  RefreshText();
}

// Does nothing for literal text. The element is marked only if the resolved text differs, so a
// refresh that changes nothing leaves the revision alone.
void Element::RefreshText() {
  if (textKey_.empty()) return;
  std::string t = tree_->Resolve(textKey_, textArgs_);
  if (t == text_) return;
  text_ = std::move(t);
  MarkDirty();
}

// Setting the value an element already has is free: no dirty mark and no new revision, so callers
// may set state every frame.
#define HG_SETTER(Name, field, Type) \
  void Element::Name(Type v) {       \
    if (field == v) return;          \
    field = v;                       \
    MarkDirty();                     \
  }
HG_SETTER(SetFontSize, fontSize_, float)
HG_SETTER(SetColor, color_, const Color&)
HG_SETTER(SetScale, scale_, float)
HG_SETTER(SetRotation, rotation_, float)
HG_SETTER(SetSprite, sprite_, const std::string&)
HG_SETTER(SetInteractable, interactable_, bool)
HG_SETTER(SetAlpha, alpha_, float)
HG_SETTER(SetValue, value_, const std::string&)
HG_SETTER(SetPlaceholder, placeholder_, const std::string&)
HG_SETTER(SetClass, cssClass_, const std::string&)
HG_SETTER(SetScrollPosition, scrollPosition_, float)
#undef HG_SETTER

void Element::SetChecked(bool on) {
  // The field starts at -1, so even a first SetChecked(false) is a change: it turns the element
  // into a two-state control that is off. No setter leads back to -1.
  const int v = on ? 1 : 0;
  if (checked_ == v) return;
  checked_ = v;
  MarkDirty();
}

// Interactable is inherited like active: a disabled panel blocks the buttons inside it.
bool Element::AcceptsInput() const {
  if (!ActiveInHierarchy()) return false;
  for (const Element* e = this; e; e = e->parent_)
    if (!e->interactable_) return false;
  return true;
}

void Element::Click() {
  if (AcceptsInput()) onClick.Raise();
}
void Element::Press() {
  if (AcceptsInput()) onPress.Raise();
}
void Element::Release() {
  // A release always reaches the element, so a hold started before it was disabled ends.
  if (ActiveInHierarchy()) onRelease.Raise();
}
void Element::Drag(float dx, float dy) {
  if (AcceptsInput()) onDrag.Raise(dx, dy);
}
void Element::Edit(const std::string& value) {
  if (!AcceptsInput()) return;
  // Stored before the event is raised, so a handler that reads value() gets the new text. Unlike
  // SetValue, this marks the element even when the text is the same.
  value_ = value;
  MarkDirty();
  onValueChanged.Raise(value_);
}
void Element::EndEdit() {
  if (AcceptsInput()) onEndEdit.Raise(value_);
}

// A parent is tested before its children and the first match wins, so with duplicate names the
// result depends on the order of the children.
Element* Element::Find(const std::string& name) {
  if (name_ == name) return this;
  for (auto& c : children_)
    if (Element* f = c->Find(name)) return f;
  return nullptr;
}

Element* Element::FindChild(const std::string& name) const {
  for (auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

std::vector<Element*> Element::FindAll(const std::string& name) {
  std::vector<Element*> out;
  // A std::function because the lambda has to call itself by name.
  std::function<void(Element*)> walk = [&](Element* e) {
    if (e->name_ == name) out.push_back(e);
    for (auto& c : e->children_) walk(c.get());
  };
  walk(this);
  return out;
}

// The returned pointer stays valid while siblings come and go, since the vector holds owning
// pointers and not the elements. It ends with the element or an ancestor.
Element* Element::AddChild(ElementType type, const std::string& name) {
  auto child = std::make_unique<Element>(tree_, type, name);
  child->parent_ = this;
  Element* raw = child.get();
  children_.push_back(std::move(child));
  tree_->Register(raw);
  // Register has marked the child; the parent is marked too because its list of children changed.
  MarkDirty();
  return raw;
}

void Element::DestroyChildren() {
  if (children_.empty()) return;
  // Must come before clear(): Unregister walks the subtree to read its ids.
  for (auto& c : children_) tree_->Unregister(c.get());
  children_.clear();
  MarkDirty();
}

void Element::Destroy() {
  if (!parent_) return;
  Element* p = parent_;
  auto it = std::find_if(p->children_.begin(), p->children_.end(),
                         [this](const auto& c) { return c.get() == this; });
  if (it == p->children_.end()) return;
  tree_->Unregister(this);
  // Holds the element until the function returns, so erasing its slot does not delete it in
  // mid-call. After Destroy returns, pointers to it or its descendants dangle.
  std::unique_ptr<Element> self = std::move(*it);
  p->children_.erase(it);
  p->MarkDirty();
}

// An element without a parent reports 0, the same as a first child.
int Element::SiblingIndex() const {
  if (!parent_) return 0;
  for (size_t i = 0; i < parent_->children_.size(); ++i)
    if (parent_->children_[i].get() == this) return static_cast<int>(i);
  return -1;
}

UiTree::UiTree() {
  // Created in the body, not the initializer list: the element draws its id from nextId_, which is
  // declared after root_ and would not be set yet. The root gets id 0.
  root_ = std::make_unique<Element>(this, ElementType::Panel, "root");
  Register(root_.get());
}

UiTree::~UiTree() = default;

Element* UiTree::FindById(int id) const {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second;
}

Element* UiTree::CreateStandIn(const std::string& name) {
  standIns_.push_back(std::make_unique<Element>(this, ElementType::Panel, name));
  Register(standIns_.back().get());  // found by id like any element; TakeChanges leaves it out
  return standIns_.back().get();
}

void UiTree::Register(Element* e) {
  byId_[e->id_] = e;
  MarkDirty(e);
}

// Covers the whole subtree, descendants first. Ids still waiting in dirty_ are left there, and
// TakeChanges skips them because the index no longer knows them.
void UiTree::Unregister(Element* e) {
  for (auto& c : e->children_) Unregister(c.get());
  byId_.erase(e->id_);
  removed_.push_back(e->id_);
  ++revision_;
}

// The same id may be added many times between two calls of TakeChanges, which removes the
// duplicates.
void UiTree::MarkDirty(Element* e) {
  dirty_.push_back(e->id_);
  ++revision_;
}

// Changed ids come in ascending order. Ids are handed out on creation and elements never move to
// another parent, so a new parent precedes its new children. An element added and removed between
// two calls appears only in `removed`.
UiTree::Changes UiTree::TakeChanges() {
  Changes c;
  std::sort(dirty_.begin(), dirty_.end());
  dirty_.erase(std::unique(dirty_.begin(), dirty_.end()), dirty_.end());
  for (int id : dirty_) {
    auto it = byId_.find(id);
    if (it == byId_.end()) continue;
    if (!standIns_.empty()) {  // what hangs below a stand-in is not in the tree a backend draws
      const Element* top = it->second;
      while (top->parent()) top = top->parent();
      if (top != root_.get()) continue;
    }
    c.changed.push_back(id);
  }
  c.removed.swap(removed_);
  dirty_.clear();
  return c;
}

// Bound texts are resolved again at once, so elements bound before the resolver was set catch up.
// Until then they show their key.
void UiTree::SetResolver(Resolver resolver) {
  resolver_ = std::move(resolver);
  RefreshBindings();
}

std::string UiTree::Resolve(const std::string& key, const std::vector<std::string>& args) const {
  return resolver_ ? resolver_(key, args) : key;
}

void UiTree::RefreshBindings() {
  // The resolver must not add or remove elements while this runs, since that would change the map
  // being walked.
  for (auto& [id, e] : byId_) e->RefreshText();
}

// A struct so that Element can name it as a friend; Build writes the private fields directly.
struct LayoutReader {
  static bool Build(UiTree* tree, const json& j, Element* parent, Element** out,
                    std::string* error);
};

// Builds an element, then its children by recursion. A bad "type" or "children" fails the layout,
// while an optional property of the wrong kind is ignored and keeps its default.
bool LayoutReader::Build(UiTree* tree, const json& j, Element* parent, Element** out,
                         std::string* error) {
  if (!j.is_object()) {
    *error = "an element is not an object";
    return false;
  }
  std::string typeName = "panel";
  if (j.contains("type")) {
    if (!j["type"].is_string()) {
      *error = "\"type\" is not a text";
      return false;
    }
    typeName = j["type"].get<std::string>();
  }
  ElementType type;
  if (!TypeFromName(typeName, &type)) {
    *error = "unknown element type \"" + typeName + "\"";
    return false;
  }
  const std::string name =
      j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
  // Handed out as soon as it exists, so that after a later failure LoadLayout can destroy the
  // half-built tree. The direct writes below need no dirty mark, because AddChild has already made
  // one.
  Element* e = parent->AddChild(type, name);
  *out = e;
  auto str = [&](const char* k, std::string* v) {
    if (j.contains(k) && j[k].is_string()) *v = j[k].get<std::string>();
  };
  if (j.contains("active") && j["active"].is_boolean()) e->active_ = j["active"].get<bool>();
  // Read after "active", so a template is inactive even if the layout says otherwise.
  if (j.contains("template") && j["template"].is_boolean() && j["template"].get<bool>()) {
    e->isTemplate_ = true;
    e->active_ = false;
  }
  if (j.contains("interactable") && j["interactable"].is_boolean())
    e->interactable_ = j["interactable"].get<bool>();
  if (j.contains("fontSize") && j["fontSize"].is_number())
    e->fontSize_ = j["fontSize"].get<float>();
  if (j.contains("color") && j["color"].is_array() && j["color"].size() == 4) {
    const json& c = j["color"];
    if (c[0].is_number() && c[1].is_number() && c[2].is_number() && c[3].is_number())
      e->color_ = {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c[3].get<float>()};
  }
  str("class", &e->cssClass_);
  str("text", &e->text_);
  str("sprite", &e->sprite_);
  str("placeholder", &e->placeholder_);
  // Comes after "text": with both present the resolved key replaces the literal.
  if (j.contains("key") && j["key"].is_string()) {
    std::vector<std::string> args;
    if (j.contains("args") && j["args"].is_array())
      for (const json& a : j["args"])
        if (a.is_string()) args.push_back(a.get<std::string>());
    e->BindText(j["key"].get<std::string>(), std::move(args));
  }
  if (j.contains("children")) {
    if (!j["children"].is_array()) {
      *error = "\"children\" of \"" + name + "\" is not an array";
      return false;
    }
    for (const json& c : j["children"]) {
      Element* ignored = nullptr;
      if (!Build(tree, c, e, &ignored, error)) return false;
    }
  }
  return true;
}

Element* UiTree::LoadLayout(const std::string& jsonText, Element* parent) {
  json j = ParseJson(jsonText);
  if (j.is_discarded()) {
    log::Error("Layout is not valid JSON");
    return nullptr;
  }
  Element* top = nullptr;
  std::string error;
  if (!LayoutReader::Build(this, j, parent, &top, &error)) {
    log::Error("Layout is not valid: " + error);
    // Takes along the children already built. `top` is null if the failure came before the first
    // element was made.
    if (top) top->Destroy();
    return nullptr;
  }
  return top;
}

// Copies state and children, but neither the template flag nor the handlers on the source's
// events: the caller has to attach its own to the copy.
static void CopyInto(const Element& s, Element* d) {
  d->SetActive(s.active());
  d->SetFontSize(s.fontSize());
  d->SetColor(s.color());
  d->SetScale(s.scale());
  d->SetRotation(s.rotation());
  d->SetSprite(s.sprite());
  d->SetInteractable(s.interactable());
  d->SetAlpha(s.alpha());
  d->SetValue(s.value());
  d->SetPlaceholder(s.placeholder());
  d->SetClass(s.cssClass());
  // Skipped for -1, since SetChecked would turn a plain element into a two-state control.
  if (s.checked() >= 0) d->SetChecked(s.checked() == 1);
  if (!s.textKey().empty())
    d->BindText(s.textKey(), s.textArgs());
  else
    d->SetText(s.text());
  for (auto& c : s.children()) CopyInto(*c, d->AddChild(c->type(), c->name()));
}

// The container must lie outside `source`, or the copy would become part of the subtree being
// copied.
Element* UiTree::Instantiate(const Element& source, Element* container) {
  Element* copy = container->AddChild(source.type(), source.name());
  CopyInto(source, copy);
  // Has to follow CopyInto, which carries over the template's inactive state. Only the top is
  // switched on; inactive descendants stay so.
  copy->SetActive(true);
  return copy;
}

}  // namespace hg

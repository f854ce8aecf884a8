// The UI tree's changes as JSON for the page, and the page's input for the frame loop.
#include "backends/web/WebUi.h"

#include <nlohmann/json.hpp>

namespace hg {

using nlohmann::json;

// One record: the fields UiRecordFields.inc lists, in its order.
static json Record(const Element& e) {
  const Color& c = e.color();
#define HG_UI_FIELD(name, ...) __VA_ARGS__,
  return json::array({
#include "backends/web/UiRecordFields.inc"
  });
#undef HG_UI_FIELD
}

std::string TakeUiChanges(UiTree& tree) {
  UiTree::Changes changes = tree.TakeChanges();
  if (changes.changed.empty() && changes.removed.empty()) return "";
  json records = json::array();
  for (int id : changes.changed)
    if (const Element* e = tree.FindById(id)) records.push_back(Record(*e));
  json out = json::object();
  out["c"] = std::move(records);
  out["r"] = changes.removed;
  return out.dump();
}

// The element that handles a pointer event that hit `e`: itself or its nearest ancestor with a
// listener for that event (a tap on a card's portrait reaches the card's button).
static Element* Handler(Element* e, PointerInput kind) {
  for (; e; e = e->parent()) {
    size_t listeners = 0;
    switch (kind) {
      case PointerInput::Press:
        listeners = e->onPress.Count();
        break;
      case PointerInput::Release:
        listeners = e->onRelease.Count();
        break;
      case PointerInput::Click:
        listeners = e->onClick.Count();
        break;
      case PointerInput::Drag:
        listeners = e->onDrag.Count();
        break;
    }
    if (listeners > 0) return e;
  }
  return nullptr;
}

void QueuePointerInput(Engine& engine, PointerInput kind, int id, float dx, float dy) {
  UiTree* tree = &engine.ui();
  engine.QueueInput([tree, kind, id, dx, dy] {
    Element* e = Handler(tree->FindById(id), kind);
    if (!e) return;
    switch (kind) {
      case PointerInput::Press:
        e->Press();
        break;
      case PointerInput::Release:
        e->Release();
        break;
      case PointerInput::Click:
        e->Click();
        break;
      case PointerInput::Drag:
        e->Drag(dx, dy);
        break;
    }
  });
}

void QueueTextInput(Engine& engine, int id, const std::string& value, bool endEdit) {
  UiTree* tree = &engine.ui();
  engine.QueueInput([tree, id, value, endEdit] {
    Element* e = tree->FindById(id);
    if (!e) return;
    if (e->value() != value) e->Edit(value);
    if (endEdit) e->EndEdit();
  });
}

}  // namespace hg

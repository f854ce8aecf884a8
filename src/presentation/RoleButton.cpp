// Role card behaviour: showing a card, selection and taps.
#include "presentation/RoleButton.h"

#include "presentation/LayoutBinding.h"

namespace hg {

RoleButton::RoleButton(Element* card) : RoleButton(card, false) {}

// The listener captures this wrapper, so the destructor has to take it off any element that stays
// behind.
RoleButton::RoleButton(Element* card, bool owned)
    : tree_(card->tree()), id_(card->id()), owned_(owned) {
  clickListener_ = card->onClick.Add([this] { OnClick(); });
}

std::unique_ptr<RoleButton> RoleButton::Spawn(const Element& cardTemplate, Element* container) {
  Element* copy = container->tree()->Instantiate(cardTemplate, container);
  auto card = std::unique_ptr<RoleButton>(new RoleButton(copy, true));
  // A card to tap says from the start whether it is chosen.
  copy->SetChecked(card->IsSelected());
  return card;
}

// An owned copy is destroyed together with its listener. A wrapped layout card lives on, so just
// the listener is removed; left there, it would call a destroyed wrapper on the next tap.
RoleButton::~RoleButton() {
  Element* e = button();
  if (!e) return;
  if (owned_)
    e->Destroy();
  else
    e->onClick.Remove(clickListener_);
}

Element* RoleButton::button() const {
  return tree_->FindById(id_);
}

Element* RoleButton::Part(const char* name) const {
  Element* e = button();
  return e ? Child(e, name) : nullptr;  // null once the card is gone
}

// Null empties the card: no sprites and no name. Parts that the card lacks are skipped.
void RoleButton::SetRoleData(const RoleData* roleData) {
  roleData_ = roleData;
  if (Element* p = portraitImage()) p->SetSprite(roleData ? roleData->portrait : "");
  if (Element* n = nameText()) {
    if (roleData)
      n->BindText(roleData->localizedDisplayName);
    else
      n->SetText("");
  }
  if (Element* b = backgroundImage()) b->SetSprite(roleData ? roleData->background : "");
}

// The selection changes before the event is raised, so handlers that ask IsSelected() get the new
// state.
void RoleButton::OnClick() {
  if (IsSelected())
    Deselect();
  else
    Select();
  onClick.Raise(this);
}

// Changes the alpha alone and keeps the element's own colour.
static void SetAlphaOf(Element* e, float alpha) {
  if (!e) return;
  Color c = e->color();
  c.a = alpha;
  e->SetColor(c);
}

void RoleButton::Select() {
  if (Element* e = button()) e->SetChecked(true);
  if (Element* b = backgroundImage()) b->SetActive(true);
  if (Element* s = selectIndicatorImage()) s->SetActive(true);
  SetAlphaOf(portraitImage(), 1.0f);
  SetAlphaOf(nameText(), 1.0f);
}

// Mirrors Select(): whatever one sets the other must reset, with portrait and name dimmed to a
// third instead of hidden.
void RoleButton::Deselect() {
  if (Element* e = button()) e->SetChecked(false);
  if (Element* b = backgroundImage()) b->SetActive(false);
  if (Element* s = selectIndicatorImage()) s->SetActive(false);
  SetAlphaOf(portraitImage(), 0.33f);
  SetAlphaOf(nameText(), 0.33f);
}

// The indicator's active flag is the selection itself; no separate field holds it. A card without
// an indicator therefore never counts as selected.
bool RoleButton::IsSelected() const {
  Element* s = selectIndicatorImage();
  return s && s->active();
}

}  // namespace hg

// A role card on screen: portrait, localized name, background and a selection mark, and a tap
// event. Used by the night's tappable cards, the game screen's two portraits, the hunted cards of
// the votes and the setup screen's card choice.
//
// A RoleButton wraps a card subtree of the UI tree (a layout element or a copy of a template)
// whose children are named "backgroundImage", "portraitImage", "selectIndicatorImage" and
// "nameText". It refers to its elements by id, so it is safe to outlive them (a scene's layout and
// its components are released in the same pass). A spawned card owns its copy and removes it when
// the wrapper is destroyed.
#pragma once

#include <memory>

#include "model/Content.h"
#include "platform/Event.h"
#include "platform/Ui.h"

namespace hg {

class RoleButton {
 public:
  // Wraps an existing card; the element stays when the wrapper goes.
  explicit RoleButton(Element* card);
  // Copies `cardTemplate` into `container`; the copy goes with the wrapper.
  static std::unique_ptr<RoleButton> Spawn(const Element& cardTemplate, Element* container);
  ~RoleButton();
  RoleButton(const RoleButton&) = delete;
  RoleButton& operator=(const RoleButton&) = delete;

  // The tappable card and its parts; null once the element is gone.
  Element* button() const;
  Element* backgroundImage() const { return Part("backgroundImage"); }
  Element* portraitImage() const { return Part("portraitImage"); }
  Element* selectIndicatorImage() const { return Part("selectIndicatorImage"); }
  Element* nameText() const { return Part("nameText"); }

  const RoleData* GetRoleData() const { return roleData_; }
  // Shows the card's portrait, name and background; the selection stays as it is.
  void SetRoleData(const RoleData* roleData);

  // Toggles the selection, then raises onClick (bound to the card's click).
  void OnClick();
  void Select();
  void Deselect();
  bool IsSelected() const;

  Event<RoleButton*> onClick;

 private:
  RoleButton(Element* card, bool owned);
  Element* Part(const char* name) const;
  UiTree* tree_;
  int id_;
  bool owned_;
  Event<>::Id clickListener_ = 0;
  const RoleData* roleData_ = nullptr;
};

}  // namespace hg

// The first screen of the menu scene. While the artwork shows it waits for the localization
// service, adopts its locale as the stored language, makes sure some word list is enabled, loads
// the custom lists (with the one-time import of older lists), zooms the artwork on the first visit
// of the process, and then changes to the main screen: 5.5 seconds after the images appear when
// animated, 3 seconds otherwise, or on a tap on the splash once the main screen's content is
// ready.
#pragma once

#include "frame/Routine.h"
#include "frame/State.h"
#include "model/AppRecords.h"
#include "platform/Device.h"
#include "platform/Ui.h"
#include "presentation/MessagePanel.h"

namespace hg {

class SplashState : public State {
 public:
  Element* splashPanel = nullptr;
  Element* splashCharactersImage = nullptr;
  Element* splashLogoImage = nullptr;
  Element* publisherLogoImage = nullptr;
  Element* loadingPanel = nullptr;
  MessagePanel* messagePanel = nullptr;
  AppRecords* records = nullptr;  // the app's: the splash sets their language and loads the store
  Device* device = nullptr;       // kept awake from the splash on

  static SplashState* Create(Engine& engine, Element* ui, AppRecords& records, Device* device,
                             MessagePanel* messagePanel, Element* loadingPanel);

  void OnFirstFrame() override;
  void OnDisableState() override;

 private:
  Routine Splash();
  bool tapped_ = false;  // the splash was tapped since its content was ready
};

// Scale animations in the engine's frame time: the element's scale goes from `from` to `to` over
// `seconds`, fast first (EaseOutSine) or slow first (EaseInSine), and ends exactly on `to`.
Routine EaseOutSine(const Engine& engine, Element* element, float from, float to, float seconds);
Routine EaseInSine(const Engine& engine, Element* element, float from, float to, float seconds);

}  // namespace hg

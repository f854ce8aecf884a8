// The hidden narrator screen: opened by holding the header logo on the main screen or by dragging
// down on it, it has the narrator speak random sentences built from recorded fragments, one after
// another with pauses, until it is closed (its close button or the back key) back to the main
// screen.
//
// Drags arrive as pointer movements since the last drag event, in screen pixels with y growing
// downward; the movement is summed from the press.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "frame/Routine.h"
#include "frame/State.h"
#include "platform/Audio.h"
#include "platform/Files.h"
#include "platform/Keys.h"
#include "platform/Localization.h"
#include "platform/Random.h"
#include "platform/Ui.h"
#include "presentation/NarrationPlayer.h"

namespace hg {

class EasterEggState : public State {
 public:
  Element* panel = nullptr;
  NarrationPlayer* narration = nullptr;  // the menu root's, which speaks the sentences
  std::unique_ptr<AudioSource> source;   // never played; only asked whether it plays
  Keys* keys = nullptr;
  Random* random = nullptr;
  Localization* localization = nullptr;
  // Sentence fragments by category: clip names ("en_male_" + key) or keys.
  std::vector<std::string> characteristics, clothes, color, look, material, narrator, wait;

  struct PointerPosition {
    float x = 0, y = 0;
  };
  PointerPosition mousePos, newMousePos;
  bool panelShowing = false;
  bool useWait = false;
  std::vector<std::string> audio;  // the sentence being spoken, as fragment names

  // Builds the screen; its fragments come from content/easteregg/fragments.json and `dragArea`
  // (the header logo) carries the drag gesture.
  // `audio` gives the source, `files` the fragments; the back key closes it, `random` composes
  // the sentences and `localization` gives their clips.
  static EasterEggState* Create(Engine& engine, Element* ui, Element* dragArea,
                                NarrationPlayer& narration, Audio* audio, const Files& files,
                                Keys* keys, Random& random, Localization& localization);

  void OnEnableState() override;
  void OnDisableState() override;
  void OnUpdate() override;
  void ClosePanel();
  void BeginDrag();
  void Dragging(float dx, float dy);
  void ShowPanel();

  void BuildRandomAudioClip();
  // A fragment's narration key: its name without "en_male_".
  static std::string KeyOf(const std::string& clipName);

 private:
  Routine PlayAudio();
  Routine Speak(const std::string& clipName);
  const std::string& RandomOf(const std::vector<std::string>& clips) const;
  bool LoadFragments(const Files& files);
  // The close button and the drag gesture (apart from Create: a lambda's type is named after its
  // enclosing function, and the bundle keeps each name).
  void BindInput(Element* dragArea);
};

}  // namespace hg

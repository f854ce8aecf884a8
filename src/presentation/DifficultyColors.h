// The colour of each difficulty: the menu's play button and list editor, and the Mayor's word
// buttons when colour coding is on. Green, yellow, red and magenta as the rules name them, muted
// to the app's palette: each reads at 4.5:1 or more as text on the dark word buttons and behind
// the dark text that a light fill gets (web/styles.css has the same four for the lists' marks).
#pragma once

#include "model/Enums.h"
#include "platform/Ui.h"

namespace hg {

// A colour from its 0xRRGGBB code.
constexpr Color ColorFromRgb(unsigned rgb) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
          static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
          1.0f};
}

inline Color DifficultyColor(Difficulty difficulty) {
  switch (difficulty) {
    case Difficulty::Easy:
      return ColorFromRgb(0x4cc27a);
    case Difficulty::Medium:
      return ColorFromRgb(0xe6c34a);
    case Difficulty::Hard:
      return ColorFromRgb(0xf07068);
    case Difficulty::Ridiculous:
      return ColorFromRgb(0xd77be0);
  }
  return {};
}

}  // namespace hg

// The colour of each difficulty: the menu's play button and list editor, and the Mayor's word
// buttons when colour coding is on.
#pragma once

#include "model/Enums.h"
#include "platform/Ui.h"

namespace hg {

inline Color DifficultyColor(Difficulty difficulty) {
  switch (difficulty) {
    case Difficulty::Easy:
      return {0, 1, 0, 1};
    case Difficulty::Medium:
      return {1, 1, 0, 1};
    case Difficulty::Hard:
      return {1, 0, 0, 1};
    case Difficulty::Ridiculous:
      return {1, 0, 1, 1};
  }
  return {};
}

}  // namespace hg

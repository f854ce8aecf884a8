// The colour of each difficulty on the menu's buttons (the play button, the list editor).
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

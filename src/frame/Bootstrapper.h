// The component of the first scene: it makes sure the app-wide components exist, then loads the
// scene configured in `sceneToLoad`. A scene root opened without it loads "Bootstrapper" first.
#pragma once

#include <string>

#include "frame/Singleton.h"

namespace hg {

class Bootstrapper : public Singleton<Bootstrapper> {
 public:
  std::string sceneToLoad;
  void OnCreate() override;
  static void Load(Engine& engine);
  static bool IsLoaded(const Engine& engine);
};

}  // namespace hg

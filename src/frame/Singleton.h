// The single-instance rule of scene-wide components: the first registered object of a type wins;
// a later one destroys its whole object. Reached as T::Instance(engine), one per engine.
#pragma once

#include <memory>

#include "frame/Engine.h"
#include "frame/Object.h"

namespace hg {

template <class T>
class Singleton : public Component {
 public:
  // The component registered on `engine`, or null when none is registered or it was destroyed.
  static T* Instance(const Engine& engine) {
    const Engine::SingletonSlot* slot = engine.findSingletonSlot(Kind());
    return slot && slot->alive && *slot->alive ? static_cast<T*>(slot->instance) : nullptr;
  }

  // Keep the registered object alive across scene loads (the layout may set it false).
  bool dontDestroyOnLoad = true;

 protected:
  // Returns false when this object was a second instance and has destroyed itself.
  bool RegisterSingleton() {
    Engine::SingletonSlot& slot = engine().singletonSlot(Kind());
    if (slot.alive && *slot.alive && slot.instance != this) {
      engine().Destroy(object());
      return false;
    }
    slot.instance = this;
    slot.alive = object()->aliveToken();
    if (dontDestroyOnLoad) object()->dontDestroyOnLoad = true;
    return true;
  }
  void OnCreate() override { RegisterSingleton(); }

 private:
  // The engines' key for T: an address no other type shares (it holds nothing).
  static const void* Kind() {
    static const char kind = 0;
    return &kind;
  }
};

}  // namespace hg

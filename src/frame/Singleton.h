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
  // The engine's objects are its registry, so two engines never see each other's.
  static T* Instance(const Engine& engine) {
    for (const auto& o : engine.objects())
      if (!o->destroyed())
        if (T* t = o->template GetComponent<T>(); t && t->Singleton::registered_) return t;
    return nullptr;
  }

  // Keep the registered object alive across scene loads (the layout may set it false).
  bool dontDestroyOnLoad = true;

 protected:
  // Returns false when this object was a second instance and has destroyed itself.
  bool RegisterSingleton() {
    T* registered = Instance(engine());
    if (registered && registered != this) {
      engine().Destroy(object());
      return false;
    }
    registered_ = true;
    if (dontDestroyOnLoad) object()->dontDestroyOnLoad = true;
    return true;
  }
  void OnCreate() override { RegisterSingleton(); }

 private:
  bool registered_ = false;
};

}  // namespace hg

// The single-instance rule of scene-wide components: the first registered object of a type wins;
// a later one destroys its whole object. Reached from anywhere as T::Instance().
#pragma once

#include <memory>

#include "frame/Engine.h"
#include "frame/Object.h"

namespace hg {

template <class T>
class Singleton : public Component {
 public:
  // The registered component, or null when none is registered or it was destroyed.
  static T* Instance() {
    auto& r = Registration();
    return r.alive && *r.alive ? r.instance : nullptr;
  }
  static Object* InstanceObject() {
    T* t = Instance();
    return t ? t->object() : nullptr;
  }
  // Keep the registered object alive across scene loads (the layout may set it false).
  bool dontDestroyOnLoad = true;

 protected:
  // Returns false when this object was a second instance and has destroyed itself.
  bool RegisterSingleton() {
    auto& r = Registration();
    if (r.alive && *r.alive && r.instance != this) {
      engine().Destroy(object());
      return false;
    }
    r.instance = static_cast<T*>(this);
    r.alive = object()->aliveToken();
    if (dontDestroyOnLoad) object()->dontDestroyOnLoad = true;
    return true;
  }
  void OnCreate() override { RegisterSingleton(); }

 private:
  struct Reg {
    T* instance = nullptr;
    std::shared_ptr<bool> alive;
  };
  static Reg& Registration() {
    static Reg reg;
    return reg;
  }
};

}  // namespace hg

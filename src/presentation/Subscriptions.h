// Listeners a screen adds to a longer-lived record (the settings outlive the menu scene): they are
// removed when the screen goes, so a setter called later never reaches a destroyed screen.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/Event.h"

namespace hg {

class Subscriptions {
 public:
  Subscriptions() = default;
  Subscriptions(const Subscriptions&) = delete;
  Subscriptions& operator=(const Subscriptions&) = delete;
  ~Subscriptions() { Clear(); }

  template <class... Args>
  void Add(Event<Args...>& event, typename Event<Args...>::Listener listener) {
    const typename Event<Args...>::Id id = event.Add(std::move(listener));
    Event<Args...>* e = &event;
    removers_.push_back([e, id] { e->Remove(id); });
  }
  void Clear() {
    for (auto& remove : removers_) remove();
    removers_.clear();
  }

 private:
  std::vector<std::function<void()>> removers_;
};

}  // namespace hg
